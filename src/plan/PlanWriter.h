// Writing plan files and building element records. The viewer never saves a
// plan: this is for tests, fuzz seeds, benchmarks and the tools that make the
// shipped sample plans.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::writer {

// The header record with the current signature and a saved view.
ElementRec Header(int32_t zoom = 0, PlanPoint origin = {}, bool restore = false);

// Record defaults of elements the system creates: mode 4 (copy pen), layer id 1,
// Kind 1 (0 for text), no fill.
ElementRec Base(uint8_t task, PlanPoint beg, PlanPoint end, std::string_view layer = "Base Layer");

ElementRec Line(PlanPoint a, PlanPoint b, int32_t colour = 0, int32_t width = 1, uint8_t style = 0,
                 std::string_view layer = "Base Layer");
// A wall whose first face runs from a to b; the other face lies at the given
// thickness on the side of `side` (+1 or -1, left or right of a->b on screen).
ElementRec Wall(PlanPoint a, PlanPoint b, int32_t inches, int32_t style, int32_t colour = 0, int32_t referenceZoom = 32,
                 int side = 1, std::string_view layer = "Base Layer");
ElementRec Door(PlanPoint hinge, PlanPoint otherEnd, PlanPoint swingSide, int32_t colour = 0,
                 std::string_view layer = "Base Layer");
// A window along a->b, `depth` plan units deep on each side of the line.
ElementRec Window(PlanPoint a, PlanPoint b, int32_t depth, int32_t outline = 0, std::string_view layer = "Base Layer");
ElementRec Dimension(PlanPoint a, PlanPoint b, std::string_view label = {}, int32_t endStyle = 0,
                      std::string_view layer = "Base Layer");
ElementRec Text(PlanPoint at, std::string_view text, int32_t size = 10, int32_t deg = 0, int32_t colour = 0,
                 std::string_view font = "Arial", std::string_view layer = "Base Layer");
// Text with its height marker already present (as a plan saved by the drawing program has).
ElementRec MeasuredText(PlanPoint at, std::string_view text, int32_t size, int32_t heightPixels,
                         std::string_view layer = "Base Layer");
ElementRec Rectangle(PlanPoint a, PlanPoint b, int32_t colour = 0, std::string_view layer = "Base Layer");
ElementRec Polygon(const std::vector<PlanPoint>& points, int32_t colour = 0, std::string_view layer = "Base Layer");
ElementRec FilledPolygon(const std::vector<PlanPoint>& points, int32_t fillIndex, int32_t fillColour = 0,
                          int32_t colour = 0, std::string_view layer = "Base Layer");
ElementRec Ellipse(PlanPoint centre, int32_t rx, int32_t ry, int32_t rotation = 0, int32_t fillIndex = -1,
                    int32_t fillColour = 0, std::string_view layer = "Base Layer");
// A circular arc from `start` to `end` through `mid` (absolute points).
ElementRec Arc(PlanPoint start, PlanPoint mid, PlanPoint end, std::string_view layer = "Base Layer");
ElementRec Bezier(PlanPoint start, PlanPoint c1, PlanPoint c2, PlanPoint end, std::string_view layer = "Base Layer");
ElementRec ScalablePattern(PlanPoint a, PlanPoint b, int32_t pattern, int32_t size1 = 16, int32_t size2 = 2,
                            int32_t outline = 0, int32_t colour = 0, std::string_view layer = "Base Layer");
ElementRec Mask(PlanPoint a, PlanPoint b, std::string_view layer = "Base Layer");
// A scalable filled polygon (kind 36) over the absolute points, filled with
// scaled pattern 43 of sizes 16 and 2.
ElementRec ScalableFilledPoly(const std::vector<PlanPoint>& points, std::string_view layer = "Base Layer");
ElementRec Figure(PlanPoint at, int32_t library, int32_t figure, int32_t scaleX = 100, int32_t scaleY = 100,
                   int32_t rotation = 0, std::string_view layer = "Base Layer");
ElementRec Image(PlanPoint a, PlanPoint b, std::string_view path, int32_t rotation = 0,
                  std::string_view layer = "Base Layer");

// One figure of a figure library: its name, its size in plan units and its
// elements as offsets from its top-left corner.
struct FigureSpec {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ElementRec> elements;
};
// The header record of a figure (Task 16): name in txt, size in EndPt, and
// for the first figure the layer every element of the library takes.
ElementRec FigureHeader(std::string_view name, int32_t width, int32_t height, std::string_view layer);
// The records of a figure library file: the library header (number in
// BegPt.x, title in txt), then each figure's header and elements. A figure
// without elements cannot be told from the next one's header in this format.
std::vector<ElementRec> FigureLibraryRecords(int32_t number, std::string_view title, std::string_view layer,
                                              const std::vector<FigureSpec>& figures);
QByteArray FigureLibraryBytes(int32_t number, std::string_view title, std::string_view layer,
                              const std::vector<FigureSpec>& figures);
// Records written one after another, with no header record.
QByteArray RecordBytes(const std::vector<ElementRec>& records);

// The bytes of a current-format plan file.
QByteArray PlanBytes(const ElementRec& header, const std::vector<ElementRec>& elements);
// The bytes of an older-format (196-byte record) plan; the header carries the
// older signature. Only what the older format can hold is kept.
QByteArray OlderPlanBytes(const std::vector<ElementRec>& elements);
std::vector<uint8_t> OlderRecord(const ElementRec& r);

bool WriteFile(const QString& path, const QByteArray& bytes);
bool WritePlan(const QString& path, const ElementRec& header, const std::vector<ElementRec>& elements);
// A zip archive holding the given files (name, bytes), deflated, in this order.
bool WriteZip(const QString& zipPath, const std::vector<std::pair<QString, QByteArray>>& entries);

}  // namespace krvvu::writer
