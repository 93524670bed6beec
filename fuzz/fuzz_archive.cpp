// Any bytes offered as the help archive (a zip file; compressed figure
// libraries unpack the same way) must unpack or be refused without a crash,
// a hang or an out-of-bounds access, and nothing they hold may land outside
// the help folder or be anything but a plain file or folder there.
//
// Built a second time with KRVVU_ARCHIVE_SEEDS, this file is the program that
// writes the seed archives: `make_archive_seeds FOLDER`.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plan/FigureArchive.h"

#ifndef KRVVU_ARCHIVE_SEEDS

namespace {

// The work folder holds "data" (the user data folder with the archive) and
// "help" (where it unpacks); nothing else may ever appear in it.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void Fail(const char* what, const QString& path) {
    std::fprintf(stderr, "fuzz_archive: %s: %s\n", what, qPrintable(path));
    std::abort();
}

void CheckOnlyPlainEntries(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink() || !(fi.isFile() || fi.isDir())) Fail("not a plain file", fi.filePath());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QDir work(Folder().path());
    const QString dataFolder = work.filePath(QStringLiteral("data"));
    const QString helpFolder = work.filePath(QStringLiteral("help"));
    QDir(helpFolder).removeRecursively();
    QDir(dataFolder).removeRecursively();
    if (!work.mkpath(QStringLiteral("help")) || !work.mkpath(QStringLiteral("data"))) return 0;
    const QString archive = QDir(dataFolder).filePath(QStringLiteral("html.gde"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    krvvu::ExtractHelpArchive(dataFolder, helpFolder);

    const QStringList top = work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (top != QStringList{QStringLiteral("data"), QStringLiteral("help")})
        Fail("unpacked outside the help folder", top.join(u' '));
    const QStringList inData =
        QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (inData != QStringList{QStringLiteral("html.gde")}) Fail("unpacked beside the archive", inData.join(u' '));
    CheckOnlyPlainEntries(helpFolder);
    return 0;
}

#else

#include "plan/PlanWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_archive_seeds FOLDER\n");
        return 1;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    namespace w = krvvu::writer;
    const QByteArray page = "<html><body><h1>Help</h1><p>Opening a plan.</p></body></html>\r\n";
    bool ok = w::WriteZip(dir.filePath(QStringLiteral("help.zip")), {{QStringLiteral("index.html"), page},
                                                                     {QStringLiteral("open.html"), page + page},
                                                                     {QStringLiteral("pics/plan.gif"), "GIF89a"}});
    // Names that try to leave the folder, and a folder entry.
    ok &= w::WriteZip(dir.filePath(QStringLiteral("escapes.zip")), {{QStringLiteral("../up.html"), page},
                                                                    {QStringLiteral("/abs.html"), page},
                                                                    {QStringLiteral("C:\\win.html"), page},
                                                                    {QStringLiteral("a/./b/../../../c.html"), page},
                                                                    {QStringLiteral("sub/"), QByteArray()},
                                                                    {QStringLiteral("sub\\inner.html"), page}});
    ok &= w::WriteZip(dir.filePath(QStringLiteral("empty-entry.zip")), {{QStringLiteral("e.html"), QByteArray()}});
    return ok ? 0 : 1;
}

#endif
