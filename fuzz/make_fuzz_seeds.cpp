// Writes seed inputs for the plan reader fuzz target: plans of every kind,
// made by the plan writer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "DosSamplePlan.h"
#include "SamplePlan.h"
#include "plan/DosPlanWriter.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"

namespace w = krvvu::writer;
namespace dw = krvvu::writer::dos;

namespace {

// The fuzz target answers the DOS question with Yes when the input's last
// byte is odd: every DOS seed ends so, with one byte past its last record.
bool WriteDosSeed(const QDir& out, const QString& name, QByteArray bytes) {
    bytes.append(char(1));
    return w::WriteFile(out.filePath(name), bytes);
}

// Records of the types whose texts hold numbers, with texts that do not
// parse, that overflow or that stop half-way.
std::vector<krvvu::DosRecord> OddTextRecords() {
    const std::vector<std::string> texts = {"",     "x",    "1e5", "-", " . ", "99999999999999999999999",
                                            "-0.5", "   4", "12a", "7", "0",   std::string(71, '9')};
    std::vector<krvvu::DosRecord> out;
    for (uint8_t type : {0, 1, 2, 8, 50, 169, 234, 235, 238, 239, 240, 241, 242, 254, 255})
        for (const auto& t : texts) out.push_back(dw::Record(type, -32768, 32767, 32767, -32768, t, 65535));
    return out;
}

bool WriteDosSeeds(const QDir& out) {
    bool ok = WriteDosSeed(out, QStringLiteral("dos-sample.pln"), krvvu::sample::DosHousePlanBytes());
    const auto records = krvvu::sample::DosHousePlanRecords();
    const std::vector<krvvu::DosRecord> few(records.begin(), records.begin() + 12);
    // Every header type byte around the numerator's range and every divisor
    // field around its range, each over a few records of the sample.
    for (int type = 9; type <= 52; ++type) {
        QByteArray b = dw::PlanBytes(dw::Header(1, 1), few);
        b[0] = char(type);
        ok &= WriteDosSeed(out, QStringLiteral("dos-n%1.pln").arg(type), b);
    }
    for (int d = -1; d <= 34; ++d)
        ok &= WriteDosSeed(out, QStringLiteral("dos-d%1.pln").arg(d), dw::PlanBytes(dw::Header(40, d), few));
    // The end mark first, with the sample after it.
    std::vector<krvvu::DosRecord> ended = {dw::Record(krvvu::kDosEndOfPlan, 0, 0, 0, 0)};
    ended.insert(ended.end(), records.begin(), records.end());
    ok &= WriteDosSeed(out, QStringLiteral("dos-ends-first.pln"), dw::PlanBytes(dw::Header(3, 2), ended));
    ok &= WriteDosSeed(out, QStringLiteral("dos-odd-texts.pln"), dw::PlanBytes(dw::Header(40, 1), OddTextRecords()));
    // A polygon of 16 points whose length byte claims more than the record holds.
    QByteArray poly = dw::RecordBytes(dw::Record(240, 0, 0, 0, 0, std::string(71, '1'), 2));
    poly[krvvu::dosrec::Text] = char(0xFF);
    ok &= WriteDosSeed(out, QStringLiteral("dos-polygon16.pln"), dw::PlanBytes(dw::Header(2, 3), {}) + poly);
    // Every type code, the unknown ones included, at the ends of the 16-bit range.
    std::vector<krvvu::DosRecord> every;
    for (int type = 0; type < 256; ++type)
        if (type != krvvu::kDosEndOfPlan)
            every.push_back(dw::Record(uint8_t(type), -32768, -32768, 32767, 32767, "1", 7));
    ok &= WriteDosSeed(out, QStringLiteral("dos-every-type.pln"), dw::PlanBytes(dw::Header(40, 1), every));
    return ok;
}

// The in-memory target reads the same plans, each behind a byte that names
// its kind (0 current, 1 older, 2 DOS). Zip plans have no in-memory reader.
bool WriteRecordSeeds(const QDir& plans, const QDir& out) {
    out.mkpath(QStringLiteral("."));
    bool ok = true;
    for (const QString& name : plans.entryList(QDir::Files, QDir::Name)) {
        QFile f(plans.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = f.readAll();
        char kind = 0;
        if (bytes.startsWith("PK"))
            continue;
        else if (krvvu::PlanFileKind(plans.filePath(name)) == krvvu::PlanKindOlder)
            kind = 1;
        else if (name.startsWith(QLatin1String("dos-")))
            kind = 2;
        ok &= w::WriteFile(out.filePath(name), QByteArray(1, kind) + bytes);
    }
    return ok;
}

// Zip-packed plans for the in-memory packed plan target: plans of each kind
// packed, with pictures beside them, names that try to climb out, folders,
// and a plan that is itself an archive.
bool WritePackedSeeds(const QDir& out) {
    out.mkpath(QStringLiteral("."));
    const std::vector<krvvu::ElementRec> few = {w::Line({0, 0}, {100, 100}, 3, 2, 1, "a"),
                                                w::Image({0, 0}, {10, 10}, "C:\\pics\\porch.bmp"),
                                                w::Image({0, 0}, {10, 10}, "gone.jpg"), w::Text({5, 5}, "t", 9)};
    const QByteArray current = w::PlanBytes(w::Header(16, {3, 4}, true), few);
    const QByteArray older = w::OlderPlanBytes(few);
    const QByteArray dos = dw::PlanBytes(dw::Header(2, 1), {dw::Record(1, 0, 0, 100, 100)});
    const QByteArray bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30);
    bool ok = true;
    auto zip = [&](const char* name, const std::vector<std::pair<QString, QByteArray>>& entries) {
        ok &= w::WriteZip(out.filePath(QString::fromLatin1(name)), entries);
    };
    zip("current.pln", {{QStringLiteral("current.pln"), current}});
    zip("older.pln", {{QStringLiteral("x.pln"), older}});
    zip("dos.pln", {{QStringLiteral("d.pln"), dos}});
    zip("pictures.pln", {{QStringLiteral("p.pln"), current},
                         {QStringLiteral("PORCH.BMP"), bmp},
                         {QStringLiteral("gone.jpg"), QByteArray("\xff\xd8\xff", 3)},
                         {QStringLiteral("sub/porch.bmp"), bmp}});
    zip("escapes.pln", {{QStringLiteral("e.pln"), current},
                        {QStringLiteral("../porch.bmp"), bmp},
                        {QStringLiteral("/tmp/porch.bmp"), bmp},
                        {QStringLiteral("folder/"), QByteArray()},
                        {QStringLiteral(".config/autostart/x.desktop"), "x"}});
    zip("empty.pln", {});
    zip("nested.pln", {{QStringLiteral("n.pln"), current}});
    QFile nested(out.filePath(QStringLiteral("nested.pln")));
    ok &= nested.open(QIODevice::ReadOnly);
    const QByteArray inner = nested.readAll();
    nested.close();
    zip("nested.pln", {{QStringLiteral("n.pln"), inner}});
    return ok;
}

}  // namespace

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
                                                w::Image({0, 0}, {10, 10}, "C:\\gone.bmp"), w::Text({5, 5}, "t", 9),
                                                w::Line({100000001, 0}, {0, 0})};
    ok &= w::WriteFile(out.filePath(QStringLiteral("few.pln")), w::PlanBytes(w::Header(16, {3, 4}, true), few));
    const QString zipped = out.filePath(QStringLiteral("zipped.pln"));
    ok &= w::WriteZip(
        zipped, {{QStringLiteral("inner.pln"), w::PlanBytes(header, few)}, {QStringLiteral("../escape.txt"), "x"}});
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
    ok &= WriteDosSeeds(out);
    ok &= WriteRecordSeeds(out, QDir(out.filePath(QStringLiteral("../records-seeds"))));
    ok &= WritePackedSeeds(QDir(out.filePath(QStringLiteral("../packed-seeds"))));
    return ok ? 0 : 1;
}
