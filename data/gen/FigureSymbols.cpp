// The symbol libraries: door and window tags, electrical symbols and site
// symbols. All are scaled libraries: they keep their size on the screen as
// the view is zoomed in and out (up to twice the reference zoom), with their
// texts at the fixed height for predrawn figures.
#include <string>

#include "FigureLibraries.h"
#include "FigureSketch.h"

namespace krvvu::figures {

namespace {

writer::FigureSpec DoorTag(int n) {
    const std::string text = std::to_string(n);
    Sketch s("Door tag " + text, 16, 16);
    s.Circle({8, 8}, 8, kWhite);
    // CentredLabel shifts left 2.5 inches per digit, so the two-digit tags 10 to 12 start 2.5
    // inches further left than single digits.
    s.CentredLabel({8, 8}, text);
    return s.Done();
}

writer::FigureSpec WindowTag(char letter) {
    const std::string text(1, letter);
    Sketch s(std::string("Window tag ") + letter, 18, 16);
    // A hexagon pointed at the left and right at mid-height, white-filled by default.
    s.FillPoly({{4.5, 0}, {13.5, 0}, {18, 8}, {13.5, 16}, {4.5, 16}, {0, 8}});
    s.CentredLabel({9, 8}, text);
    return s.Done();
}

// Electrical symbols, drawn about a 12-inch circle or box.

writer::FigureSpec Outlet(const char* name, int prongs, const char* note, bool box) {
    Sketch s(name, 30, 16);
    if (box)
        s.Box({3, 2}, {15, 14});
    else
        s.Circle({9, 8}, 6, kWhite);
    // Prong lines through the symbol, as many as the outlet has.
    const double gap = 2.5;
    // Prong lines are 2.5 inches apart and centred on y 8. Two prongs give y 6.75 and 9.25; three
    // give 5.5, 8 and 10.5. They run from x 0 to 18, past both sides of the 12-inch symbol.
    const double first = 8 - gap * (prongs - 1) / 2;
    for (int i = 0; i < prongs; ++i) s.Line({0, first + gap * i}, {18, first + gap * i});
    // An empty note adds no text; otherwise the note sits right of the symbol at size 7.
    if (note[0]) s.Label({19, 4}, note, 7);
    return s.Done();
}

writer::FigureSpec Switch(const char* name, const char* text) {
    Sketch s(name, 16, 16);
    // A thick diagonal stroke up from the bottom-left corner, with the letters to its upper right.
    s.Line({0, 16}, {6, 10}, 2);
    s.Label({6, 0}, text, 7);
    return s.Done();
}

writer::FigureSpec CeilingLight() {
    Sketch s("Ceiling light", 20, 20);
    s.Circle({10, 10}, 6, kWhite);
    // Four short ticks, one beyond each side of the circle.
    s.Line({10, 0}, {10, 4}).Line({10, 16}, {10, 20});
    s.Line({0, 10}, {4, 10}).Line({16, 10}, {20, 10});
    return s.Done();
}

writer::FigureSpec RecessedLight() {
    Sketch s("Recessed light", 14, 14);
    s.Circle({7, 7}, 7, kWhite);
    // A grey disc of half the radius marks the lamp.
    s.Circle({7, 7}, 3.5, kGrey);
    return s.Done();
}

writer::FigureSpec Sconce() {
    Sketch s("Wall sconce", 16, 10);
    s.FillPoly({{0, 0}, {16, 0}, {14, 5}, {8, 8}, {2, 5}});
    s.Line({2, 3}, {14, 3});
    s.Line({8, 8}, {8, 10});
    return s.Done();
}

writer::FigureSpec Fluorescent() {
    Sketch s("Fluorescent fixture", 48, 12);
    s.Box({0, 0}, {48, 12});
    s.Line({4, 4}, {44, 4}, 2).Line({4, 8}, {44, 8}, 2);
    return s.Done();
}

writer::FigureSpec Fan() {
    Sketch s("Ceiling fan and light", 24, 24);
    // Four blades 3 wide point to the diagonal corners, at 45, 135, 225 and 315 degrees. The white
    // hub drawn after them hides their inner ends, and the cross is drawn over the hub.
    for (const In& p : Ring({12, 12}, 12, 12, 4, 45)) s.Line({12, 12}, p, 3);
    s.Circle({12, 12}, 5, kWhite);
    s.Line({9, 9}, {15, 15}).Line({9, 15}, {15, 9});
    return s.Done();
}

// A circle or box with letters in it.
writer::FigureSpec Lettered(const char* name, const char* text, bool box) {
    Sketch s(name, 16, 16);
    if (box)
        s.Box({0, 0}, {16, 16});
    else
        s.Circle({8, 8}, 8, kWhite);
    s.CentredLabel({8, 8}, text);
    return s.Done();
}

writer::FigureSpec Telephone() {
    Sketch s("Telephone", 14, 12);
    // An outline triangle, white-filled by default; the data jack is the same triangle in solid
    // black.
    s.FillPoly({{0, 12}, {7, 0}, {14, 12}});
    return s.Done();
}

writer::FigureSpec DataJack() {
    Sketch s("Data jack", 14, 12);
    s.FillPoly({{0, 12}, {7, 0}, {14, 12}}, kBlack);
    return s.Done();
}

writer::FigureSpec ExhaustFan() {
    Sketch s("Exhaust fan", 16, 16);
    s.Box({0, 0}, {16, 16});
    s.Circle({8, 8}, 6);
    s.Line({2, 8}, {14, 8}).Line({8, 2}, {8, 14});
    return s.Done();
}

writer::FigureSpec Doorbell() {
    Sketch s("Doorbell", 12, 12);
    s.Box({0, 0}, {12, 12});
    // A solid black button in the middle of the box.
    s.Circle({6, 6}, 3, kBlack);
    return s.Done();
}

// Site symbols.

writer::FigureSpec NorthArrow(bool ring) {
    Sketch s(ring ? "North arrow in a circle" : "North arrow", 24, 36);
    if (ring) s.Circle({12, 20}, 12, kWhite);
    // The right half of the arrow is solid black and the left half an outline. The tip at y 8
    // meets the top of the ring, whose centre is at y 20 with radius 12.
    s.FillPoly({{12, 8}, {18, 30}, {12, 26}}, kBlack);
    s.Poly({{12, 8}, {12, 26}, {6, 30}});
    s.CentredLabel({12, 3.5}, "N");
    return s.Done();
}

// A circle split by a line, a number above it and a sheet below: the mark
// that sends the reader to a section, an elevation or a detail.
writer::FigureSpec Callout(const char* name, const char* number, bool pointer) {
    Sketch s(name, 32, 24);
    // The white circle, drawn after the pointer, hides the part of the triangle inside it and
    // leaves the point toward x 28 outside.
    if (pointer) s.FillPoly({{4, 4}, {28, 12}, {4, 20}}, kBlack);
    s.Circle({12, 12}, 10, kWhite);
    s.Line({2, 12}, {22, 12});
    // The number sits in the upper half and the sheet reference in the lower half, on either side
    // of the line at y 12.
    s.CentredLabel({12, 7.5}, number);
    s.CentredLabel({12, 16.5}, "A1");
    return s.Done();
}

writer::FigureSpec Revision() {
    Sketch s("Revision triangle", 20, 18);
    s.FillPoly({{10, 0}, {20, 18}, {0, 18}});
    // The number sits low in the triangle, where it is widest.
    s.CentredLabel({10, 12}, "1");
    return s.Done();
}

writer::FigureSpec SpotElevation() {
    Sketch s("Spot elevation", 40, 16);
    s.Line({0, 8}, {16, 8}).Line({8, 0}, {8, 16});
    // Crosshairs through a small ring, with the elevation value to the right.
    s.Circle({8, 8}, 4);
    s.Label({17, 1}, "100.0", 7);
    return s.Done();
}

writer::FigureSpec PropertyPin() {
    Sketch s("Property corner", 16, 16);
    s.Circle({8, 8}, 6, kWhite);
    s.Circle({8, 8}, 2, kBlack);
    s.Line({0, 8}, {16, 8}).Line({8, 0}, {8, 16});
    return s.Done();
}

writer::FigureSpec ScaleBar() {
    Sketch s("Scale bar", 96, 14);
    // Four 24-inch segments, alternately black and white, starting with black.
    for (int i = 0; i < 4; ++i) s.Box({24.0 * i, 0}, {24.0 * (i + 1), 5}, i % 2 == 0 ? kBlack : kWhite);
    s.Label({0, 6}, "0", 7).Label({44, 6}, "8", 7).Label({88, 6}, "16", 7);
    return s.Done();
}

}  // namespace

std::vector<writer::FigureSpec> SiteSymbolFigures() {
    return {
        NorthArrow(false),
        NorthArrow(true),
        Callout("Section mark", "1", true),
        Callout("Elevation mark", "2", true),
        Callout("Detail callout", "3", false),
        Revision(),
        SpotElevation(),
        PropertyPin(),
        ScaleBar(),
        Lettered("Grid bubble", "A", false),
    };
}

std::vector<writer::FigureSpec> DoorWindowTagFigures() {
    std::vector<writer::FigureSpec> out;
    // Twelve door tags numbered 1 to 12, then twelve window tags A to L, in that order.
    for (int n = 1; n <= 12; ++n) out.push_back(DoorTag(n));
    for (char c = 'A'; c <= 'L'; ++c) out.push_back(WindowTag(c));
    return out;
}

std::vector<writer::FigureSpec> ElectricalFigures() {
    return {
        Outlet("Duplex outlet", 2, "", false),
        Outlet("Ground fault outlet", 2, "GFI", false),
        Outlet("240 volt outlet", 3, "", false),
        Outlet("Weatherproof outlet", 2, "WP", false),
        Outlet("Floor outlet", 2, "", true),
        Outlet("Switched outlet", 2, "S", false),
        Switch("Switch", "S"),
        Switch("Three-way switch", "S3"),
        Switch("Dimmer switch", "SD"),
        CeilingLight(),
        RecessedLight(),
        Sconce(),
        Fluorescent(),
        Fan(),
        Lettered("Smoke detector", "SD", false),
        Lettered("Carbon monoxide detector", "CO", false),
        Lettered("Thermostat", "T", true),
        Telephone(),
        DataJack(),
        Lettered("Cable television", "TV", false),
        ExhaustFan(),
        Lettered("Junction box", "J", false),
        Doorbell(),
        Lettered("Chime", "CH", true),
    };
}

}  // namespace krvvu::figures
