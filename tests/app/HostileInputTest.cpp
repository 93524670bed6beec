// Files from anyone, read by every headless command: the thumbnailer runs on
// whatever lands in a Downloads folder. Each hostile plan is made here; each
// command must leave the plan's folder exactly as it was (nothing written,
// renamed, deleted or made writable beside the plan), end with status 0 or
// 1 and a message, and stay within an address-space limit (release builds;
// the sanitizers reserve far more address space than any limit allows).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <map>

#include "draw/HostilePictures.h"
#include "plan/DosPlanWriter.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KRVVU_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KRVVU_UNDER_SANITIZER 1
#endif

namespace krvvu {
namespace {

namespace w = writer;
using test::TempFolder;

#ifndef KRVVU_UNDER_SANITIZER
// Far more than any of these commands needs for these plans (a few hundred
// megabytes of address space, most of it the toolkit's), far less than the
// gigabytes the hostile plans once took.
constexpr rlim_t kAddressSpaceLimit = rlim_t(3) << 30;
#endif

struct Finished {
    int code = -1;  // -1: did not finish within two minutes; -2: crashed
    QByteArray err;
};

Finished RunLimited(const QStringList& args, const QString& cacheHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
#ifndef KRVVU_UNDER_SANITIZER
    p.setChildProcessModifier([] {
        const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    });
#endif
    p.start(QStringLiteral(KRVVU_BIN), args);
    Finished r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = p.readAllStandardError();
    return r;
}

// Every entry below the folder (links not followed): its kind, size,
// permissions, modification time and, for a link, where it points.
std::map<QString, QString> Snapshot(const QString& root) {
    std::map<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        QString what = fi.isSymLink() ? QStringLiteral("link to ") + fi.symLinkTarget()
                                      : (fi.isDir() ? QStringLiteral("folder") : QStringLiteral("file"));
        if (!fi.isSymLink())
            what += QStringLiteral(" %1 %2 %3")
                        .arg(fi.size())
                        .arg(int(fi.permissions()), 0, 16)
                        .arg(fi.lastModified().toMSecsSinceEpoch());
        out[QDir(root).relativeFilePath(fi.filePath())] = what;
    }
    return out;
}

struct HostilePlan {
    QString name;
    bool readable;        // exit 0 expected; else 1 with the message
    const char* says;     // a part of the message when not readable
    bool underSanitizer;  // also run in a sanitizer build
    bool tooLargeToPreview = false;  // the thumbnailer writes its placeholder (exit 0)
};

// Makes the hostile plans in `dir`, each with what stands beside it.
std::vector<HostilePlan> MakeHostilePlans(const TempFolder& dir) {
    std::vector<HostilePlan> plans;
    const QByteArray plan = w::PlanBytes(w::Header(), {w::Line({0, 0}, {640, 480}), w::Text({10, 10}, "Kitchen")});

    // A packed plan whose other entries would land in a home folder.
    EXPECT_TRUE(dir.Write("victim.txt", "precious"));
    EXPECT_TRUE(w::WriteZip(dir.Path("evil.pln"), {{QStringLiteral("evil.pln"), plan},
                                                   {QStringLiteral(".bashrc"), "echo owned"},
                                                   {QStringLiteral(".config/autostart/evil.desktop"), "[Desktop Entry]"},
                                                   {QStringLiteral("victim.txt"), "replaced"}}));
    plans.push_back({QStringLiteral("evil.pln"), true, "", true});

    // Zeros pack about a thousand to one: a small file that unpacks to
    // 64 MB, refused by its ratio.
    EXPECT_TRUE(w::WriteZip(dir.Path("bomb.pln"), {{QStringLiteral("bomb.pln"), plan + QByteArray(64 << 20, '\0')}}));
    plans.push_back({QStringLiteral("bomb.pln"), false, "times its packed size", true});

    // Starts like a zip archive and is none.
    QByteArray damaged("PK\x03\x04\x14", 5);
    damaged.append(plan);
    EXPECT_TRUE(dir.Write("damaged.pln", damaged));
    plans.push_back({QStringLiteral("damaged.pln"), false, "Unable to unpack", true});

    // An older plan with a backup and a link where the conversion once wrote.
    EXPECT_TRUE(dir.Write("old.pln", w::OlderPlanBytes({w::Line({0, 0}, {100, 100})})));
    EXPECT_TRUE(dir.Write("old.bk", "an older backup"));
    EXPECT_TRUE(QFile::link(dir.Path("victim.txt"), dir.Path("old.~~")));
    plans.push_back({QStringLiteral("old.pln"), true, "", true});

    // A DOS plan: converted when the reader agrees, with no backup written.
    namespace dos = w::dos;
    EXPECT_TRUE(dir.Write("dos.pln", dos::PlanBytes(dos::Header(2, 1), {dos::Record(1, 0, 0, 100, 100)})));
    plans.push_back({QStringLiteral("dos.pln"), true, "", true});

    // A read-only plan stays read-only.
    EXPECT_TRUE(dir.Write("readonly.pln", plan));
    EXPECT_TRUE(QFile::setPermissions(dir.Path("readonly.pln"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    plans.push_back({QStringLiteral("readonly.pln"), true, "", true});

    // Sixty elements naming one tiny metafile that claims 16384 x 2048
    // pixels, ten naming an enhanced metafile of random records: one decoded
    // copy of each, within the drawing's picture budget.
    EXPECT_TRUE(dir.Write("huge.wmf", test::EmptyWmfClaiming(16384, 2048)));
    int64_t records = 0;
    EXPECT_TRUE(dir.Write("random.emf", test::RandomRecordsEmf(7, 1200, 900, 200 * 1024, records)));
    std::vector<ElementRec> pictures;
    for (int i = 0; i < 60; ++i)
        pictures.push_back(w::Image({i * 10, 0}, {i * 10 + 5000, 5000}, dir.Path("huge.wmf").toStdString()));
    for (int i = 0; i < 10; ++i)
        pictures.push_back(w::Image({0, i * 10}, {4000, i * 10 + 3000}, dir.Path("random.emf").toStdString()));
    EXPECT_TRUE(dir.Write("pictures.pln", w::PlanBytes(w::Header(), pictures)));
    plans.push_back({QStringLiteral("pictures.pln"), true, "", true});

    // 100 GB that take no disk: more elements than memory holds.
    EXPECT_TRUE(dir.Write("sparse.pln", plan));
    EXPECT_EQ(::truncate(QFile::encodeName(dir.Path("sparse.pln")).constData(), off_t(100) << 30), 0);
    plans.push_back({QStringLiteral("sparse.pln"), false, "not enough memory", false, true});

    // 2 GB that start like an archive: refused before they are read.
    EXPECT_TRUE(dir.Write("sparse-packed.pln", damaged));
    EXPECT_EQ(::truncate(QFile::encodeName(dir.Path("sparse-packed.pln")).constData(), off_t(2) << 30), 0);
    plans.push_back({QStringLiteral("sparse-packed.pln"), false, "larger than", true, true});
    return plans;
}

TEST(HostileInput, EveryCommandLeavesThePlansFolderAsItWasAndEndsBounded) {
    TempFolder dir;
    TempFolder out;
    TempFolder cache;
    const std::vector<HostilePlan> plans = MakeHostilePlans(dir);
    const std::map<QString, QString> before = Snapshot(dir.Root());
    const QString o = out.Root() + QLatin1Char('/');
    for (const HostilePlan& plan : plans) {
#ifdef KRVVU_UNDER_SANITIZER
        if (!plan.underSanitizer) continue;
#endif
        const QString p = dir.Path(plan.name);
        const QStringList answer = {QStringLiteral("--answer"), QStringLiteral("yes")};
        const std::vector<QStringList> commands = {
            QStringList{QStringLiteral("info"), p} + answer,
            QStringList{QStringLiteral("render"), p, QStringLiteral("-o"), o + QStringLiteral("r.png")} + answer,
            QStringList{QStringLiteral("thumbnail"), p, o + QStringLiteral("t.png")} + answer,
            QStringList{QStringLiteral("export"), p, QStringLiteral("-o"), o + QStringLiteral("e.dxf")} + answer,
            QStringList{QStringLiteral("export"), p, QStringLiteral("-o"), o + QStringLiteral("e.svg")} + answer,
            QStringList{QStringLiteral("print"), p, QStringLiteral("-o"), o + QStringLiteral("p.pdf")} + answer,
        };
        for (const QStringList& args : commands) {
            const std::string what = args.join(QLatin1Char(' ')).toStdString();
            const Finished r = RunLimited(args, cache.Root());
            if (plan.tooLargeToPreview && args[0] == QLatin1String("thumbnail")) {
                EXPECT_EQ(r.code, 0) << what << "\n" << r.err.toStdString();
                EXPECT_TRUE(r.err.contains("too large to preview")) << what << "\n" << r.err.toStdString();
            } else if (plan.readable) {
                EXPECT_EQ(r.code, 0) << what << "\n" << r.err.toStdString();
            } else {
                EXPECT_EQ(r.code, 1) << what << "\n" << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(plan.says)) << what << "\n" << r.err.toStdString();
            }
            EXPECT_EQ(Snapshot(dir.Root()), before) << what;
        }
    }
    // Only the picture cache may have been written, and the plans here pack no picture.
    EXPECT_TRUE(Snapshot(cache.Root()).empty());
}

TEST(HostileInput, TheThumbnailerDrawsAPlaceholderForAPlanTooLargeToPreview) {
    TempFolder dir;
    TempFolder cache;
    // A sparse file past the input cap: the thumbnailer does not read it.
    ASSERT_TRUE(dir.Write("huge.pln", w::PlanBytes(w::Header(), {w::Line({0, 0}, {5, 5})})));
    ASSERT_EQ(::truncate(QFile::encodeName(dir.Path("huge.pln")).constData(), off_t(1) << 30), 0);
    const Finished r = RunLimited({QStringLiteral("thumbnail"), dir.Path("huge.pln"), dir.Path("t.png"),
                              QStringLiteral("--size"), QStringLiteral("128")},
                             cache.Root());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("too large to preview")) << r.err.toStdString();
    const QImage thumb(dir.Path("t.png"));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(128, 128));
}

}  // namespace
}  // namespace krvvu
