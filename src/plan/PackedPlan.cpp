#include "plan/PackedPlan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "plan/ElementRec.h"
#include "plan/FileUtil.h"
#include "plan/ZipArchive.h"
#include "plan/ZipLimits.h"

namespace krvvu {

namespace {

// The file names (lower case) of the pictures the plan's Image records name.
QSet<QString> PictureNames(std::span<const uint8_t> records) {
    QSet<QString> names;
    ElementRec r;
    for (size_t at = rec::kSize; at + rec::kSize <= records.size(); at += rec::kSize) {
        if (records[at + rec::Task] != TaskImage) continue;
        std::memcpy(r.bytes.data(), records.data() + at, rec::kSize);
        const std::string t = r.Txt();
        const QString name = FileNameOf(QString::fromLatin1(t.data(), qsizetype(t.size()))).trimmed().toLower();
        if (!name.isEmpty()) names.insert(name);
    }
    return names;
}

}  // namespace

bool LooksPacked(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

std::optional<QByteArray> UnpackPlanEntry(const ZipArchive& archive, QString* error) {
    const ZipLimits limits = PackedPlanLimits();
    if (archive.EntryCount() < 1) {
        if (error) *error = QStringLiteral("the archive holds no plan");
        return std::nullopt;
    }
    if (archive.EntryCount() > limits.maxEntries) {
        if (error)
            *error = QStringLiteral("the archive holds more than ") + QString::number(limits.maxEntries) +
                     QStringLiteral(" entries");
        return std::nullopt;
    }
    return archive.ReadEntry(0, limits, error);
}

QString UnpackPackedPictures(ZipArchive& archive, const QByteArray& archiveBytes, std::span<const uint8_t> planRecords,
                             const QString& cacheRoot) {
    if (cacheRoot.isEmpty() || archive.EntryCount() < 2) return {};
    const QSet<QString> names = PictureNames(planRecords);
    if (names.isEmpty()) return {};
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(archiveBytes, QCryptographicHash::Sha256).toHex().left(32));
    const QString folder = QDir(cacheRoot).filePath(digest);
    if (!QDir().mkpath(folder)) return {};
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Only plain names are taken: a picture is found by its file name, so no
    // entry needs a folder of its own, and none can climb out.
    const auto wanted = [&names, &folder](const QString& rel) {
        if (rel.contains(QLatin1Char('/'))) return false;
        // The same archive unpacked before left the same bytes.
        if (QFileInfo(QDir(folder).filePath(rel)).isFile()) return false;
        return names.contains(rel.toLower());
    };
    archive.ExtractAll(folder, ZipLimits{}, wanted);
    return folder;
}

}  // namespace krvvu
