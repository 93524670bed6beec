// Writes seed inputs for the figure library fuzz target: the shipped
// libraries, one packed, one in the older record layout, one with more
// figures than a library offers and one whose figure holds itself.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "FigureLibraries.h"
#include "plan/PlanWriter.h"

namespace w = krvvu::writer;
namespace fg = krvvu::figures;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_figure_seeds OUTDIR\n");
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    bool ok = true;
    const auto libs = fg::ShippedLibraries();
    for (const auto& lib : libs)
        ok &= w::WriteFile(out.filePath(lib.fileName + QStringLiteral(".seed")), fg::LibraryBytes(lib));
    ok &= w::WriteZip(out.filePath(QStringLiteral("packed.seed")),
                      {{QStringLiteral("fuzz.fg"), fg::LibraryBytes(libs.front())}});

    std::vector<w::FigureSpec> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({"f" + std::to_string(i), 64, 64, {w::Line({0, i}, {64, i}), w::Ellipse({32, 32}, i, 8, 30)}});
    const auto manyRecs = w::FigureLibraryRecords(1, "Many", "L", many);
    ok &= w::WriteFile(out.filePath(QStringLiteral("many.seed")), w::RecordBytes(manyRecs));
    QByteArray older;
    for (const auto& r : manyRecs) {
        const auto o = w::OlderRecord(r);
        older.append(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
    }
    ok &= w::WriteFile(out.filePath(QStringLiteral("older.seed")), older);
    ok &=
        w::WriteFile(out.filePath(QStringLiteral("self.seed")),
                     w::FigureLibraryBytes(
                         2, "Self", "S", {{"self", 100, 100, {w::Line({0, 0}, {100, 0}), w::Figure({50, 50}, 2, 0)}}}));
    return ok ? 0 : 1;
}
