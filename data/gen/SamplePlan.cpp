/*
 * Builds the element list of the bundled startup plan in plan units of 32 to the inch. The house
 * outline is a 36 by 28 foot rectangle. Its corner is set 4 feet in from the origin, which leaves
 * room for dimensions and notes on the left and top. Each element comes from a writer factory and
 * carries a layer name: "Site", "Walls", "Openings", "Notes" or "Furniture". Library figures are
 * found by name through PlaceFigure in ShippedLibraries, so their indexes follow the libraries. A
 * missing figure name throws, which stops the build.
 */
#include "SamplePlan.h"

#include <stdexcept>

#include "FigureLibraries.h"
#include "plan/PlanWriter.h"

namespace krvvu::sample {

namespace w = krvvu::writer;

namespace {
constexpr int32_t kInch = 32;  // plan units per inch in USA mode
// 384 plan units to the foot.
constexpr int32_t kFoot = 12 * kInch;
// With the corner 4 feet in, the dimensions 2 feet outside the outline and the side note 3 feet
// outside still have positive coordinates.
constexpr int32_t X0 = 4 * kFoot, Y0 = 4 * kFoot;
// X1 is 1536 + 13824 = 15360 and Y1 is 1536 + 10752 = 12288.
constexpr int32_t X1 = X0 + 36 * kFoot, Y1 = Y0 + 28 * kFoot;
// XMid (9216) sets off a 20-foot living room on the left. YMid (6912) splits the right side
// halfway down.
constexpr int32_t XMid = X0 + 20 * kFoot, YMid = Y0 + 14 * kFoot;
// XBath is 12288, which leaves an 8-foot bath between it and X1.
constexpr int32_t XBath = XMid + 8 * kFoot;
constexpr int32_t kNavy = 4, kGray = 7, kMaroon = 1, kGreen = 2;

PlanPoint P(int32_t x, int32_t y) { return {x, y}; }

// A Figure element placing the named figure of a shipped library, looked up
// by name so that the plan follows the libraries when they change.
ElementRec PlaceFigure(const std::vector<figures::LibrarySpec>& libraries, const char* library, const char* figure,
                        PlanPoint at, int32_t rotation, std::string_view layer) {
    // The library is matched by file name and the figure by name. The first match wins, and its
    // position in the library's list becomes the figure index written into the element.
    for (const auto& lib : libraries) {
        if (lib.fileName != QLatin1String(library)) continue;
        for (size_t i = 0; i < lib.figures.size(); ++i)
            if (lib.figures[i].name == figure) return w::Figure(at, lib.number, int32_t(i), 100, 100, rotation, layer);
    }
    // A figure that was renamed or removed stops the build here instead of placing the wrong
    // symbol.
    throw std::logic_error(std::string("the sample plan names a missing figure: ") + figure);
}
}  // namespace

ElementRec StartupPlanHeader() { return w::Header(); }

std::vector<ElementRec> StartupPlanElements(const std::string& picturePath) {
    std::vector<ElementRec> e;
    const char* walls = "Walls";
    const char* openings = "Openings";
    const char* notes = "Notes";
    const char* site = "Site";

    // Site: a patio of bricks, a curved path, a hedge line partly masked.
    e.push_back(w::ScalablePattern(P(X0 + 4 * kFoot, Y1 + kFoot), P(X0 + 16 * kFoot, Y1 + 7 * kFoot), 1, 8, 4, kGray,
                                   kMaroon, site));
    // The path starts on the patio's bottom edge (Y1 + 7 feet) and curves away to the right.
    e.push_back(w::Bezier(P(X0 + 10 * kFoot, Y1 + 7 * kFoot), P(X0 + 12 * kFoot, Y1 + 12 * kFoot),
                          P(X0 + 22 * kFoot, Y1 + 6 * kFoot), P(X0 + 26 * kFoot, Y1 + 12 * kFoot), site));
    e.push_back(w::Line(P(X0 - 2 * kFoot, Y1 + 14 * kFoot), P(X1 + 2 * kFoot, Y1 + 14 * kFoot), kGreen, 2, 0, site));
    // The mask spans x 24 to 28 feet and y 13 to 15 feet past Y1. That covers 4 feet of the hedge
    // line at Y1 + 14 feet.
    e.push_back(w::Mask(P(X0 + 24 * kFoot, Y1 + 13 * kFoot), P(X0 + 28 * kFoot, Y1 + 15 * kFoot), site));
    e.push_back(w::Polygon({P(X1 + 2 * kFoot, Y0), P(X1 + 6 * kFoot, Y0 + 2 * kFoot), P(X1 + 4 * kFoot, Y0 + 6 * kFoot),
                            P(X1 + kFoot, Y0 + 4 * kFoot)},
                           kGreen, site));

    // Exterior walls in four styles, interior walls in four more.
    e.push_back(w::Wall(P(X0, Y0), P(X1, Y0), 6, 1, kGray, kInch, -1, walls));
    // The outside walls chain around the outline, each starting where the previous one ends, so
    // the rectangle closes.
    e.push_back(w::Wall(P(X1, Y0), P(X1, Y1), 6, 2, kGray, kInch, -1, walls));
    e.push_back(w::Wall(P(X1, Y1), P(X0, Y1), 6, 3, kGray, kInch, -1, walls));
    e.push_back(w::Wall(P(X0, Y1), P(X0, Y0), 6, 4, kGray, kInch, -1, walls));
    e.push_back(w::Wall(P(XMid, Y0), P(XMid, Y1), 4, 6, kGray, kInch, 1, walls));
    e.push_back(w::Wall(P(XMid, YMid), P(X1, YMid), 4, 5, kGray, kInch, 1, walls));
    e.push_back(w::Wall(P(XBath, YMid), P(XBath, Y1), 4, 7, kGray, kInch, 1, walls));
    // A short wall runs 8 feet in from the left outside wall, 16 feet down.
    e.push_back(w::Wall(P(X0, Y0 + 16 * kFoot), P(X0 + 8 * kFoot, Y0 + 16 * kFoot), 4, 8, kGray, kInch, 1, walls));

    // Doors: the front door, the bedroom, the bath.
    e.push_back(w::Door(P(X0 + 8 * kFoot, Y1), P(X0 + 11 * kFoot, Y1), P(X0 + 8 * kFoot, Y1 - 3 * kFoot), kNavy,
                        openings));
    // The bedroom door opens 2 feet 6 inches along the middle wall. The front door is 3 feet and
    // the bath door 2 feet 4 inches.
    e.push_back(w::Door(P(XMid, Y0 + 4 * kFoot), P(XMid, Y0 + 6 * kFoot + 6 * kInch),
                        P(XMid + 3 * kFoot, Y0 + 4 * kFoot), kNavy, openings));
    e.push_back(w::Door(P(XBath + 2 * kFoot, YMid), P(XBath + 4 * kFoot + 4 * kInch, YMid),
                        P(XBath + 2 * kFoot, YMid + 2 * kFoot), kNavy, openings));

    // Windows in the exterior walls.
    e.push_back(w::Window(P(X0 + 5 * kFoot, Y0 + 3 * kInch), P(X0 + 11 * kFoot, Y0 + 3 * kInch), 3 * kInch, 0, openings));
    // Every window sits 3 inches inside its outside wall line, on the outline's inner side.
    e.push_back(w::Window(P(XMid + 5 * kFoot, Y0 + 3 * kInch), P(XMid + 10 * kFoot, Y0 + 3 * kInch), 3 * kInch, 0,
                          openings));
    e.push_back(w::Window(P(X0 + 3 * kInch, Y0 + 20 * kFoot), P(X0 + 3 * kInch, Y0 + 24 * kFoot), 3 * kInch, 0, openings));
    e.push_back(w::Window(P(X1 - 3 * kInch, YMid + 4 * kFoot), P(X1 - 3 * kInch, YMid + 7 * kFoot), 3 * kInch, 0,
                          openings));

    // Furnishings drawn with the basic shapes.
    e.push_back(w::FilledPolygon({P(X1 - 10 * kFoot, Y0 + 6 * kInch), P(X1 - 6 * kInch, Y0 + 6 * kInch),
                                  P(X1 - 6 * kInch, Y0 + 8 * kFoot), P(X1 - 2 * kFoot - 6 * kInch, Y0 + 8 * kFoot),
                                  P(X1 - 2 * kFoot - 6 * kInch, Y0 + 2 * kFoot + 6 * kInch),
                                  P(X1 - 10 * kFoot, Y0 + 2 * kFoot + 6 * kInch)},
                                 2 + 7, 0, 0, walls));
    e.push_back(w::Ellipse(P(X0 + 10 * kFoot, Y0 + 8 * kFoot), 2 * kFoot, 2 * kFoot, 0, 15 + 4, 0, notes));
    e.push_back(w::Ellipse(P(XMid + 14 * kFoot, YMid - 5 * kFoot), 3 * kFoot, 2 * kFoot, 30, 41 + 2, 0, notes));
    e.push_back(w::Rectangle(P(X0 + 2 * kFoot, Y0 + 19 * kFoot), P(X0 + 7 * kFoot, Y0 + 26 * kFoot), kNavy, notes));
    e.push_back(w::FilledPolygon({P(XBath + kFoot, Y1 - 6 * kFoot), P(XBath + 6 * kFoot, Y1 - 6 * kFoot),
                                  P(XBath + 6 * kFoot, Y1 - 6 * kInch), P(XBath + kFoot, Y1 - 6 * kInch)},
                                 92 + 7, 0, 9, notes));
    // The arc starts and ends 6 inches above Y1 and peaks 2 feet higher, spanning 4 feet.
    e.push_back(w::Arc(P(XMid + 2 * kFoot, Y1 - 6 * kInch), P(XMid + 4 * kFoot, Y1 - 2 * kFoot - 6 * kInch),
                       P(XMid + 6 * kFoot, Y1 - 6 * kInch), notes));

    // Furnishings placed from the shipped figure libraries: plain, turned, and
    // one from a library whose symbols keep their size on the screen.
    const char* furnishings = "Furniture";
    // The libraries are built once and shared by every figure placement below.
    const auto libraries = figures::ShippedLibraries();
    auto figure = [&](const char* library, const char* name, PlanPoint at, int32_t rotation) {
        e.push_back(PlaceFigure(libraries, library, name, at, rotation, furnishings));
    };
    // The sofa is turned 90 to sit along the living room's right side.
    figure("Furniture", "Sofa", P(X0 + 17 * kFoot, Y0 + 14 * kFoot), 90);
    figure("Furniture", "Twin bed", P(XMid + 4 * kFoot, YMid + 8 * kFoot), 0);
    figure("Bathroom", "Toilet", P(X1 - 2 * kFoot, YMid + 2 * kFoot), 0);
    figure("Bathroom", "Pedestal sink", P(X1 - 6 * kInch - kFoot, YMid + 6 * kFoot), 270);
    figure("Kitchen", "Range, 30 in.", P(X1 - 6 * kFoot, Y0 + kFoot + 6 * kInch), 0);
    figure("Kitchen", "Refrigerator", P(XMid + 2 * kFoot, Y0 + 2 * kFoot), 0);
    figure("Plants", "Shade tree, 16 ft", P(X1 + 10 * kFoot, Y1 + 6 * kFoot), 0);
    figure("Plants", "Shrub, 4 ft", P(X0 - 3 * kFoot, Y1 + 4 * kFoot), 0);
    figure("Vehicles", "Car", P(X1 + 10 * kFoot, Y0 + 12 * kFoot), 0);
    figure("DoorWindowTags", "Door tag 1", P(X0 + 9 * kFoot + 6 * kInch, Y1 + 2 * kFoot), 0);

    // A picture of a tree from the picture folder, beside the patio.
    if (!picturePath.empty())
        e.push_back(w::Image(P(X0 + 18 * kFoot, Y1 + kFoot), P(X0 + 24 * kFoot, Y1 + 5 * kFoot + 6 * kInch),
                             picturePath, 0, site));

    // Dimensions: measured, and one with a label of its own.
    e.push_back(w::Dimension(P(X0, Y0 - 2 * kFoot), P(X1, Y0 - 2 * kFoot), {}, 0, notes));
    e.push_back(w::Dimension(P(X0 - 2 * kFoot, Y0), P(X0 - 2 * kFoot, Y1), {}, 1, notes));
    // This dimension measures XMid to X1 (16 feet) but shows its own label instead of the measured
    // length.
    e.push_back(w::Dimension(P(XMid, Y1 + 2 * kFoot), P(X1, Y1 + 2 * kFoot), "16 ft bedroom", 2, notes));

    // Room names and the title block.
    e.push_back(w::Text(P(X0 + 7 * kFoot, Y0 + 12 * kFoot), "LIVING ROOM", 12, 0, kNavy, "Arial", notes));
    e.push_back(w::Text(P(XMid + 10 * kFoot, Y0 + 10 * kFoot), "KITCHEN", 12, 0, kNavy, "Arial", notes));
    e.push_back(w::Text(P(XMid + 2 * kFoot, YMid + 5 * kFoot), "BEDROOM", 12, 0, kNavy, "Arial", notes));
    e.push_back(w::Text(P(XBath + 2 * kFoot, YMid + 4 * kFoot), "BATH", 10, 0, kNavy, "Arial", notes));
    // Placed 3 feet left of the outline, halfway down its 28-foot side, which is the length it
    // names.
    e.push_back(w::Text(P(X0 - 3 * kFoot, Y0 + 18 * kFoot), "28 ft", 10, 900, 0, "Times New Roman", notes));
    ElementRec title = w::Text(P(X0, Y1 + 16 * kFoot), "Sample House", 18, 0, kMaroon, "Times New Roman", notes);
    title.SetFontStyle(true, false, true, false);
    e.push_back(title);
    e.push_back(w::Text(P(X0, Y1 + 18 * kFoot), "Drawn CURRENTDATE", 10, 0, 0, "Arial", notes));
    e.push_back(w::Text(P(X0, Y1 + 19 * kFoot + 6 * kInch), "FILENAME", 8, 0, kGray, "Courier New", notes));
    return e;
}

}  // namespace krvvu::sample
