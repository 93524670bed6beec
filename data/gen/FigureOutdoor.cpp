// The outdoor libraries: plants as landscape symbols and vehicles, at their
// real sizes, seen from above (vehicles with the front at the top).
#include <cmath>
#include <numbers>

#include "FigureLibraries.h"
#include "FigureSketch.h"

namespace krvvu::figures {

namespace {

// A canopy of `lobes` arcs around a circle, with a trunk and branches.
writer::FigureSpec Tree(const char* name, double d, int lobes, int32_t fill, bool fruit = false) {
    // d is the canopy diameter in inches, and the figure is d by d; "Shade tree, 16 ft" passes
    // 192.
    Sketch s(name, d, d);
    const In c{d / 2, d / 2};
    // Rim points sit at 0.86 of the half-width, so the arcs that bulge out to d / 2 reach the
    // figure's edge without crossing it.
    const double r = d / 2 * 0.86;
    if (fill != kNoFill) s.Circle(c, r, fill);
    const auto rim = Ring(c, r, r, lobes, 90);
    // Bulge points are offset by half a lobe step, so each lies midway between two rim points.
    // With 9 lobes the rim steps 40 degrees, and each bulge point sits 20 degrees past its rim
    // point.
    const auto bulge = Ring(c, d / 2, d / 2, lobes, 90 + 180.0 / lobes);
    // The modulo joins the last arc back to the first rim point, which closes the canopy.
    for (int i = 0; i < lobes; ++i) s.Arc(rim[size_t(i)], bulge[size_t(i)], rim[size_t((i + 1) % lobes)]);
    // Five branches reach 0.6 of the rim radius, starting at 20 degrees.
    for (const In& p : Ring(c, r * 0.6, r * 0.6, 5, 20)) s.Line(c, p);
    s.Circle(c, d * 0.04, kBlack);
    // Seven fruit dots sit at three quarters of the rim radius.
    if (fruit)
        for (const In& p : Ring(c, r * 0.75, r * 0.75, 7, 5)) s.Circle(p, d * 0.035, 2 + 8);
    return s.Done();
}

// An evergreen: needles as a star of spikes (at most 16: a polygon holds
// 33 points), and branches.
writer::FigureSpec Conifer(const char* name, double d, int spikes, int32_t fill) {
    Sketch s(name, d, d);
    const In c{d / 2, d / 2};
    const auto outer = Ring(c, d / 2, d / 2, spikes, 90);
    // The inner points lie at 0.36 of the diameter, half a spike step round from the outer points,
    // and form the notches between needles.
    const auto inner = Ring(c, d * 0.36, d * 0.36, spikes, 90 + 180.0 / spikes);
    std::vector<In> star;
    for (int i = 0; i < spikes; ++i) {
        star.push_back(outer[size_t(i)]);
        star.push_back(inner[size_t(i)]);
    }
    // The star alternates outer and inner points, 2 * spikes in all. 16 spikes make 32 points,
    // inside the polygon limit, and 14 make 28.
    s.FillPoly(star, fill);
    for (const In& p : outer) s.Line(c, p);
    s.Circle(c, d * 0.05, kBlack);
    return s.Done();
}

writer::FigureSpec Palm(const char* name, double d) {
    Sketch s(name, d, d);
    const In c{d / 2, d / 2};
    const int fronds = 7;
    const auto tips = Ring(c, d / 2, d / 2, fronds, 90);
    // Each frond is a four-point leaf: the centre, a side point 16 degrees to one side at 0.3 of
    // the diameter, the tip at the edge, and the mirrored side point.
    const auto sideA = Ring(c, d * 0.3, d * 0.3, fronds, 90 - 16);
    const auto sideB = Ring(c, d * 0.3, d * 0.3, fronds, 90 + 16);
    for (int i = 0; i < fronds; ++i) {
        s.FillPoly({c, sideA[size_t(i)], tips[size_t(i)], sideB[size_t(i)]}, kLime);
        s.Line(c, tips[size_t(i)]);
    }
    s.Circle(c, d * 0.06, kBlack);
    return s.Done();
}

// A shrub: a wavy outline made of small arcs, filled.
writer::FigureSpec Shrub(const char* name, double d, int lobes, int32_t fill, bool flowers = false) {
    Sketch s(name, d, d);
    const In c{d / 2, d / 2};
    // The filled disc has radius 0.45 d; the scallops, starting at angle 0, bulge out from it to
    // the figure's edge.
    s.Circle(c, d * 0.45, fill);
    const auto rim = Ring(c, d * 0.45, d * 0.45, lobes, 0);
    const auto bulge = Ring(c, d / 2, d / 2, lobes, 180.0 / lobes);
    for (int i = 0; i < lobes; ++i) s.Arc(rim[size_t(i)], bulge[size_t(i)], rim[size_t((i + 1) % lobes)]);
    // Flowering shrubs get five white blossoms at 0.22 d from the centre instead of the centre
    // dot.
    if (flowers)
        for (const In& p : Ring(c, d * 0.22, d * 0.22, 5, 30)) s.Circle(p, d * 0.06, kWhite);
    else
        s.Circle(c, d * 0.04, kBlack);
    return s.Done();
}

writer::FigureSpec Hedge() {
    Sketch s("Hedge", 96, 30);
    // The hatched body spans x 2 to 94. The eight 11.5-inch scallops start at x 2 and end at 2 + 8
    // * 11.5 = 94, matching the body, and bulge out to the figure's top and bottom edges.
    s.RoundBox({2, 3}, {94, 27}, 10, kHatchGreen);
    for (int i = 0; i < 8; ++i) {
        const double x = 2 + 11.5 * i;
        s.Arc({x, 3}, {x + 5.75, 0}, {x + 11.5, 3});
        s.Arc({x, 27}, {x + 5.75, 30}, {x + 11.5, 27});
    }
    return s.Done();
}

writer::FigureSpec FlowerBed() {
    Sketch s("Flower bed", 72, 36);
    s.Oval({36, 18}, 36, 18, kWhite);
    for (int i = 0; i < 9; ++i) {
        // a steps 2.4 radians per flower, and the radius factor grows from 0.4 to 0.88, so the
        // nine flowers spiral outward inside the oval. The last lies at most 21.1 inches across
        // and 9.7 inches down from the centre, within the 36 by 18 half-axes.
        const double a = i * 2.4;
        const In p{36 + 24 * std::cos(a) * (0.4 + 0.06 * i), 18 + 11 * std::sin(a) * (0.4 + 0.06 * i)};
        // Each flower is five petals 2.5 inches round its centre, with a filled centre dot added
        // after them.
        for (const In& q : Ring(p, 2.5, 2.5, 5, 90)) s.Circle(q, 1.3, kWhite);
        s.Circle(p, 1, 2 + 10);
    }
    return s.Done();
}

writer::FigureSpec PottedPlant() {
    Sketch s("Potted plant", 24, 24);
    // The white disc hides what lies under the pot; the ring inside it is the pot's rim.
    s.Circle({12, 12}, 12, kWhite);
    s.Circle({12, 12}, 10.5);
    for (const In& p : Ring({12, 12}, 9, 9, 6, 0)) {
        // m is the leaf's midpoint. The side points push m either way along (p - centre) turned a
        // quarter turn and scaled by 0.18, so a 9-inch leaf is about 1.6 inches wide on each side
        // of its midrib.
        const In m{(12 + p.x) / 2, (12 + p.y) / 2};
        s.FillPoly({{12, 12},
                    {m.x + (p.y - 12) * 0.18, m.y - (p.x - 12) * 0.18},
                    p,
                    {m.x - (p.y - 12) * 0.18, m.y + (p.x - 12) * 0.18}},
                   kLime);
    }
    return s.Done();
}

// Spiky plants: lines from the centre, with or without a body.
writer::FigureSpec Radiating(const char* name, double d, int count, bool body) {
    Sketch s(name, d, d);
    const In c{d / 2, d / 2};
    // With a body, the spines start at 0.6 of the outer radius, which equals the body's radius of
    // 0.3 d, so they grow from its edge.
    if (body) s.Circle(c, d * 0.3, kLime);
    for (const In& p : Ring(c, d / 2, d / 2, count, 7))
        s.Line(body ? In{c.x + (p.x - c.x) * 0.6, c.y + (p.y - c.y) * 0.6} : c, p);
    if (body) s.Circle(c, d * 0.05, kBlack);
    return s.Done();
}

writer::FigureSpec Fern() {
    Sketch s("Fern", 36, 36);
    const In c{18, 18};
    for (const In& tip : Ring(c, 18, 18, 5, 90)) {
        s.Line(c, tip);
        for (int k = 1; k <= 4; ++k) {
            const double t = k / 5.0;
            const In m{c.x + (tip.x - c.x) * t, c.y + (tip.y - c.y) * t};
            // n is the frond direction turned a quarter turn and scaled by 0.12 * (1.3 - t), so
            // the leaflets shrink toward the tip. For an 18-inch frond they reach 2.4 inches each
            // side at t = 0.2 and 1.1 inches at t = 0.8.
            const In n{-(tip.y - c.y) * 0.12 * (1 - t + 0.3), (tip.x - c.x) * 0.12 * (1 - t + 0.3)};
            s.Line({m.x - n.x, m.y - n.y}, {m.x + n.x, m.y + n.y});
        }
    }
    return s.Done();
}

writer::FigureSpec VegetableBed() {
    Sketch s("Vegetable bed", 48, 96);
    s.Box({0, 0}, {48, 96}, kHatchGrey);
    s.Rect({3, 3}, {45, 93});
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) s.Circle({12 + 12.0 * c, 12 + 12.0 * r}, 4, kLime);
    return s.Done();
}

writer::FigureSpec Bamboo() {
    Sketch s("Bamboo", 48, 48);
    s.Circle({24, 24}, 23, kHatchGreen);
    // Nine culms round the centre plus one in the middle.
    for (const In& p : Ring({24, 24}, 13, 13, 9, 0)) s.Circle(p, 3, kWhite);
    s.Circle({24, 24}, 3, kWhite);
    return s.Done();
}

writer::FigureSpec Vine() {
    Sketch s("Vine on trellis", 96, 24);
    s.Line({0, 12}, {96, 12}, 2);
    // x runs 6, 18, ... 78, giving seven loops. Each curve rises from the wire toward y 2 and ends
    // at y 8, with a leaf below the wire; the last leaf ends at x 90.
    for (double x = 6; x < 84; x += 12) {
        s.Curve({x, 12}, {x + 2, 2}, {x + 8, 2}, {x + 6, 8});
        s.Oval({x + 9, 17}, 3, 2, kLime);
    }
    return s.Done();
}

// Vehicles: body outline, windows, wheels poking out at the sides.

void Wheels(Sketch& s, double w, double front, double rear, double len, double tyre) {
    // The tyres are black boxes at the figure's left and right edges, one pair at the front offset
    // and one at the rear. Callers draw them before the white body, which covers each tyre's inner
    // part; with a body inset of 2 and a tyre 3 wide, 1 inch shows on each side.
    for (double y : {front, rear}) {
        s.Box({0, y}, {tyre, y + len}, kBlack);
        s.Box({w - tyre, y}, {w, y + len}, kBlack);
    }
}

writer::FigureSpec Car(const char* name, double w, double l, double roofFrom, double roofTo) {
    Sketch s(name, w, l);
    // For "Car" (72 by 180): wheels start at y 23.4 and 129.6, each 27 inches long, and the body
    // corners have a radius of 15.84.
    Wheels(s, w, l * 0.13, l * 0.72, l * 0.15, 3);
    s.RoundBox({2, 0}, {w - 2, l}, w * 0.22);
    // Windscreen, roof, rear window.
    s.FillPoly({{w * 0.14, l * roofFrom - l * 0.1},
                {w * 0.86, l * roofFrom - l * 0.1},
                {w * 0.8, l * roofFrom},
                {w * 0.2, l * roofFrom}},
               kGrey);
    // The roof runs from roofFrom to roofTo of the length; for "Car" that is y 68.4 to 126. The
    // windscreen takes the 18 inches before it and the rear window the 12.6 inches after.
    s.Rect({w * 0.2, l * roofFrom}, {w * 0.8, l * roofTo});
    s.FillPoly({{w * 0.2, l * roofTo},
                {w * 0.8, l * roofTo},
                {w * 0.84, l * roofTo + l * 0.07},
                {w * 0.16, l * roofTo + l * 0.07}},
               kGrey);
    // Hood creases, lights and mirrors.
    s.Line({w * 0.3, l * 0.05}, {w * 0.22, l * roofFrom - l * 0.1});
    s.Line({w * 0.7, l * 0.05}, {w * 0.78, l * roofFrom - l * 0.1});
    s.Oval({w * 0.2, 3}, w * 0.08, 1.5, kWhite).Oval({w * 0.8, 3}, w * 0.08, 1.5, kWhite);
    // Mirrors are small grey boxes on both sides, just ahead of the roof.
    s.Box({0, l * roofFrom - l * 0.06}, {2.5, l * roofFrom - l * 0.03}, kGrey);
    s.Box({w - 2.5, l * roofFrom - l * 0.06}, {w, l * roofFrom - l * 0.03}, kGrey);
    return s.Done();
}

writer::FigureSpec Pickup() {
    const double w = 80, l = 224;
    Sketch s("Pickup truck", w, l);
    Wheels(s, w, 28, 160, 32, 3);
    // The rounded cab ends at y 120 and the bed box starts at 118, so the two overlap and leave no
    // gap. The rear wheels sit at y 160 to 192.
    s.RoundBox({2, 0}, {w - 2, 120}, 16);
    s.Box({2, 118}, {w - 2, l});
    s.Rect({7, 124}, {w - 7, l - 5});
    s.FillPoly({{11, 62}, {69, 62}, {64, 72}, {16, 72}}, kGrey);
    s.Rect({16, 72}, {64, 108});
    s.FillPoly({{16, 108}, {64, 108}, {65, 114}, {15, 114}}, kGrey);
    s.Line({24, 6}, {16, 62}).Line({56, 6}, {64, 62});
    return s.Done();
}

writer::FigureSpec Van() {
    const double w = 80, l = 204;
    Sketch s("Van", w, l);
    Wheels(s, w, 26, 150, 30, 3);
    s.RoundBox({2, 0}, {w - 2, l}, 12);
    s.FillPoly({{8, 40}, {72, 40}, {68, 52}, {12, 52}}, kGrey);
    s.Rect({12, 52}, {68, l - 8});
    // Lines are drawn at y 80, 110, 140 and 170; the loop stops before y 184.
    for (double y = 80; y < l - 20; y += 30) s.Line({12, y}, {68, y}, 1, 2);
    return s.Done();
}

writer::FigureSpec Motorcycle() {
    Sketch s("Motorcycle", 32, 86);
    // The front is at the top. The front wheel spans y 0 to 20 and the rear wheel y 64 to 86,
    // meeting the body oval's ends.
    s.Box({13, 0}, {19, 20}, kBlack);
    s.Box({12.5, 64}, {19.5, 86}, kBlack);
    s.Oval({16, 42}, 8, 22, kWhite);
    s.RoundBox({12, 44}, {20, 64}, 3, kGrey);
    // The handlebar, with a white grip circle at each end.
    s.Line({2, 18}, {30, 18}, 2);
    s.Circle({2, 18}, 1.5, kWhite).Circle({30, 18}, 1.5, kWhite);
    return s.Done();
}

writer::FigureSpec Bicycle() {
    Sketch s("Bicycle", 24, 70);
    // The wheels are 3-wide lines at the top and bottom, and the frame joins them from y 14 to 56.
    s.Line({12, 1}, {12, 27}, 3).Line({12, 43}, {12, 69}, 3);
    s.Line({12, 14}, {12, 56});
    s.Line({2, 16}, {22, 16}, 2);
    s.RoundBox({10, 44}, {14, 52}, 1.5, kBlack);
    s.Box({8, 34}, {16, 36}, kGrey);
    return s.Done();
}

writer::FigureSpec Boat() {
    Sketch s("Boat", 96, 240);
    // The hull has the bow point at the top and a square stern. The inner polygon is the same
    // shape set about 7 inches in.
    s.FillPoly({{48, 0}, {72, 30}, {90, 80}, {96, 140}, {96, 240}, {0, 240}, {0, 140}, {6, 80}, {24, 30}});
    s.Poly({{48, 8}, {68, 36}, {84, 84}, {89, 140}, {89, 233}, {7, 233}, {7, 140}, {12, 84}, {28, 36}});
    s.Box({14, 110}, {82, 122}).Box({14, 170}, {82, 182});
    s.Box({30, 224}, {66, 240}, kGrey);
    return s.Done();
}

writer::FigureSpec GolfCart() {
    Sketch s("Golf cart", 48, 96);
    Wheels(s, 48, 12, 70, 16, 3);
    s.RoundBox({2, 0}, {46, 96}, 8);
    s.Box({4, 24}, {44, 84}, kWhite);
    s.Rect({6, 26}, {42, 82});
    s.Box({8, 54}, {40, 62}, kGrey);
    s.Box({6, 84}, {42, 94}, kHatchGrey);
    return s.Done();
}

writer::FigureSpec Mower() {
    Sketch s("Riding mower", 44, 68);
    // These tyres are 4 wide and lie clear of the body, which starts at x 6.
    Wheels(s, 44, 4, 44, 12, 4);
    // The hatched deck oval spans the full 44-inch width. The white body drawn after it hides its
    // middle, leaving its ends showing at the sides.
    s.Oval({22, 34}, 22, 9, kHatchGrey);
    s.RoundBox({6, 0}, {38, 64}, 6);
    s.RoundBox({12, 40}, {32, 56}, 4, kGrey);
    s.Circle({22, 28}, 5);
    return s.Done();
}

writer::FigureSpec Trailer() {
    Sketch s("Utility trailer", 84, 168);
    s.FillPoly({{42, 0}, {30, 36}, {54, 36}});
    s.Circle({42, 3}, 3, kWhite);
    // Front and rear offsets are both 96, so one axle is drawn twice. The tyres lie outside the
    // box, which spans x 5 to 79.
    Wheels(s, 84, 96, 96, 28, 5);
    s.Box({5, 36}, {79, 168});
    s.Rect({9, 40}, {75, 164});
    return s.Done();
}

writer::FigureSpec Bus() {
    const double w = 102, l = 480;
    Sketch s("Bus", w, l);
    Wheels(s, w, 60, 370, 42, 3);
    s.RoundBox({2, 0}, {w - 2, l}, 10);
    s.FillPoly({{6, 6}, {96, 6}, {94, 22}, {8, 22}}, kGrey);
    s.Rect({10, 26}, {92, l - 10});
    // Hatched boxes run down the centre at y 60, 120, ... 420, seven in all; the loop stops before
    // 440.
    for (double y = 60; y < l - 40; y += 60) s.Box({36, y}, {66, y + 30}, kHatchGrey);
    return s.Done();
}

}  // namespace

