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
    const std::vector<krvvu::ElementRec> few = {w::Line({0, 0}, {100, 100}, 3, 2, 1, "a"),
                                                 w::Image({0, 0}, {10, 10}, "C:\\gone.bmp"),
                                                 w::Text({5, 5}, "t", 9),
                                                 w::Line({100000001, 0}, {0, 0})};
    ok &= w::WriteFile(out.filePath(QStringLiteral("few.pln")), w::PlanBytes(w::Header(16, {3, 4}, true), few));
    const QString zipped = out.filePath(QStringLiteral("zipped.pln"));
    ok &= w::WriteZip(zipped, {{QStringLiteral("inner.pln"), w::PlanBytes(header, few)},
                               {QStringLiteral("../escape.txt"), "x"}});
    // Plans whose numbers would make drawing or measuring endless if taken at
    // face value: patterns with spacing 0 and 1 over 10^8 units, an ellipse of
    // radius 10^8, a polygon whose numpts claims 200 points.
    std::vector<krvvu::ElementRec> hostile;
    hostile.push_back(w::ScalablePattern({-50000000, -50000000}, {50000000, 50000000}, 6, 0, 0));
    hostile.push_back(w::ScalablePattern({-50000000, -50000000}, {50000000, 50000000}, 13, 1, 1));
    // Bricks one pixel apart drawn with a pen wider than any view.
    krvvu::ElementRec widePen = w::ScalablePattern({-50000000, -50000000}, {50000000, 50000000}, 13, 1, 1);
    widePen.SetLnWidth(21324);
    hostile.push_back(widePen);
    // Boards whose two edges lie far apart: a member size far below zero.
    hostile.push_back(w::ScalablePattern({-50000000, -50000000}, {50000000, 50000000}, 18, -169803776, 5));
    hostile.push_back(w::Ellipse({0, 0}, 100000000, 100000000, 30, 15));
    krvvu::ElementRec poly = w::FilledPolygon({{0, 0}, {100, 0}, {100, 100}}, 100, 4);
    poly.SetNumPts(200);
    hostile.push_back(poly);
    krvvu::ElementRec wall = w::Wall({-90000000, 0}, {90000000, 0}, 100000, 4);
    wall.SetI32(90, 0);
    hostile.push_back(wall);
    ok &= w::WriteFile(out.filePath(QStringLiteral("hostile.pln")), w::PlanBytes(w::Header(), hostile));
    // Seeds of the drawing target: a view (zoom, origin), switches, records.
    QDir drawSeeds(out.filePath(QStringLiteral("../render-seeds")));
    drawSeeds.mkpath(QStringLiteral("."));
    auto drawSeed = [&](const QString& name, int32_t zoom, int32_t ox, int32_t oy, uint8_t sw,
                        const std::vector<krvvu::ElementRec>& els) {
        QByteArray b;
        b.append(reinterpret_cast<const char*>(&zoom), 4);
        b.append(reinterpret_cast<const char*>(&ox), 4);
        b.append(reinterpret_cast<const char*>(&oy), 4);
        b.append(char(sw));
        for (const auto& e : els) b.append(reinterpret_cast<const char*>(e.bytes.data()), krvvu::rec::kSize);
        return w::WriteFile(drawSeeds.filePath(name), b);
    };
    std::vector<krvvu::ElementRec> some(els.begin(), els.begin() + std::min<size_t>(els.size(), 40));
    ok &= drawSeed(QStringLiteral("sample.bin"), 32, 0, 0, 0, some);
    ok &= drawSeed(QStringLiteral("sample-print.bin"), 1, 100, 100, 1 | 4, some);
    ok &= drawSeed(QStringLiteral("hostile.bin"), 32, 0, 0, 0, hostile);
    ok &= drawSeed(QStringLiteral("hostile-zoomed.bin"), 1, -80, -60, 8, hostile);
    QByteArray dos(83 * 2, '\0');
    dos[0] = char(12);
    dos[5] = char(2);
    ok &= w::WriteFile(out.filePath(QStringLiteral("dos.pln")), dos);
    return ok ? 0 : 1;
}
