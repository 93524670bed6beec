// A zip-packed plan read from memory, end to end: any bytes must read or be
// refused without a crash, a hang, an out-of-bounds access or a runaway
// allocation, nothing may be written beside the plan, and the pictures
// packed with it may land only as plain files one level inside the cache
// folder. The last byte's lowest bit answers the reader's questions (Yes or
// the safe answer).
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"

namespace {

class YesPrompter : public krvvu::Prompter {
public:
    krvvu::Button Ask(krvvu::MsgKind, const QString&, krvvu::Buttons b) override {
        return (b & krvvu::BtnYes) ? krvvu::BtnYes : krvvu::SafeAnswer(b);
    }
};

QTemporaryDir& Work() {
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void Fail(const char* what, const QString& path) {
    std::fprintf(stderr, "fuzz_packed_plan: %s: %s\n", what, qPrintable(path));
    std::abort();
}

// The plan's folder stays empty; the cache holds folders holding plain files.
void CheckFolders(const QString& planFolder, const QString& cache) {
    if (!QDir(planFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        Fail("written beside the plan", planFolder);
    QDirIterator it(cache, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const int depth = int(QDir(cache).relativeFilePath(fi.filePath()).count(QLatin1Char('/')));
        if (fi.isSymLink() || (depth == 0 && !fi.isDir()) || (depth == 1 && !fi.isFile()) || depth > 1)
            Fail("not a plain picture in the cache", fi.filePath());
    }
    QDir(cache).removeRecursively();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString planFolder = [] {
        QDir(Work().path()).mkpath(QStringLiteral("plans"));
        return Work().filePath(QStringLiteral("plans"));
    }();
    static const QString cache = Work().filePath(QStringLiteral("cache"));
    if (size < 1) return 0;
    krvvu::ScriptedPrompter safe;
    YesPrompter yes;
    krvvu::PlanReadEnv env;
    env.prompter = (data[size - 1] & 1) ? static_cast<krvvu::Prompter*>(&yes) : &safe;
    env.packedPictureCache = cache;
    krvvu::Plan plan;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        krvvu::ReadPlanBytes(plan, bytes, planFolder + QStringLiteral("/fuzz.pln"), env);
    } catch (const krvvu::KrvvuError&) {
    }
    CheckFolders(planFolder, cache);
    return 0;
}
