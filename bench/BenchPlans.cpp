/*
 * Builds the benchmark plans as element records from generators with fixed seeds, so each count
 * always yields the same plan. MixedElements cycles through element kinds and layers; MixedLines
 * makes lines only.
 */
#include "BenchPlans.h"

#include <random>

#include "plan/PlanWriter.h"

namespace krvvu::bench {

std::vector<ElementRec> MixedElements(int count) {
    namespace w = krvvu::writer;
    // A fixed seed keeps the plan identical from run to run, so timings stay comparable.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int32_t> pos(0, 3840000);
    std::uniform_int_distribution<int32_t> len(-4000, 4000);
    const char* layers[] = {"Walls", "Doors", "Text", "Furniture", "Site"};
    std::vector<ElementRec> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const PlanPoint a{pos(rng), pos(rng)};
        // b lies within 4000 units of a on each axis, so every element stays short.
        const PlanPoint b{a.x + len(rng), a.y + len(rng)};
        // The layer changes every 50 elements and the pattern repeats every 250: element 120 gives
        // (120 / 50) % 5 = 2, which is "Text".
        const char* layer = layers[(i / 50) % 5];
        // Kinds repeat every eight elements: three lines, then one each of wall, text, polygon,
        // dimension and ellipse.
        switch (i % 8) {
        case 0:
        case 1:
        case 2:
            out.push_back(w::Line(a, b, int32_t(i % 16), 1 + i % 3, uint8_t(i % 5), layer));
            break;
        case 3:
            out.push_back(w::Wall(a, b, 6, 1 + i % 8, 7, 32, 1, layer));
            break;
        case 4:
            out.push_back(w::MeasuredText(a, "Room label text", 10, 13, layer));
            break;
        case 5:
            out.push_back(w::FilledPolygon({a, b, {a.x, b.y}, {b.x, a.y}}, 2 + i % 13, 0, 0, layer));
            break;
        case 6:
            out.push_back(w::Dimension(a, b, {}, 0, layer));
            break;
        default:
            out.push_back(w::Ellipse(a, 200, 100, 0, 15, 0, layer));
            break;
        }
    }
    return out;
}

}  // namespace krvvu::bench

namespace krvvu::bench {

std::vector<ElementRec> MixedLines(int count) {
    std::mt19937 rng(777);
    std::uniform_int_distribution<int32_t> x(0, 2 * 1200 * 32), y(0, 1000 * 32), d(-3200, 3200);
    std::vector<ElementRec> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const PlanPoint a{x(rng), y(rng)};
        // Colours run from 1 to 15 and are never 0, unlike the i % 16 in MixedElements.
        out.push_back(writer::Line(a, {a.x + d(rng), a.y + d(rng)}, int32_t(1 + i % 15), 1 + i % 3, uint8_t(i % 5)));
    }
    return out;
}

}  // namespace krvvu::bench
