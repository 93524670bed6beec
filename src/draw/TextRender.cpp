#include "draw/TextRender.h"

namespace krvvu {

// Until the text renderer lands: the stored face and style at the stored height.
void SetUpTextFont(Canvas& c, const TElementRec& e, bool) {
    CanvasFont f = c.Font();
    f.face = e.FontName();
    f.height = e.FillColor();
    c.SetFont(f);
}

}  // namespace krvvu
