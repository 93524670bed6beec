// The bathroom library: toilets, sinks, tubs and showers seen from above,
// the wall at the top of each figure.
#include "FigureLibraries.h"
#include "FigureSketch.h"

namespace krvvu::figures {

namespace {

// A faucet on the back edge and a drain, for a basin centred at c.
void Fittings(Sketch& s, In c, double back) {
    // The faucet line runs 3 down from the back edge, and the small black circle marks the drain
    // at c: Bidet passes c = (7.5, 15) and back = 4, so the faucet sits at (7.5, 4).
    s.Line({c.x, back}, {c.x, back + 3}, 2);
    s.Circle({c.x, back}, 1);
    s.Circle(c, 0.8, kBlack);
}

writer::FigureSpec Toilet(const char* name, double bowlLength, bool grabBars) {
    // Grab bars widen the figure to 44 and move the fixture 16 to the right, leaving room for the
    // bars on the left and at the back; a plain toilet of bowl length 19 is 20 wide and 8 + 19 + 2
    // = 29 deep.
    const double w = grabBars ? 44 : 20;
    const double x = grabBars ? 16 : 0;
    Sketch s(name, w, grabBars ? 38 : 8 + bowlLength + 2);
    if (grabBars) {
        s.RoundBox({0, 0}, {1.5, 36}, 0.7, kGrey);
        s.RoundBox({6, 0}, {42, 1.5}, 0.7, kGrey);
    }
    // The bowl is centred below the 8-deep tank: for length 19, cy = 17.5 and the outer oval's
    // half height 10.5 spans 7 to 28, so its top tucks 1 into the tank box drawn after it.
    const double cy = 8 + bowlLength / 2;
    s.Oval({x + 10, cy}, 7.5, bowlLength / 2 + 1, kWhite);
    s.Oval({x + 10, cy + 1}, 5, bowlLength / 2 - 2.5);
    s.RoundBox({x, 0}, {x + 20, 8}, 1.5);
    s.Line({x + 2, 2}, {x + 5, 2}, 2);
    return s.Done();
}

writer::FigureSpec Bidet() {
    Sketch s("Bidet", 15, 24);
    s.Oval({7.5, 13}, 7.5, 11, kWhite);
    s.Oval({7.5, 14}, 5, 8);
    Fittings(s, {7.5, 15}, 4);
    return s.Done();
}

writer::FigureSpec PedestalSink(const char* name, double w, double d) {
    Sketch s(name, w, d);
    // The corner radius scales with depth, 20 / 2.5 = 8, and the basin is centred 1 below the
    // middle with half sizes w/2 - 4 by d/2 - 4, which is 8 by 6 for 24 by 20.
    s.RoundBox({0, 0}, {w, d}, d / 2.5);
    s.Oval({w / 2, d / 2 + 1}, w / 2 - 4, d / 2 - 4, kWhite);
    Fittings(s, {w / 2, d / 2 + 1}, 2.5);
    return s.Done();
}

writer::FigureSpec Vanity(const char* name, double w, int basins, bool round) {
    Sketch s(name, w, 21);
    s.Box({0, 0}, {w, 21});
    s.Line({0, 19}, {w, 19});
    for (int i = 0; i < basins; ++i) {
        // Basin centres split the width evenly: 60 wide with 2 basins puts them at x = 15 and 45,
        // and one basin sits at w/2.
        const In c{w * (i + 0.5) / basins, 11};
        if (round)
            s.Circle(c, 7, kWhite);
        else
            s.Oval(c, 8.5, 6.5, kWhite);
        Fittings(s, c, 2.5);
    }
    return s.Done();
}

writer::FigureSpec Bathtub(const char* name, double w, double d) {
    Sketch s(name, w, d);
    s.Box({0, 0}, {w, d});
    // The inner basin is inset 3 on every side with a corner radius of d / 3.5, about 8.6 for a
    // 30-deep tub; the drain and spout sit at the left end, on the middle line.
    s.Poly(RoundedOutline({3, 3}, {w - 3, d - 3}, d / 3.5));
    s.Circle({7, d / 2}, 1, kBlack);
    s.Line({1, d / 2}, {4.5, d / 2}, 2);
    return s.Done();
}

writer::FigureSpec ClawfootTub() {
    Sketch s("Clawfoot tub", 66, 31);
    s.RoundBox({0, 0}, {66, 31}, 14);
    s.Poly(RoundedOutline({3, 3}, {63, 28}, 11));
    s.Circle({8, 15.5}, 1, kBlack);
    s.Line({0, 15.5}, {4, 15.5}, 2);
    return s.Done();
}

writer::FigureSpec CornerTub() {
    Sketch s("Corner whirlpool tub", 60, 60);
    // The square has its front corner cut from (60, 24) to (24, 60), and the white circle of
    // radius 20 about (25, 25) stays inside that edge.
    s.FillPoly({{0, 0}, {60, 0}, {60, 24}, {24, 60}, {0, 60}});
    s.Circle({25, 25}, 20, kWhite);
    for (const In& p : Ring({25, 25}, 16, 16, 6, 15)) s.Circle(p, 1);
    s.Circle({25, 25}, 1.2, kBlack);
    return s.Done();
}

writer::FigureSpec SoakingTub() {
    Sketch s("Soaking tub", 48, 48);
    s.Box({0, 0}, {48, 48});
    s.Circle({24, 24}, 21, kWhite);
    s.Circle({24, 24}, 1, kBlack);
    s.Line({24, 0}, {24, 3}, 2);
    return s.Done();
}

// A shower floor sloping to the drain in the middle.
writer::FigureSpec Shower(const char* name, double w, double d, bool seat) {
    Sketch s(name, w, d);
    s.Box({0, 0}, {w, d});
    s.Rect({2, 2}, {w - 2, d - 2});
    // The two diagonals of the inner rectangle cross at the drain in the middle, drawing the slope
    // toward it.
    s.Line({2, 2}, {w - 2, d - 2});
    s.Line({w - 2, 2}, {2, d - 2});
    s.Circle({w / 2, d / 2}, 1.5, kWhite);
    // The seat is 14 wide against the right side and lies inside the inner rectangle.
    if (seat) s.Box({w - 16, 2}, {w - 2, d - 2});
    s.Circle({w / 2, 3.5}, 1.2);  // shower head
    return s.Done();
}

writer::FigureSpec NeoAngleShower() {
    Sketch s("Corner shower", 38, 38);
    // The cut corner runs from (38, 22) to (22, 38); the inner outline is inset 2 and its cut edge
    // is drawn again at 313.
    s.FillPoly({{0, 0}, {38, 0}, {38, 22}, {22, 38}, {0, 38}});
    s.Poly({{2, 2}, {36, 2}, {36, 21}, {21, 36}, {2, 36}});
    s.Line({36, 21}, {21, 36}, 1, 1);
    s.Circle({17, 17}, 1.5, kWhite);
    return s.Done();
}

writer::FigureSpec Urinal() {
    Sketch s("Urinal", 18, 15);
    s.Oval({9, 7.5}, 8, 7.5, kWhite);
    s.Oval({9, 8.5}, 5.5, 5);
    s.Box({0, 0}, {18, 4});
    s.Circle({9, 9.5}, 0.8, kBlack);
    return s.Done();
}

writer::FigureSpec WallSink() {
    Sketch s("Wall-hung sink", 20, 18);
    // The back is square along y = 0, and the front narrows from y = 10 to the point (10, 18).
    s.FillPoly({{0, 0}, {20, 0}, {20, 10}, {17, 16}, {10, 18}, {3, 16}, {0, 10}});
    s.Oval({10, 9}, 7, 5.5, kWhite);
    Fittings(s, {10, 9}, 2);
    return s.Done();
}

writer::FigureSpec CornerSink() {
    Sketch s("Corner sink", 24, 24);
    // The sink is a right triangle with its long edge from (24, 0) to (0, 24); the basin of radius
    // 5 at (7.5, 7.5) is about 6.4 from that edge, so it fits inside.
    s.FillPoly({{0, 0}, {24, 0}, {0, 24}});
    s.Circle({7.5, 7.5}, 5, kWhite);
    s.Circle({7.5, 7.5}, 0.8, kBlack);
    s.Line({1.5, 1.5}, {4, 4}, 2);
    return s.Done();
}

writer::FigureSpec LaundryTub() {
    Sketch s("Laundry tub", 24, 22);
    s.Box({0, 0}, {24, 22});
    s.Poly(RoundedOutline({2.5, 4}, {21.5, 20}, 3));
    Fittings(s, {12, 13}, 1.5);
    return s.Done();
}

writer::FigureSpec TowelBar() {
    Sketch s("Towel bar", 26, 4);
    s.Line({2, 2}, {24, 2}, 2);
    s.Circle({2, 2}, 1.5, kWhite);
    s.Circle({24, 2}, 1.5, kWhite);
    return s.Done();
}

writer::FigureSpec Hamper() {
    Sketch s("Hamper", 18, 18);
    s.Circle({9, 9}, 9, kWhite);
    s.Circle({9, 9}, 7.5);
    s.Line({6, 9}, {12, 9}, 2);
    return s.Done();
}

writer::FigureSpec LinenCabinet() {
    Sketch s("Linen cabinet", 24, 16);
    s.Box({0, 0}, {24, 16});
    s.Line({0, 14}, {24, 14});
    s.Line({12, 14}, {12, 16});
    // Three lines at y = 4, 8 and 11 lie across the cabinet's inside, above the front line at 14.
    for (double y : {4.0, 8.0, 11.0}) s.Line({1, y}, {23, y}, 1, 2);
    return s.Done();
}

}  // namespace

// The figures are returned in this listed order, 24 of them.
std::vector<writer::FigureSpec> BathroomFigures() {
    return {
        Toilet("Toilet", 19, false),
        Toilet("Toilet, elongated", 21, false),
        Bidet(),
        PedestalSink("Pedestal sink", 24, 20),
        Vanity("Vanity, 36 in.", 36, 1, false),
        Vanity("Double vanity, 60 in.", 60, 2, false),
        Bathtub("Bathtub, 60 x 30", 60, 30),
        Bathtub("Bathtub, 72 x 36", 72, 36),
        CornerTub(),
        Shower("Shower, 36 x 36", 36, 36, false),
        Shower("Shower, 48 x 36", 48, 36, false),
        NeoAngleShower(),
        Urinal(),
        WallSink(),
        ClawfootTub(),
        TowelBar(),
        Hamper(),
        LaundryTub(),
        Vanity("Vanity, round sink", 30, 1, true),
        Toilet("Toilet with grab bars", 19, true),
        SoakingTub(),
        Shower("Shower with seat", 60, 36, true),
        LinenCabinet(),
        CornerSink(),
    };
}

}  // namespace krvvu::figures
