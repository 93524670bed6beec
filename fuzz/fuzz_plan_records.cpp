// The plan reader's record handling from memory, without files: any bytes
// taken as current records, as older 196-byte records converted first, or as
// a DOS plan must read without a crash, a hang or an out-of-bounds access.
// The first byte chooses the kind; the last byte's lowest bit answers the
// reader's questions (Yes or the safe answer). Zip plans are
// fuzz_packed_plan's, files on disk fuzz_plan_reader's.
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "plan/DosPlan.h"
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

// An empty folder for the plan to live in, so that picture lookups find nothing.
const QString& PlanPath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.pln"));
    return path;
}

volatile int64_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 3;
    const std::span<const uint8_t> body(data + 1, size - 1);
    krvvu::ScriptedPrompter safe;
    YesPrompter yes;
    krvvu::PlanReadEnv env;
    env.prompter = (data[size - 1] & 1) ? static_cast<krvvu::Prompter*>(&yes) : &safe;
    krvvu::Plan plan;
    try {
        if (kind == 0) {
            krvvu::ReadPlanRecords(plan, body, PlanPath(), env);
        } else if (kind == 1) {
            // As reading an older plan does: each older record becomes a
            // current one, and the result is read as a current plan.
            const QByteArray converted = krvvu::ConvertOlderBytes(body);
            krvvu::ReadPlanRecords(
                plan, std::span(reinterpret_cast<const uint8_t*>(converted.constData()), size_t(converted.size())),
                PlanPath(), env);
        } else {
            krvvu::ConvertDosBytes(plan, QByteArrayView(body.data(), qsizetype(body.size())), env);
        }
    } catch (const krvvu::KrvvuError&) {
    }
    // Touch what was read, as a repaint would.
    int64_t sum = int64_t(plan.zoom) + plan.viewOrigin.x;
    for (int i = 0; i < plan.Count(); ++i) {
        const auto& r = plan.At(i).Rec();
        sum += r.Task() + r.UsedPointCount() + int64_t(r.Txt().size()) + int64_t(r.LayerName().size());
        for (int k = 0; k < r.UsedPointCount(); ++k) sum += r.Pt(k).x;
        sum += plan.Layers().IsLayerVisible(r.LayerName());
    }
    g_sink = sum;
    return 0;
}
