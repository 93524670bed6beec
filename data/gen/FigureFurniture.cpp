// The furniture library: beds, seating, tables with chairs, storage, seen
// from above at their real sizes.
#include "FigureLibraries.h"
#include "FigureSketch.h"

namespace krvvu::figures {

namespace {

// A mattress with its headboard at the top, pillows and the folded-back sheet.
writer::FigureSpec Bed(const char* name, double w, double l, int pillows) {
    Sketch s(name, w, l);
    s.Box({0, 0}, {w, l});
    s.Box({0, 0}, {w, 3}, kGrey);
    const double gap = 2, margin = 3;
    // Pillows share the width left after a 3 margin on each side and a 2 gap between them: a queen
    // bed of 60 with 2 pillows gives (60 - 6 - 2) / 2 = 26, at x = 3 and 31, ending at 57 = w - 3.
    const double pw = (w - 2 * margin - gap * (pillows - 1)) / pillows;
    for (int i = 0; i < pillows; ++i) {
        const double x = margin + i * (pw + gap);
        s.RoundBox({x, 5}, {x + pw, 17}, 3);
    }
    // The sheet fold sits at 30% of the length: for 80 the two lines fall at 24 and 28, and the
    // turned corner reaches down to 44.
    const double fold = l * 0.3;
    s.Line({0, fold}, {w, fold});
    s.Line({0, fold + 4}, {w, fold + 4});
    // The turned-down corner of the cover.
    s.FillPoly({{w - 16, fold + 4}, {w, fold + 4}, {w, fold + 20}});
    return s.Done();
}

// A sofa of `seats` cushions: back along the top, arms at both ends.
writer::FigureSpec Sofa(const char* name, double w, double d, int seats) {
    Sketch s(name, w, d);
    s.RoundBox({0, 0}, {w, d}, 2);
    s.RoundBox({0, 0}, {w, 9}, 2, kGrey);
    s.RoundBox({0, 0}, {7, d}, 2);
    s.RoundBox({w - 7, 0}, {w, d}, 2);
    // The 14 taken off is the two 7-wide arms; an 84-wide sofa with 3 seats gets cushions about
    // 23.3 wide, each inset 0.5 so neighbours are 1 apart, from the back's lower edge at 9 to 2
    // short of the front.
    const double cw = (w - 14) / seats;
    for (int i = 0; i < seats; ++i) s.RoundBox({7 + i * cw + 0.5, 9}, {7 + (i + 1) * cw - 0.5, d - 2}, 2);
    return s.Done();
}

writer::FigureSpec Crib() {
    Sketch s("Crib", 30, 54);
    s.Box({0, 0}, {30, 54});
    s.Rect({2, 2}, {28, 52});
    // The slats fall every 4 from 6 up to 46, 11 pairs in all, in the 2-wide rails on both sides.
    for (double y = 6; y < 50; y += 4) {
        s.Line({0, y}, {2, y});
        s.Line({28, y}, {30, y});
    }
    s.RoundBox({6, 6}, {24, 14}, 2);
    return s.Done();
}

// A bedside table with a lamp: a shade seen from above, crossed.
writer::FigureSpec Nightstand() {
    Sketch s("Nightstand", 20, 16);
    s.Box({0, 0}, {20, 16});
    s.Line({0, 14}, {20, 14});
    s.Circle({10, 7}, 5, kWhite);
    // The cross ends 3.5 from the centre along each axis, about 4.95 from it, so it stays within
    // the shade of radius 5.
    s.Line({6.5, 3.5}, {13.5, 10.5});
    s.Line({6.5, 10.5}, {13.5, 3.5});
    return s.Done();
}

writer::FigureSpec Drawers(const char* name, double w, double d, int pulls) {
    Sketch s(name, w, d);
    s.Box({0, 0}, {w, d});
    s.Line({0, d - 3}, {w, d - 3});
    for (int i = 0; i < pulls; ++i) {
        // The pulls are centred evenly across the front: a 60-wide dresser with 3 pulls has them
        // at x = 10, 30 and 50, each 6 long.
        const double x = w * (i + 0.5) / pulls;
        s.Line({x - 3, d - 1.5}, {x + 3, d - 1.5}, 2);
    }
    return s.Done();
}

writer::FigureSpec Armchair() {
    Sketch s("Armchair", 32, 34);
    s.RoundBox({0, 0}, {32, 34}, 2);
    s.RoundBox({0, 0}, {32, 8}, 2, kGrey);
    s.RoundBox({0, 0}, {6, 34}, 2);
    s.RoundBox({26, 0}, {32, 34}, 2);
    s.RoundBox({6.5, 8}, {25.5, 32}, 2);
    return s.Done();
}

writer::FigureSpec Recliner() {
    Sketch s("Recliner", 34, 56);
    // The seat and arms take the first 38 of the 56 depth; the footrest from 38 to 56 is drawn in
    // front of them.
    s.RoundBox({0, 0}, {34, 38}, 3);
    s.RoundBox({0, 0}, {34, 10}, 3, kGrey);
    s.RoundBox({0, 0}, {7, 38}, 3);
    s.RoundBox({27, 0}, {34, 38}, 3);
    s.RoundBox({7.5, 10}, {26.5, 36}, 2);
    s.RoundBox({8, 38}, {26, 56}, 2);
    s.Line({8, 47}, {26, 47}, 1, 2);
    return s.Done();
}

writer::FigureSpec Sectional() {
    Sketch s("Sectional sofa", 100, 84);
    // The L outline has a 100-wide arm along the back and a 36-wide arm down the left to 84; the
    // grey boxes drawn next are the backs along both arms.
    s.FillPoly({{0, 0}, {100, 0}, {100, 36}, {36, 36}, {36, 84}, {0, 84}});
    s.Box({0, 0}, {100, 9}, kGrey);
    s.Box({0, 9}, {9, 84}, kGrey);
    s.Box({94, 9}, {100, 36});
    s.Box({9, 78}, {36, 84});
    // Three back cushions step by 28.2 from 9.5, the last ending at 9.5 + 84.6 - 1 = 93.1, short
    // of the right arm at 94; the two cushions at 514 and 515 fill the left arm between y = 36.5
    // and 77.5.
    for (int i = 0; i < 3; ++i) s.RoundBox({9.5 + i * 28.2, 9.5}, {9.5 + (i + 1) * 28.2 - 1, 35}, 2);
    s.RoundBox({9.5, 36.5}, {35, 56.5}, 2);
    s.RoundBox({9.5, 57.5}, {35, 77.5}, 2);
    return s.Done();
}

writer::FigureSpec CoffeeTable() {
    Sketch s("Coffee table", 48, 24);
    s.RoundBox({0, 0}, {48, 24}, 4);
    s.Poly(RoundedOutline({2.5, 2.5}, {45.5, 21.5}, 2.5));
    return s.Done();
}

writer::FigureSpec EndTable() {
    Sketch s("End table", 22, 22);
    s.Box({0, 0}, {22, 22});
    s.Circle({11, 11}, 6, kWhite);
    s.Circle({11, 11}, 1.5, kBlack);
    return s.Done();
}

writer::FigureSpec RoundTable4() {
    Sketch s("Round table, 4 chairs", 78, 78);
    // Chair returns the sketch, so two chairs chain on one line; each sits 10 in from an edge,
    // facing the table.
    s.Chair({39, 10}, Facing::Down).Chair({39, 68}, Facing::Up);
    s.Chair({10, 39}, Facing::Right).Chair({68, 39}, Facing::Left);
    s.Circle({39, 39}, 21, kWhite);
    return s.Done();
}

// A rectangular table with chairs along both long sides and one at each end.
writer::FigureSpec TableWithChairs(const char* name, double tw, double td, int perSide, bool ends) {
    // Chairs reach 3 inches under the table, which is drawn over them.
    const double m = ends ? 16 : 0;
    // The figure adds 16 above and below the table for chairs, and 16 at each end when ends is
    // set: a 72 by 36 table with end chairs makes a 104 by 68 figure, with side chairs centred at
    // x = 34 and 70, at y = 10 and 58, and end chairs at x = 10 and 94.
    Sketch s(name, tw + 2 * m, td + 32);
    for (int i = 0; i < perSide; ++i) {
        const double x = m + tw * (i + 0.5) / perSide;
        s.Chair({x, 10}, Facing::Down).Chair({x, td + 22}, Facing::Up);
    }
    if (ends) s.Chair({10, 16 + td / 2}, Facing::Right).Chair({tw + 2 * m - 10, 16 + td / 2}, Facing::Left);
    s.Box({m, 16}, {m + tw, 16 + td});
    // The inner rectangle is the table top inset 2 on each side, from y = 18 to td + 14.
    s.Rect({m + 2, 18}, {m + tw - 2, 14 + td});
    return s.Done();
}

writer::FigureSpec SquareTable4() {
    Sketch s("Square table, 4 chairs", 72, 72);
    s.Chair({36, 10}, Facing::Down).Chair({36, 62}, Facing::Up);
    s.Chair({10, 36}, Facing::Right).Chair({62, 36}, Facing::Left);
    // The 36-square table is centred at (36, 36), drawn after the four chairs around it.
    s.Box({18, 18}, {54, 54});
    return s.Done();
}

writer::FigureSpec DeskWithChair() {
    Sketch s("Desk and chair", 60, 52);
    // The chair is drawn first, and the 30-deep desk after it.
    s.Chair({30, 38}, Facing::Up);
    s.Box({0, 0}, {60, 30});
    s.Box({18, 3}, {42, 6}, kGrey);  // monitor
    s.Rect({20, 18}, {40, 24});      // keyboard
    s.Circle({46, 21}, 1.5);         // mouse
    return s.Done();
}

writer::FigureSpec Bookcase() {
    Sketch s("Bookcase", 36, 12);
    s.Box({0, 0}, {36, 12});
    s.Rect({1, 1}, {35, 11});
    // The book lines fall every 2.5 from 3 to 33, 13 of them inside the inner frame.
    for (double x = 3; x < 34; x += 2.5) s.Line({x, 2}, {x, 10});
    return s.Done();
}

writer::FigureSpec GrandPiano() {
    // The bench and the keyboard at the top, the case narrowing to its tail.
    const double top = 18;
    // The bench box takes y = 0 to 14, so the case starts at top = 18.
    Sketch s("Grand piano", 60, top + 70);
    s.Box({12, 0}, {44, 14});
    std::vector<In> body = {{0, top}, {58, top}, {58, top + 8}};
    // The curved side follows x = 58 - 26t² from y = top + 8 down to top + 44, ending at x = 32
    // when t = 1.
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 6.0;
        body.push_back({58 - 26 * t * t, top + 8 + 36 * t});
    }
    // The tail continues from (32, top + 44) along x = 32 - 10t + 6t², ending at x = 28 and y =
    // top + 68, before the last two points close the case along its bottom edge.
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 6.0;
        body.push_back({32 - 10 * t + 6 * t * t, top + 44 + 24 * t});
    }
    body.push_back({20, top + 70});
    body.push_back({0, top + 70});
    s.FillPoly(body);
    s.Box({2, top}, {56, top + 6});
    // The key lines fall every 2.5 from 4 to 54, 21 of them in the keyboard box.
    for (double x = 4; x < 56; x += 2.5) s.Line({x, top + 2}, {x, top + 6});
    s.Line({16, top + 36}, {50, top + 14}, 1, 2);
    return s.Done();
}

