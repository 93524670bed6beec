// The kitchen and appliance libraries: sinks, cooking, cold storage,
// cabinets, laundry and household machines, seen from above with the wall
// at the top of each figure.
#include "FigureLibraries.h"
#include "FigureSketch.h"

namespace krvvu::figures {

namespace {

// A faucet on the back edge and a drain, for a bowl centred at c.
void Faucet(Sketch& s, In c, double back) {
    // Only the faucet is drawn here; each caller draws its own drains.
    s.Circle({c.x, back}, 1);
    s.Line({c.x, back}, {c.x, back + 4}, 2);
}

writer::FigureSpec Sink(const char* name, double w, int bowls) {
    Sketch s(name, w, 22);
    s.RoundBox({0, 0}, {w, 22}, 2);
    // Bowls share the width left after a 2 margin on each side and a 2 gap between them: a double
    // sink of 33 gives (33 - 4 - 2) / 2 = 13.5, with bowls at x = 2 and 17.5, ending at 31.
    const double bw = (w - 4 - 2 * (bowls - 1)) / bowls;
    for (int i = 0; i < bowls; ++i) {
        const double x = 2 + i * (bw + 2);
        s.RoundBox({x, 6}, {x + bw, 20}, 2.5);
        s.Circle({x + bw / 2, 13}, 1.2, kWhite);
    }
    // One faucet is centred on the whole sink, whatever the number of bowls; its back edge at 2.5
    // lies above the bowls, which start at 6.
    Faucet(s, {w / 2, 13}, 2.5);
    return s.Done();
}

writer::FigureSpec CornerKitchenSink() {
    Sketch s("Corner sink", 36, 36);
    // The two bowls run along the two walls, one on each side of the cut corner edge from (36, 14)
    // to (14, 36).
    s.FillPoly({{0, 0}, {36, 0}, {36, 14}, {14, 36}, {0, 36}});
    s.RoundBox({14, 3}, {33, 12}, 2);
    s.RoundBox({3, 14}, {12, 33}, 2);
    s.Circle({23.5, 7.5}, 1, kWhite);
    s.Circle({7.5, 23.5}, 1, kWhite);
    s.Circle({5, 5}, 1);
    s.Line({5, 5}, {9, 9}, 2);
    return s.Done();
}

// A range or cooktop: burners in rows of two or three, knobs on the back panel.
writer::FigureSpec Range(const char* name, double w, int columns, bool backPanel) {
    // The back panel adds 5 of depth: the panel fills 0 to 4, and the burners start at top = 5.
    const double d = backPanel ? 26 : 21;
    Sketch s(name, w, d);
    s.Box({0, 0}, {w, d});
    const double top = backPanel ? 5 : 0;
    if (backPanel) {
        s.Box({0, 0}, {w, 4}, kGrey);
        // Twice as many knobs as columns are spread evenly: a 36-wide range with 3 columns puts 6
        // knobs at x = 3, 9, ... 33.
        for (int i = 0; i < columns * 2; ++i) s.Circle({w * (i + 0.5) / (columns * 2), 2}, 1, kWhite);
    }
    // The depth below the panel splits into two burner rows: (26 - 5) / 2 = 10.5 puts their
    // centres at y = 10.25 and 20.75.
    const double rowH = (d - top) / 2;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < columns; ++c) {
            const In centre{w * (c + 0.5) / columns, top + rowH * (r + 0.5)};
            // Burner sizes alternate in a checkerboard: (r + c) even gives 4.5 and odd gives 3.5,
            // so the large ones lie on a diagonal.
            s.Burner(centre, (r + c) % 2 == 0 ? 4.5 : 3.5);
        }
    }
    return s.Done();
}

writer::FigureSpec WallOven() {
    Sketch s("Wall oven", 30, 24);
    s.Box({0, 0}, {30, 24});
    s.Line({0, 21}, {30, 21});
    s.Line({5, 22.5}, {25, 22.5}, 2);
    s.CentredLabel({15, 10}, "OVEN");
    return s.Done();
}

writer::FigureSpec Refrigerator(const char* name, bool sideBySide) {
    Sketch s(name, 36, 31);
    s.Box({0, 0}, {36, 31});
    s.Line({0, 27}, {36, 27});
    if (sideBySide) {
        s.Line({18, 27}, {18, 31});
        s.Line({16, 28}, {16, 30}, 2);
        s.Line({20, 28}, {20, 30}, 2);
    } else {
        s.Line({2, 28.5}, {2, 30}, 2);
    }
    s.CentredLabel({18, 13}, "REF");
    return s.Done();
}

