// Plans of the older DOS program: 83-byte records with 16-bit coordinates and
// a one-byte type code. They are recognised by their first record and, when
// the person agrees, converted in memory into the elements of a plan; the
// DOS file itself is never changed.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <string>

namespace krvvu {

class Plan;
struct PlanReadEnv;

inline constexpr int kDosRecordSize = 83;

// Field offsets of the DOS record (little-endian).
namespace dosrec {
inline constexpr int Type = 0;  // unsigned 8-bit
inline constexpr int X1 = 1;    // signed 16-bit each
inline constexpr int Y1 = 3;
inline constexpr int X2 = 5;
inline constexpr int Y2 = 7;
inline constexpr int Text = 9;  // short string, capacity 71
inline constexpr int TextCap = 71;
inline constexpr int Style = 81;  // unsigned 16-bit
}  // namespace dosrec

// The type that ends a DOS plan, whatever follows it.
inline constexpr uint8_t kDosEndOfPlan = 9;

struct DosRecord {
    uint8_t type = 0;
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    std::string text;  // at most 71 characters
    uint16_t style = 0;
};

// The record at `bytes` (83 of them); a text length past the capacity is cut to it.
DosRecord DecodeDosRecord(const uint8_t* bytes);

// The plan's scale, from the header record: every DOS coordinate v becomes
// round(n * v / d).
struct DosScale {
    int32_t n = 1;
    int32_t d = 1;
};
DosScale DosScaleOf(const DosRecord& header);

// The zoom divisor the converted coordinates are built at: plan units per DOS
// unit after scaling.
int32_t DosConversionZoom(DosScale scale, bool metric);

// True when the file looks like a DOS plan: a ".PLN" path whose first 83-byte
// record is a DOS header (scale numerator 11..50, divisor field at most 32).
bool IsDosPlan(const QString& path);
// The same for a plan file's bytes held in memory, named by `path`.
bool IsDosBytes(const QString& path, QByteArrayView bytes);

// Converts the DOS plan at `path` into `plan`'s element list and layer table,
// then moves it so that its extent starts at (24, 24) (through env.mover).
// False when the file cannot be opened or its header cannot be read.
bool ConvertDosPlan(Plan& plan, const QString& path, PlanReadEnv& env);
// The same for a DOS plan held in memory; false when it holds no header.
bool ConvertDosBytes(Plan& plan, QByteArrayView bytes, PlanReadEnv& env);

}  // namespace krvvu
