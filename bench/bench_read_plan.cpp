// How fast a large plan file is read: records per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "BenchPlans.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"

namespace {

void BM_ReadPlan(benchmark::State& state) {
    // The single argument set below is 100000, so each timed read covers 100000 records.
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("big.pln"));
    // The plan is written once, before the timed loop, so only reading is measured; a failed write
    // skips the benchmark rather than timing empty reads.
    if (!krvvu::writer::WritePlan(path, krvvu::writer::Header(), krvvu::bench::MixedElements(count))) {
        state.SkipWithError("cannot write the plan");
        return;
    }
    krvvu::ScriptedPrompter prompter;
    krvvu::PlanReadEnv env;
    env.prompter = &prompter;
    for (auto _ : state) {
        // A fresh Plan in each iteration makes every read start from an empty plan.
        krvvu::Plan plan;
        const bool ok = krvvu::ReadPlan(plan, path, env);
        benchmark::DoNotOptimize(ok);
        if (plan.Count() != count) state.SkipWithError("wrong element count");
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The byte figure counts count + 1 blocks of 323 bytes per iteration: 100000 gives 32,300,323
    // bytes.
    state.SetBytesProcessed(state.iterations() * int64_t(count + 1) * 323);
}
BENCHMARK(BM_ReadPlan)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
