#include "plan/FigureArchive.h"

#include <QDir>
#include <QFile>

#include "plan/ZipArchive.h"

namespace krvvu {

bool UnzipAll(const QString& archive, const QString& folder) {
    {
        // Only the first two bytes are looked at before the archive is opened.
        QFile f(archive);
        if (!f.open(QIODevice::ReadOnly)) return false;
        char head[2] = {};
        if (f.read(head, 2) != 2 || head[0] != 'P' || head[1] != 'K') return false;
    }
    auto zip = ZipArchive::Open(archive);
    if (!zip) return false;
    return zip->ExtractAll(folder).extracted > 0;
}

bool ExtractHelpArchive(const QString& userDataFolder, const QString& helpFolder) {
    return UnzipAll(QDir(userDataFolder).filePath(QStringLiteral("html.gde")), helpFolder);
}

}  // namespace krvvu
