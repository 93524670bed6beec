// Writes seed inputs for the plan reader fuzz target: plans of every kind,
// made by the plan writer.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "SamplePlan.h"
#include "plan/PlanWriter.h"

namespace w = krvvu::writer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    const auto els = krvvu::sample::StartupPlanElements();
    const auto header = krvvu::sample::StartupPlanHeader();
    bool ok = w::WriteFile(out.filePath(QStringLiteral("sample.pln")), w::PlanBytes(header, els));
    ok &= w::WriteFile(out.filePath(QStringLiteral("older.pln")), w::OlderPlanBytes(els));
    const std::vector<krvvu::TElementRec> few = {w::Line({0, 0}, {100, 100}, 3, 2, 1, "a"),
                                                 w::Image({0, 0}, {10, 10}, "C:\\gone.bmp"),
                                                 w::Text({5, 5}, "t", 9),
                                                 w::Line({100000001, 0}, {0, 0})};
    ok &= w::WriteFile(out.filePath(QStringLiteral("few.pln")), w::PlanBytes(w::Header(16, {3, 4}, true), few));
    const QString zipped = out.filePath(QStringLiteral("zipped.pln"));
    ok &= w::WriteZip(zipped, {{QStringLiteral("inner.pln"), w::PlanBytes(header, few)},
                               {QStringLiteral("../escape.txt"), "x"}});
    QByteArray dos(83 * 2, '\0');
    dos[0] = char(12);
    dos[5] = char(2);
    ok &= w::WriteFile(out.filePath(QStringLiteral("dos.pln")), dos);
    return ok ? 0 : 1;
}
