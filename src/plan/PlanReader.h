// Reading plan files into a plan object: the current 323-byte format, the
// older 196-byte format, zip-packed plans and plans of the DOS program
// (converted in memory when the person agrees, DosPlan.h). Reading writes
// nothing beside the plan: older plans and packed plans are converted and
// unpacked in memory. Only the window's open (PlanReadEnv::convertOnDisk)
// converts an older plan file in place, keeping the original as ".bk", and
// keeps a ".dos" copy of a converted DOS plan.
#pragma once

#include <QByteArray>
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

// Reads a plan file's bytes held in memory, of any kind: packed, older,
// current or DOS. `planPath` is where the plan lives (its name decides
// whether it may be a DOS plan; its folder is where pictures are looked
// for). Writes nothing but the picture cache (PlanReadEnv::packedPictureCache).
bool ReadPlanBytes(Plan& plan, const QByteArray& bytes, const QString& planPath, PlanReadEnv& env);

// Reads a current-format plan held in memory: the header record, then whole
// element records (a part record at the end is left out). `planPath` is where
// the plan lives, for finding its pictures. True when a plan was read; throws
// EReadRecord0Error when even the header is missing.
bool ReadPlanRecords(Plan& plan, std::span<const uint8_t> bytes, const QString& planPath, PlanReadEnv& env);

// Converts an older-format plan in place (the original is kept as ".bk").
bool ConvertOlderPlan(const QString& path, PlanReadEnv& env);
// The current-format records of an older plan's bytes (a part record at the
// end is left out); the header gets the current signature.
QByteArray ConvertOlderBytes(std::span<const uint8_t> old);
// Converts one 196-byte record into a 323-byte record.
ElementRec ConvertOlderRecord(const uint8_t* old);

// Checks an Image element's picture path; true when it changed the record.
// A missing picture is looked for by its file name among the pictures
// packed with the plan (`packedPictures`, a folder), then in the plan's folder.
bool ResolvePicture(ElementRec& rec, const QString& planPath, PlanReadEnv& env, const QString& packedPictures = {});

// The repairs made to each element as it is read (walls, text heights,
// coordinates); pictures are handled separately.
void RepairElement(ElementRec& rec, const PlanReadEnv& env);

}  // namespace krvvu
