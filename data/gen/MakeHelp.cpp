// Makes the help the viewer ships with: the page files packed into the help
// archive "html.gde", the sum of the pages in "hlp.crc" and the tip of the
// day pictures in "Tips/". Run by the build.
#include <zip.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "TipPictures.h"
#include "session/HelpPages.h"

namespace {

bool PackPages(const QString& pagesFolder, const QString& archive) {
    QFile::remove(archive);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    const QDir pages(pagesFolder);
    for (const QString& name : pages.entryList(QDir::Files, QDir::Name)) {
        const QByteArray path = QFile::encodeName(pages.filePath(name));
        zip_source_t* src = zip_source_file(z, path.constData(), 0, -1);
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The tips are drawn with fonts; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: krvvu-mkhelp PAGES_FOLDER DATA_FOLDER\n");
        return 1;
    }
    const QString pages = args[1];
    const QDir data(args[2]);
    if (!QDir().mkpath(data.absolutePath())) {
        std::fprintf(stderr, "krvvu-mkhelp: cannot make %s\n", qPrintable(args[2]));
        return 1;
    }
    const QString archive = data.filePath(QStringLiteral("html.gde"));
    if (!PackPages(pages, archive)) {
        std::fprintf(stderr, "krvvu-mkhelp: cannot write %s\n", qPrintable(archive));
        return 1;
    }
    // The sum the start-up check computes once these pages are unpacked.
    QFile sum(data.filePath(QStringLiteral("hlp.crc")));
    if (!sum.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        sum.write(QByteArray::number(qint64(krvvu::HelpPagesSum(pages))) + '\n') < 0) {
        std::fprintf(stderr, "krvvu-mkhelp: cannot write %s\n", qPrintable(sum.fileName()));
        return 1;
    }
    QString error;
    if (!krvvu::sample::MakeTipPictures(data.filePath(QStringLiteral("Tips")), &error)) {
        std::fprintf(stderr, "krvvu-mkhelp: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