writer::FigureSpec Lettered(const char* name, double w, double d, const char* letters, double frontLine) {
    Sketch s(name, w, d);
    s.Box({0, 0}, {w, d});
    // A frontLine of 0 or less draws no front line, and the label is then centred on the whole
    // depth; the dishwasher's 21 puts its label at (12, 10.5).
    if (frontLine > 0) s.Line({0, frontLine}, {w, frontLine});
    s.CentredLabel({w / 2, (frontLine > 0 ? frontLine : d) / 2}, letters);
    return s.Done();
}

writer::FigureSpec Microwave() {
    Sketch s("Microwave", 24, 16);
    s.Box({0, 0}, {24, 16});
    s.Rect({2, 12}, {17, 15});
    s.Rect({18.5, 12}, {22, 15});
    s.Line({2, 3}, {22, 3}, 1, 2);
    return s.Done();
}

writer::FigureSpec BaseCabinet() {
    Sketch s("Base cabinet", 24, 24);
    s.Box({0, 0}, {24, 24});
    s.Line({0, 21}, {24, 21});
    s.Line({12, 21}, {12, 24});
    return s.Done();
}

writer::FigureSpec CornerCabinet() {
    Sketch s("Corner cabinet", 36, 36);
    s.FillPoly({{0, 0}, {36, 0}, {36, 24}, {24, 24}, {24, 36}, {0, 36}});
    // The dashed-style diagonal runs from the inner corner (24, 24) back to (0, 0), and the two
    // short lines mark the front edge along each leg.
    s.Line({24, 24}, {0, 0}, 1, 2);
    s.Line({36, 21}, {24, 21});
    s.Line({21, 24}, {21, 36});
    return s.Done();
}

void Stool(Sketch& s, In c) {
    s.Circle(c, 7, kWhite);
    s.Circle(c, 5.5);
}

writer::FigureSpec Island(const char* name, double w, double d, int stools, bool cooktop) {
    Sketch s(name, w, d + 18);
    // The figure is 18 deeper than the counter, and stools of radius 7 are centred 9 below it,
    // evenly across the width: 72 wide with 3 stools gives x = 12, 36 and 60.
    for (int i = 0; i < stools; ++i) Stool(s, {w * (i + 0.5) / stools, d + 9});
    s.Box({0, 0}, {w, d});
    s.Rect({1.5, 1.5}, {w - 1.5, d - 1.5});
    if (cooktop) {
        // The cooktop is 30 wide, centred, from y = 6 to 27, with four burners at w/2 ± 7.5 and y
        // = 11 and 22; on the 84-wide island they fall at x = 34.5 and 49.5.
        s.Rect({w / 2 - 15, 6}, {w / 2 + 15, 27});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) s.Burner({w / 2 - 7.5 + 15.0 * c, 11 + 11.0 * r}, 4);
    }
    return s.Done();
}

writer::FigureSpec Pantry() {
    Sketch s("Pantry", 24, 24);
    s.Box({0, 0}, {24, 24});
    s.Rect({1, 1}, {23, 12});
    s.Rect({1, 1}, {7, 22});
    s.Rect({17, 1}, {23, 22});
    s.Line({0, 23}, {24, 23});
    return s.Done();
}

// Dashed outline and cross: something overhead, above the counter.
writer::FigureSpec Overhead(const char* name, double w, double d) {
    Sketch s(name, w, d);
    // Line returns the sketch, so the four edges and then the two diagonals are chained in pairs.
    s.Line({0, 0}, {w, 0}, 1, 1).Line({w, 0}, {w, d}, 1, 1);
    s.Line({w, d}, {0, d}, 1, 1).Line({0, d}, {0, 0}, 1, 1);
    s.Line({0, 0}, {w, d}, 1, 1).Line({w, 0}, {0, d}, 1, 1);
    return s.Done();
}

writer::FigureSpec BarSink() {
    Sketch s("Bar sink", 15, 15);
    s.RoundBox({0, 0}, {15, 15}, 2);
    s.Circle({7.5, 8.5}, 5, kWhite);
    s.Circle({7.5, 8.5}, 0.8, kBlack);
    Faucet(s, {7.5, 8.5}, 1.5);
    return s.Done();
}

writer::FigureSpec ButcherBlock() {
    Sketch s("Butcher block", 30, 30);
    s.Box({0, 0}, {30, 30});
    // Lines every 3.75 from 3.75 to 26.25, 7 of them, split the block into 8 equal strips.
    for (double x = 3.75; x < 30; x += 3.75) s.Line({x, 0}, {x, 30});
    return s.Done();
}

