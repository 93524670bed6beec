// The tips of the day: short, true notes about what the viewer can do, one
// picture each.
#include "TipPictures.h"

namespace krvvu::sample {

// Returns a list built once on first use and kept for the whole run. Each position is a tip's
// identity: tip i is drawn with the number i+1 and saved as TIP<i>.bmp, so inserting, removing or
// reordering entries changes which file holds which text. The header promises 27 entries, which is
// how many are listed here.
const QStringList& TipTexts() {
    static const QStringList tips = {
        QStringLiteral("Press Ctrl+S to fit the whole plan into the window, whatever the zoom was."),
        QStringLiteral("F5 switches the cross-hairs on and off. They follow the mouse across the plan and the "
                       "rulers."),
        QStringLiteral("Press Ctrl+D, then click two points on the plan: the viewer draws a dimension line with "
                       "its length. Your plan file is never changed."),
        QStringLiteral("The Tools menu removes the last dimension you drew, or all of them at once."),
        QStringLiteral("F9 shows every distance in the other measuring system, metric or feet and inches, "
                       "without touching the plan."),
        QStringLiteral("Click the USA Mode or Metric Mode text in the status panel to switch the plan's "
                       "measuring mode."),
        QStringLiteral("Ctrl+Q shows or hides the zoom bar with its zoom step buttons."),
        QStringLiteral("Right-click either ruler to move the rulers' zero a little way into the window, and "
                       "again to put it back at the edge."),
        QStringLiteral("Ctrl+U moves the plan to the upper left corner of the window."),
        QStringLiteral("F12 opens the Layers dialog: show, hide or rename the layers of the plan."),
        QStringLiteral("The View menu hides all texts, all dimensions or all pictures, to see the walls alone."),
        QStringLiteral("Options, Black and White shows the plan as it will look on a black and white printer."),
        QStringLiteral("Edit, Copy Plan to Clipboard as Bitmap puts what you see into any other program "
                       "with Paste."),
        QStringLiteral("File, Export, Export to DXF File writes the plan for other CAD programs, on one layer "
                       "or one layer per plan layer."),
        QStringLiteral("Export the plan as a BMP, GIF or JPG picture of the size you choose, from File, Export."),
        QStringLiteral("The File menu's Recent Files list keeps the last ten plans you opened."),
        QStringLiteral("Several plans can be open at once. The Window menu switches between them."),
        QStringLiteral("Hold Shift while the viewer starts to begin with an empty window."),
        QStringLiteral("Drag a plan file from the file manager and drop it on the window to open it."),
        QStringLiteral("The mouse wheel scrolls the plan; the arrow and page keys scroll it too."),
        QStringLiteral("Plans of the older DOS program open too: the viewer converts them as it reads them."),
        QStringLiteral("krvvu render PLAN -o plan.png draws a plan into a picture without opening a window."),
        QStringLiteral("krvvu export PLAN -o plan.pdf writes the plan as a PDF; .svg, .dxf and .emf work the "
                       "same way."),
        QStringLiteral("Print to an exact scale such as 1:50 or 1/4 inch to the foot, or fill the paper, from "
                       "the print setup."),
        QStringLiteral("The Text menu puts every text scaling setting back to its default in one step."),
        QStringLiteral("Help, Questions and Answers has short answers to the questions readers ask most."),
        QStringLiteral("Options, Show Tips on Startup decides whether this window greets you when the "
                       "viewer starts."),
    };
    // Every call returns the same list, so callers can keep the reference. Its size sets how many
    // tip pictures MakeTipPictures writes, and texts too long for the 12-pixel word-wrapped area
    // are cut off at the picture's edge.
    return tips;
}

}  // namespace krvvu::sample
