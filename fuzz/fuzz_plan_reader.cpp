// Any bytes offered as a plan must read without a crash, a hang or an
// out-of-bounds access, whichever way the questions are answered.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"

namespace {

// Answers Yes to everything, so that every conversion path is taken (the
// DOS question included: a DOS plan is converted only on Yes).
class YesPrompter : public krvvu::Prompter {
public:
    krvvu::Button Ask(krvvu::MsgKind, const QString&, krvvu::Buttons b) override {
        return (b & krvvu::BtnYes) ? krvvu::BtnYes : krvvu::SafeAnswer(b);
    }
};

volatile int64_t g_sink;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QDir dir(Folder().path());
    // What a previous input unpacked must not leak into this one.
    for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFileInfo fi(dir.filePath(e));
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
    const QString path = dir.filePath(QStringLiteral("fuzz.pln"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    krvvu::ScriptedPrompter safe;
    YesPrompter yes;
    krvvu::PlanReadEnv env;
    env.prompter = (size > 0 && (data[size - 1] & 1)) ? static_cast<krvvu::Prompter*>(&yes) : &safe;
    krvvu::Plan plan;
    try {
        krvvu::ReadPlan(plan, path, env);
    } catch (const krvvu::KrvvuError&) {
    }
    // Touch what was read, as a repaint would.
    int64_t sum = 0;
    for (int i = 0; i < plan.Count(); ++i) {
        const auto& r = plan.At(i).Rec();
        sum += r.Task() + r.UsedPointCount() + int64_t(r.Txt().size()) + int64_t(r.LayerName().size());
        for (int k = 0; k < r.UsedPointCount(); ++k) sum += r.Pt(k).x;
        sum += plan.Layers().IsLayerVisible(r.LayerName());
    }
    g_sink = sum;
    return 0;
}