writer::FigureSpec WineCooler() {
    Sketch s("Wine cooler", 24, 24);
    s.Box({0, 0}, {24, 24});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.Circle({5 + 7.0 * c, 5 + 6.5 * r}, 2.5);
    s.Line({0, 22}, {24, 22});
    return s.Done();
}

// Appliances.

writer::FigureSpec Laundry(const char* name, const char* letter, bool drum) {
    Sketch s(name, 27, 28);
    s.Box({0, 0}, {27, 28});
    s.Box({0, 0}, {27, 5}, kGrey);
    s.Circle({5, 2.5}, 1.2, kWhite);
    s.Circle({22, 2.5}, 1.2, kWhite);
    // Only the drum flag adds the circle, so the dryer keeps just its letter; both labels are
    // centred at (13.5, 16.5).
    if (drum) s.Circle({13.5, 16.5}, 9);
    s.CentredLabel({13.5, 16.5}, letter);
    return s.Done();
}

writer::FigureSpec Stacked() {
    Sketch s("Stacked washer/dryer", 27, 30);
    s.Box({0, 0}, {27, 30});
    s.Box({0, 0}, {27, 5}, kGrey);
    // The diagonal runs from the bottom left corner up to the panel's right end, splitting the
    // front into the W half above left and the D half below right.
    s.Line({0, 30}, {27, 5});
    s.CentredLabel({7, 13}, "W").CentredLabel({20, 23}, "D");
    return s.Done();
}

writer::FigureSpec WaterHeater() {
    Sketch s("Water heater", 24, 24);
    s.Circle({12, 12}, 12, kWhite);
    s.Circle({12, 12}, 3);
    // The pipe runs from the top edge down to y = 9, stopping at the inner circle, which spans 9
    // to 15 about its centre at 12.
    s.Line({12, 0}, {12, 9}, 2);
    s.CentredLabel({12, 17.5}, "WH");
    return s.Done();
}

writer::FigureSpec Furnace() {
    Sketch s("Furnace", 24, 30);
    s.Box({0, 0}, {24, 30});
    s.Rect({3, 3}, {21, 12});
    s.Circle({12, 7.5}, 3);
    s.CentredLabel({12, 21}, "F");
    return s.Done();
}

// Fan blades drawn as filled quadrilaterals around the hub.
void Blades(Sketch& s, In c, double r, int count, double a0) {
    // Four rings are built with the same count, and blade i joins the i-th point of each: root at
    // a quarter radius, left edge 14 back at 0.85 radius, tip at full radius, right edge 14 on.
    const auto tips = Ring(c, r, r, count, a0);
    const auto left = Ring(c, r * 0.85, r * 0.85, count, a0 - 14);
    const auto right = Ring(c, r * 0.85, r * 0.85, count, a0 + 14);
    const auto root = Ring(c, r * 0.25, r * 0.25, count, a0);
    for (int i = 0; i < count; ++i) s.FillPoly({root[size_t(i)], left[size_t(i)], tips[size_t(i)], right[size_t(i)]});
}

writer::FigureSpec AirConditioner() {
    Sketch s("Air conditioner", 30, 30);
    s.Box({0, 0}, {30, 30});
    s.Circle({15, 15}, 12.5, kWhite);
    // Four blades of radius 11 fit inside the white circle of radius 12.5, and the hub is drawn
    // over their roots.
    Blades(s, {15, 15}, 11, 4, 45);
    s.Circle({15, 15}, 2, kBlack);
    return s.Done();
}

writer::FigureSpec CeilingFan() {
    Sketch s("Ceiling fan", 52, 52);
    // The five blades reach the full radius of 26, the edge of the 52-square figure; the hub
    // circles are drawn after them.
    Blades(s, {26, 26}, 26, 5, 90);
    s.Circle({26, 26}, 5, kWhite);
    s.Circle({26, 26}, 2);
    return s.Done();
}

writer::FigureSpec WaterSoftener() {
    Sketch s("Water softener", 34, 18);
    s.Circle({9, 9}, 9, kWhite);
    s.Box({20, 1}, {34, 17});
    // The short line joins the round tank's right edge at x = 18 to the box starting at x = 20.
    s.Line({18, 9}, {20, 9}, 2);
    s.Circle({9, 9}, 2);
    return s.Done();
}

writer::FigureSpec Television() {
    Sketch s("Television", 50, 12);
    s.Box({0, 0}, {50, 3}, kBlack);
    s.Box({20, 3}, {30, 5}, kGrey);
    s.Box({15, 5}, {35, 12});
    return s.Done();
}

