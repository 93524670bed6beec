// Zip-packed plans, read in memory: the archive's first entry is the plan,
// taken within the caps of PackedPlanLimits; nothing is written beside the
// plan. Pictures packed with the plan are unpacked into a folder of our
// cache named by the archive's content (never outside it), and only those
// the plan's picture elements name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace krvvu {

class ZipArchive;

// True for bytes that start as a zip archive does ("PK").
bool LooksPacked(std::span<const uint8_t> bytes);

// The plan entry's bytes, or nothing with *error saying why (not a zip
// archive, no entry, or past the caps).
std::optional<QByteArray> UnpackPlanEntry(const ZipArchive& archive, QString* error);

// Unpacks the archive's entries whose file name (ignoring letter case) is
// the file name of a picture the plan records name, into
// cacheRoot/<digest of archiveBytes>/. The folder, or an empty string when
// no picture was unpacked (or cacheRoot is empty).
QString UnpackPackedPictures(ZipArchive& archive, const QByteArray& archiveBytes, std::span<const uint8_t> planRecords,
                             const QString& cacheRoot);

}  // namespace krvvu