writer::FigureSpec OfficeChair() {
    Sketch s("Office chair", 26, 26);
    // A spoke runs from the hub to each point of the ring, with a black caster drawn at its end.
    for (const In& p : Ring({13, 13}, 12, 12, 5, 90)) {
        s.Line({13, 13}, p, 2);
        s.Circle(p, 1.2, kBlack);
    }
    s.Circle({13, 14}, 9, kWhite);
    // The backrest is an arc through (4, 9), (13, 3) and (22, 9), closed by the straight line at
    // 614.
    s.Arc({4, 9}, {13, 3}, {22, 9});
    s.Line({4, 9}, {22, 9});
    return s.Done();
}

writer::FigureSpec TvStand() {
    Sketch s("TV stand", 60, 20);
    s.Box({0, 0}, {60, 20});
    s.Box({8, 4}, {52, 7}, kBlack);
    s.Box({24, 7}, {36, 10}, kGrey);
    s.Line({0, 17}, {60, 17});
    return s.Done();
}

}  // namespace

// The figures are returned in this listed order, 24 of them; the 6-chair table has 2 chairs per
// side plus two end chairs, and the 8-chair table has 3 per side plus two.
std::vector<writer::FigureSpec> FurnitureFigures() {
    return {
        Bed("Twin bed", 39, 75, 1),
        Bed("Full bed", 54, 75, 2),
        Bed("Queen bed", 60, 80, 2),
        Bed("King bed", 76, 80, 2),
        Crib(),
        Nightstand(),
        Drawers("Dresser", 60, 20, 3),
        Drawers("Chest of drawers", 36, 18, 2),
        Sofa("Sofa", 84, 36, 3),
        Sofa("Loveseat", 60, 36, 2),
        Armchair(),
        Recliner(),
        Sectional(),
        CoffeeTable(),
        EndTable(),
        RoundTable4(),
        TableWithChairs("Dining table, 6 chairs", 72, 36, 2, true),
        SquareTable4(),
        TableWithChairs("Dining table, 8 chairs", 96, 42, 3, true),
        DeskWithChair(),
        Bookcase(),
        GrandPiano(),
        OfficeChair(),
        TvStand(),
    };
}

}  // namespace krvvu::figures