std::vector<writer::FigureSpec> PlantFigures() {
    // Names give sizes in feet and the figures take inches: 16 ft is 192 and 24 ft is 288.
    return {
        Tree("Shade tree, 16 ft", 192, 9, kNoFill),
        Tree("Shade tree, 24 ft", 288, 11, kNoFill),
        Conifer("Evergreen, 12 ft", 144, 14, kGreen),
        Conifer("Evergreen, 20 ft", 240, 16, kHatchGreen),
        Palm("Palm tree", 168),
        Shrub("Shrub, 4 ft", 48, 9, kHatchGreen),
        Shrub("Shrub, 6 ft", 72, 11, kLime),
        Shrub("Flowering shrub", 60, 10, kLime, true),
        Hedge(),
        FlowerBed(),
        PottedPlant(),
        Shrub("Ground cover", 96, 14, kHatchGreen),
        Radiating("Grass clump", 30, 16, false),
        Fern(),
        Radiating("Cactus", 24, 12, true),
        Shrub("Rose bush", 40, 8, kGreen, true),
        VegetableBed(),
        Tree("Ornamental tree, 10 ft", 120, 8, kLime),
        Conifer("Japanese maple", 96, 7, kLime),
        Radiating("Ornamental grass", 42, 24, false),
        Tree("Fruit tree", 144, 9, kHatchGreen, true),
        Bamboo(),
        Vine(),
        Tree("Shade tree, 30 ft", 360, 13, kNoFill),
    };
}

std::vector<writer::FigureSpec> VehicleFigures() {
    // Car takes the width, the length, and the roof's start and end as fractions of the length.
    return {
        Car("Car", 72, 180, 0.38, 0.7),
        Car("Compact car", 68, 160, 0.36, 0.7),
        Car("Sport utility vehicle", 78, 190, 0.34, 0.82),
        Pickup(),
        Van(),
        Motorcycle(),
        Bicycle(),
        Boat(),
        GolfCart(),
        Mower(),
        Trailer(),
        Bus(),
    };
}

}  // namespace krvvu::figures
