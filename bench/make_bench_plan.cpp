// Writes the benchmarks' generated plans to files, for timing the headless
// commands and the window on them by hand:
//   make_bench_plan mixed|lines COUNT OUT.pln
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QString>

#include "BenchPlans.h"
#include "plan/PlanWriter.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "mixed") != 0 && std::strcmp(argv[1], "lines") != 0)) {
        std::fputs("usage: make_bench_plan mixed|lines COUNT OUT.pln\n", stderr);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    if (count < 0) return 2;
    const bool mixed = std::strcmp(argv[1], "mixed") == 0;
    const auto elements = mixed ? krvvu::bench::MixedElements(count) : krvvu::bench::MixedLines(count);
    if (!krvvu::writer::WritePlan(QString::fromLocal8Bit(argv[3]), krvvu::writer::Header(), elements)) {
        std::fputs("cannot write the plan\n", stderr);
        return 1;
    }
    return 0;
}
