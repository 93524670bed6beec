// Reading plan files into a plan object: the current 323-byte format, the
// older 196-byte format (converted on disk first), zip-packed plans (unpacked
// in place first) and plans of the DOS program (converted in memory when the
// person agrees, DosPlan.h).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "plan/ElementRec.h"
#include "plan/ReadServices.h"

namespace krvvu {

class Plan;

inline constexpr const char* kProgramTitle = "Korvane Viewer";
inline constexpr int kOldRecordSize = 196;

enum PlanKind { PlanKindOlder = 0, PlanKindCurrent = 1, PlanKindZip = 2, PlanKindOther = 3 };

// Recognises a file by its first twelve bytes; a missing file counts as current.
int PlanFileKind(const QString& path);

// Reads `path` into `plan`. True when a plan was read. May throw
// EReadOnlyError or EReadRecord0Error.
bool ReadPlan(Plan& plan, const QString& path, PlanReadEnv& env);

// Reads a current-format plan held in memory: the header record, then whole
// element records (a part record at the end is left out). `planPath` is where
// the plan lives, for finding its pictures. True when a plan was read; throws
// EReadRecord0Error when even the header is missing.
bool ReadPlanRecords(Plan& plan, std::span<const uint8_t> bytes, const QString& planPath, PlanReadEnv& env);

// Converts an older-format plan in place (the original is kept as ".bk").
bool ConvertOlderPlan(const QString& path, PlanReadEnv& env);
// Converts one 196-byte record into a 323-byte record.
ElementRec ConvertOlderRecord(const uint8_t* old);

// Replaces a zip-packed plan by the plan it holds.
bool UnpackCompressedPlan(const QString& path, PlanReadEnv& env);

// Checks an Image element's picture path; true when it changed the record.
bool ResolvePicture(ElementRec& rec, const QString& planPath, PlanReadEnv& env);

// The repairs made to each element as it is read (walls, text heights,
// coordinates); pictures are handled separately.
void RepairElement(ElementRec& rec, const PlanReadEnv& env);

}  // namespace krvvu
