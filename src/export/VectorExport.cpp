/*
 * Writes the plan to SVG or PDF. Each export records the plan once with RecordPlanAsShown and
 * replays the recording through a paint-device canvas onto Qt's generator, which writes into an
 * in-memory buffer. Save then writes the bytes through QSaveFile, so the target file is replaced
 * only after a full write. Both exports return an error line, or nullopt when the file is written.
 * The cut-short warning is added only after a successful write.
 */
#include "export/VectorExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "draw/canvas/PaintDeviceCanvas.h"
#include "export/PlanRecording.h"

namespace krvvu {

namespace {

// The resolution recordings measure texts and pen widths at.
constexpr int kRecordingDpi = 96;

// Writes the file and, once it is written, warns of what its recording left out.
std::optional<QString> Save(const QString& path, const QByteArray& bytes, const PlanRecording& recording,
                            QStringList* warnings) {
    // QSaveFile writes to a temporary file, and commit moves it into place; on any failure here an
    // existing file at the path stays as it was.
    QSaveFile file(path);
    // A short write counts as a failure, as does a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    WarnOfCutShort(recording.elementsCutShort, warnings);
    return std::nullopt;
}

// Replays the recording onto the device; false when the device would not paint.
bool Replay(const PlanRecording& recording, QPaintDevice& device) {
    PaintDeviceCanvas canvas(device);
    // A device that cannot start painting gives false before anything is replayed.
    if (!canvas.IsActive()) return false;
    recording.list.Replay(canvas);
    // The canvas's painting ends before the device's output is used.
    canvas.End();
    return true;
}

}  // namespace

std::optional<QString> ExportPlanToSvg(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings) {
    const PlanRecording recording = RecordPlanAsShown(ctx, plan);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // The size and the view box both equal the recording's size in pixels at 96 dpi, so one
        // recording pixel is one user unit.
        svg.setResolution(kRecordingDpi);
        svg.setSize(QSize(recording.size.cx, recording.size.cy));
        svg.setViewBox(QRect(0, 0, recording.size.cx, recording.size.cy));
        svg.setTitle(QFileInfo(path).completeBaseName());
        svg.setDescription(QStringLiteral("Exported by krvvu"));
        // On failure nothing is written to the path.
        if (!Replay(recording, svg)) return QStringLiteral("cannot write %1: the SVG could not be drawn").arg(path);
    }
    return Save(path, bytes, recording, warnings);
}

std::optional<QString> ExportPlanToPdf(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings) {
    const PlanRecording recording = RecordPlanAsShown(ctx, plan);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kRecordingDpi);
        pdf.setCreator(QStringLiteral("krvvu"));
        pdf.setTitle(QFileInfo(path).completeBaseName());
        // A recording of 960 by 480 pixels gives a page of 10 by 5 inches.
        const QSizeF inches(double(recording.size.cx) / kRecordingDpi, double(recording.size.cy) / kRecordingDpi);
        // ExactMatch keeps the custom size instead of moving it to a standard paper size, and zero
        // margins make the page the drawing itself.
        pdf.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        if (!Replay(recording, pdf)) return QStringLiteral("cannot write %1: the PDF could not be drawn").arg(path);
    }
    return Save(path, bytes, recording, warnings);
}

}  // namespace krvvu
