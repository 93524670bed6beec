/*
 * Provides the lookup tables and out-of-line helpers behind ElementRec. Task codes map to display
 * names and to whether they are drawn or use the text overlay. The short-string accessors read and
 * write length-prefixed strings inside the 323 bytes, bounds-checked against the record size.
 * Stored pen and fill values decode through small palettes, and IsDegenerate judges by element
 * kind whether a built record has any extent.
 */
#include "plan/ElementRec.h"

#include <algorithm>

namespace krvvu {

namespace {

// Indexed directly by task code. The two empty entries are codes 23 and 25.
constexpr std::string_view kTaskNames[kTaskCount] = {
    "Line",
    "Dimension",
    "Ellipse",
    "Rectangle",
    "Scalable Patterns",
    "Text",
    "Door",
    "Arc",
    "Polygon",
    "Filled Polygon",
    "Wall",
    "Clone",
    "Hide",
    "Window",
    "Figure",
    "Sel Element",
    "Undefined",
    "Sel Group",
    "Move",
    "Resize",
    "Calculate Area",
    "Calc. Distance",
    "Magnify Area",
    "",
    "Quick Text",
    "",
    "Auto-Line",
    "Auto-Wall",
    "Auto-Dimensions",
    "Auto-Rectangles",
    "Contiguous Lines",
    "Contiguous Dimension",
    "Walled Area",
    "Stairs",
    "Image",
    "Bezier Curve",
    "Scalable Filled Poly",
    "New Move",
    "Dim Twixt Walls",
    "Metes - Bounds",
    "Auto Ellipse",
    "Auto Circle",
    "Pan",
    "Continuous Magnify",
    "Contiguous Walls",
    "Parallel Lines",
    "Double Rectangle",
};

// Entry 0 is never reached, since PenColour indexes only 1..15. A stored 0 passes through as
// colour 0.
constexpr ColourRef kPenPalette[16] = {
    0,        0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

constexpr ColourRef kFillPalette[14] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
};

}  // namespace

std::string_view TaskName(int task) {
    if (task < 0 || task >= kTaskCount) return {};
    return kTaskNames[task];
}

// Clone (11), Undefined (16) and codes 15 and 17..33 are not drawn.
bool TaskIsDrawn(int task) {
    return (task >= 0 && task <= 10) || task == 12 || task == 13 || task == 14 || task == 34 || task == 35 ||
           task == 36;
}

bool TaskUsesTextOverlay(int task) {
    return task == TaskText || task == TaskQuickText || task == TaskImage;
}

std::string ElementRec::ShortString(int offset, int capacity) const {
    return std::string(ShortStringView(offset, capacity));
}

std::string_view ElementRec::ShortStringView(int offset, int capacity) const {
    // The length byte plus capacity bytes must fit: the text at offset 102 with capacity 220 ends
    // at byte 322.
    if (offset < 0 || capacity < 0 || offset + capacity >= rec::kSize) return {};
    // A length byte larger than the capacity is cut, so the view never reaches the next field.
    const int n = std::min<int>(bytes[offset], capacity);
    return std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 1), size_t(n));
}

void ElementRec::SetShortString(int offset, int capacity, std::string_view s) {
    if (offset < 0 || capacity < 0 || offset + capacity >= rec::kSize) return;
    const size_t n = std::min(s.size(), size_t(capacity));
    bytes[offset] = uint8_t(n);
    // Bytes past the new length keep their old contents.
    if (n) std::memcpy(bytes.data() + offset + 1, s.data(), n);
}

int ElementRec::UsedPointCount() const {
    // Example: NumPts 40 gives 33, or 32 for a scalable filled polygon.
    const int limit = Task() == TaskScalableFilledPoly ? rec::PointCount - 1 : rec::PointCount;
    return std::min<int>(NumPts(), limit);
}

void ElementRec::SetFontStyle(bool bold, bool italic, bool underline, bool strikeout) {
    bytes[rec::FontBold] = bold;
    bytes[rec::FontItalic] = italic;
    bytes[rec::FontUnderline] = underline;
    bytes[rec::FontStrikeout] = strikeout;
}

ColourRef PenColour(int32_t stored) {
    // Out-of-range values, including 0 and negative ones, are read as the colour itself.
    if (stored >= 1 && stored <= 15) return kPenPalette[stored];
    return static_cast<ColourRef>(stored);
}

ColourRef FillPaletteColour(int32_t stored) {
    if (stored >= 0 && stored <= 13) return kFillPalette[stored];
    return static_cast<ColourRef>(stored);
}

bool IsDegenerate(const ElementRec& r) {
    // Texts and figures never count as degenerate. Polygons need at least three points, and the
    // remaining kinds need distinct ends.
    switch (r.Task()) {
    case TaskText:
    case TaskFigure:
        return false;
    case TaskArc:
        if (r.BegPt() == r.EndPt()) return true;
        if (r.Pt(1) == r.Pt(2) || r.Pt(0) == r.Pt(1)) return true;
        // An arc whose third point sits at the origin is also rejected.
        return r.Pt(2) == PlanPoint{0, 0};
    case TaskPolygon:
    case TaskFilledPolygon:
    case TaskBezier:
    case TaskScalableFilledPoly:
        return r.NumPts() <= 2;
    default:
        return r.BegPt() == r.EndPt();
    }
}

}  // namespace krvvu
