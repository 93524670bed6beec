// The window's export commands: the save dialog, the picture size form and
// the message, around the export routines of the export module.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "draw/render/Extent.h"
#include "plan/FileUtil.h"
#include "plan/Plan.h"
#include "viewer/BitmapSizeForm.h"
#include "viewer/MainForm.h"

namespace krvvu {

std::optional<QString> MainForm::ChooseSaveFile(const QString& title, const QString& proposed, const QString& filter) {
    const QString folder = settings_.saveFile;
    if (options_.chooseSaveFile) return options_.chooseSaveFile(title, folder, proposed, filter);
    // The export asks no overwrite question of its own: the dialog's is the one.
    const QString path = QFileDialog::getSaveFileName(this, title, QDir(folder).filePath(proposed), filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

void MainForm::ExportPictureCommand(PictureFormat format) {
    Plan* plan = OpenPlan();
    if (!plan) return;
    const QString e = PictureExtension(format);
    // A plan read from a file proposes its name; an unnamed one the
    // extension alone.
    const QString named = QFileInfo(plan->fileName).isAbsolute() ? FileNameOf(plan->fileName) : QString();
    const QString proposed = ChangeFileExt(named, QStringLiteral(".") + e);
    const std::optional<QString> chosen =
        ChooseSaveFile(QString(), proposed, QStringLiteral("Bitmap Files (*.") + e + QStringLiteral(");;All files (*.*)"));
    if (!chosen) return;

    const ExtentBox extent = ComputePlanExtent(Drawing(), *plan);
    const QString topLine = QStringLiteral("Select the size of the ") + e + QStringLiteral(" file");
    const std::optional<QSize> size = options_.askBitmapSize ? options_.askBitmapSize(topLine, PlanAspect(extent))
                                                             : BitmapSizeForm::Ask(topLine, PlanAspect(extent), this);
    if (!size) return;

    std::vector<int32_t> steps;
    for (int s = 0; s < kZoomSteps; ++s) steps.push_back(nav_->Table().Zoom(s));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString file = PictureFileName(format, *chosen);
    const std::optional<QString> error =
        ExportPlanPicture(Drawing(), *plan, steps, format, file, size->width(), size->height());
    QApplication::restoreOverrideCursor();
    // The plan stays at the upper left; the view shows it there.
    nav_->RecomputeScrollRanges();
    Repaint();
    if (error)
        ShowError(*error);
    else
        prompter_->Show(QStringLiteral("Plan saved to: ") + file);
}

}  // namespace krvvu