writer::FigureSpec Computer() {
    Sketch s("Computer", 40, 24);
    s.FillPoly({{6, 0}, {28, 0}, {25, 4}, {9, 4}}, kGrey);
    s.Box({12, 4}, {22, 6}, kGrey);
    s.Rect({2, 12}, {28, 18});
    // The keys are lines every 2 from x = 4 to 26, 12 of them inside the keyboard rectangle.
    for (double x = 4; x < 27; x += 2) s.Line({x, 13}, {x, 17});
    s.Oval({32, 16}, 1.5, 2.2, kWhite);
    s.Box({33, 0}, {40, 10});
    return s.Done();
}

writer::FigureSpec FloorLamp() {
    Sketch s("Floor lamp", 18, 18);
    s.Circle({9, 9}, 9, kWhite);
    s.Circle({9, 9}, 3);
    s.Line({2.6, 2.6}, {15.4, 15.4});
    s.Line({2.6, 15.4}, {15.4, 2.6});
    return s.Done();
}

writer::FigureSpec Dehumidifier() {
    Sketch s("Dehumidifier", 16, 12);
    s.RoundBox({0, 0}, {16, 12}, 2);
    // Five grille lines fall at y = 3, 4.5, 6, 7.5 and 9.
    for (double y = 3; y < 10; y += 1.5) s.Line({3, y}, {13, y});
    return s.Done();
}

writer::FigureSpec SumpPump() {
    Sketch s("Sump pump", 20, 20);
    s.Circle({10, 10}, 10, kHatchGrey);
    s.Circle({10, 10}, 5, kWhite);
    s.Line({10, 5}, {10, 0}, 2);
    return s.Done();
}

writer::FigureSpec SpaceHeater() {
    Sketch s("Space heater", 24, 10);
    s.RoundBox({0, 0}, {24, 10}, 2);
    std::vector<In> coil;
    // Eleven points from x = 2 to 22, alternating between y = 3 and 7, give the zigzag; joining
    // each point to the one before draws its 10 segments.
    for (int i = 0; i <= 10; ++i) coil.push_back({2 + 2.0 * i, i % 2 == 0 ? 3.0 : 7.0});
    for (size_t i = 1; i < coil.size(); ++i) s.Line(coil[i - 1], coil[i]);
    return s.Done();
}

// The usual panel board symbol: a box half filled along its diagonal.
writer::FigureSpec ElectricPanel() {
    Sketch s("Electric panel", 20, 6);
    s.Box({0, 0}, {20, 6});
    // The black triangle fills the half of the box below the diagonal from (0, 6) to (20, 0).
    s.FillPoly({{0, 6}, {20, 0}, {20, 6}}, kBlack);
    return s.Done();
}

}  // namespace

// The figures are returned in this listed order, 24 of them.
std::vector<writer::FigureSpec> KitchenFigures() {
    return {
        Sink("Sink, single bowl", 25, 1),
        Sink("Sink, double bowl", 33, 2),
        Sink("Sink, triple bowl", 43, 3),
        CornerKitchenSink(),
        Range("Range, 30 in.", 30, 2, true),
        Range("Range, 36 in.", 36, 3, true),
        Range("Cooktop", 30, 2, false),
        WallOven(),
        Refrigerator("Refrigerator", false),
        Refrigerator("Refrigerator, side by side", true),
        Lettered("Dishwasher", 24, 24, "DW", 21),
        Microwave(),
        BaseCabinet(),
        CornerCabinet(),
        Island("Island with stools", 72, 36, 3, false),
        Island("Breakfast bar", 60, 18, 2, false),
        Pantry(),
        Lettered("Trash compactor", 15, 24, "TC", 21),
        Overhead("Range hood", 30, 20),
        BarSink(),
        Island("Island with cooktop", 84, 42, 3, true),
        ButcherBlock(),
        Overhead("Wall cabinet", 30, 12),
        WineCooler(),
    };
}

// The appliance figures are returned in this listed order, 16 of them.
std::vector<writer::FigureSpec> ApplianceFigures() {
    return {
        Laundry("Washer", "W", true),
        Laundry("Dryer", "D", false),
        Stacked(),
        WaterHeater(),
        Furnace(),
        AirConditioner(),
        WaterSoftener(),
        Lettered("Chest freezer", 48, 28, "FRZ", 25),
        Television(),
        Computer(),
        FloorLamp(),
        CeilingFan(),
        Dehumidifier(),
        SumpPump(),
        SpaceHeater(),
        ElectricPanel(),
    };
}

}  // namespace krvvu::figures
