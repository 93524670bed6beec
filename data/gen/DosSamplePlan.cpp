#include "DosSamplePlan.h"

#include "plan/DosPlanWriter.h"

namespace krvvu::sample {

namespace dw = krvvu::writer::dos;

// One DOS unit is an inch at the scale 1 / 1: the house is 30 by 20 feet.
std::vector<DosRecord> DosHousePlanRecords() {
    std::vector<DosRecord> r;
    // Outside walls (types 237, 243..245), one inside wall 4 inches thick (246).
    r.push_back(dw::Record(237, 0, 0, 360, 6));
    r.push_back(dw::Record(243, 0, 234, 360, 240));
    r.push_back(dw::Record(244, 0, 0, 6, 240));
    r.push_back(dw::Record(245, 354, 0, 360, 240));
    r.push_back(dw::Record(246, 180, 6, 184, 234));
    // Windows in the top wall, doors: the front door at 90 degrees (235) and
    // the inside door by its hinge code (242).
    r.push_back(dw::Record(239, 60, 0, 120, 6));
    r.push_back(dw::Record(239, 240, 0, 300, 6));
    r.push_back(dw::Record(235, 150, 237, 186, 237, "90"));
    r.push_back(dw::Record(242, 182, 100, 182, 136, "5"));
    // Dimensions: one made horizontal (8), one as drawn (236).
    r.push_back(dw::Record(8, 0, -24, 360, -26));
    r.push_back(dw::Record(236, -24, 0, -24, 240));
    // Room names: two sizes, and vertical text (238).
    r.push_back(dw::Record(2, 50, 110, 0, 0, "LIVING", 7));
    r.push_back(dw::Record(2, 240, 180, 0, 0, "BEDROOM", 5));
    r.push_back(dw::Record(238, 372, 220, 0, 0, "PORCH", 3));
    // Furniture: a table (ellipse, 4) on a rug (rectangle, 3), a round
    // hatched rug (234), a fireplace (double rectangle, 255) and figures
    // through the library map and the fallback map ("0" names style 0).
    r.push_back(dw::Record(4, 85, 175, 25, 12));
    r.push_back(dw::Record(234, 270, 120, 30, 30, {}, 5));
    r.push_back(dw::Record(3, 40, 150, 130, 200, {}, 3));
    r.push_back(dw::Record(255, 8, 40, 30, 100, "4"));
    r.push_back(dw::Record(50, 300, 200, 0, 0, dw::FigureText(1, 1, 0), 16));
    r.push_back(dw::Record(65, 120, 60, 0, 0, "0"));
    r.push_back(dw::Record(55, 240, 60, 0, 0, dw::FigureText(1, 1, 90)));
    // Outside: a property line (dashed, 0) with a gap erased (1) and one
    // masked (6), a patio of bricks (7), a planter (filled polygon, 240), a
    // curved path (arc, 241), a tub (double ellipse, 254) and a tree.
    r.push_back(dw::Record(0, -36, 350, 400, 350, {}, 4));
    r.push_back(dw::Record(1, 300, 350, 340, 350, {}, 1));
    r.push_back(dw::Record(6, 40, 342, 80, 358));
    r.push_back(dw::Record(7, 40, 260, 140, 320));
    r.push_back(dw::Record(240, 200, 270, 0, 0, dw::PolygonText({{200, 270}, {260, 270}, {230, 320}}), 9));
    r.push_back(dw::Record(241, 330, 240, 180, 270, "   40"));
    r.push_back(dw::Record(254, 400, 60, 18, 18, "4"));
    r.push_back(dw::Record(50, 400, 300, 0, 0, {}, 20));
    r.push_back(dw::Record(kDosEndOfPlan, 0, 0, 0, 0));
    return r;
}

QByteArray DosHousePlanBytes() {
    return dw::PlanBytes(dw::Header(1, 1), DosHousePlanRecords());
}

}  // namespace krvvu::sample
