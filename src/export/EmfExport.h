// Export to an enhanced metafile (EMF): the plan drawn once with the normal
// repaint onto a recording canvas, at the view the DXF export uses, and the
// recording written as EMF records in device pixels of a 96 dpi reference
// device. Other programs (word processors, CAD importers, emf2svg) read the
// file; our own metafile player reads it back too.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "draw/canvas/RecordingCanvas.h"

namespace krvvu {

class Plan;
struct DrawContext;

// The whole recording as an EMF whose frame is `size` pixels at 96 dpi.
// Every record is written with the state it was drawn in: pens and brushes
// (made when the state changes, the one they replace deleted), text and
// background colours, the raster mode, the font of each text and the clip
// polygon as a clip region of the pixels it leaves drawable. A record whose
// clip leaves nothing of the picture drawable is left out. Font sizes given
// in points become pixels at 96 dpi, the resolution recordings measure
// texts at unless told otherwise.
QByteArray EmfOfRecording(const DisplayList& list, CanvasSize size);

// Draws the plan's visible layers, as the DXF export views them, and writes
// the EMF; the error line when the file cannot be written. A file written
// without some of the plan's strokes adds the line that says so to
// *warnings (see WarnOfCutShort).
std::optional<QString> ExportPlanToEmf(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings = nullptr);

}  // namespace krvvu
