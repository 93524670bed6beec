// The window's export commands: the save dialog, the picture size form and
// the message, around the export routines of the export module.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "draw/render/Extent.h"
#include "export/EmfExport.h"
#include "plan/FileUtil.h"
#include "plan/Plan.h"
#include "viewer/BitmapSizeForm.h"
#include "viewer/MainForm.h"

namespace krvvu {

// Returns the chosen path, or nothing when the dialog is cancelled and gives back an empty path.
// When the options supply a chooseSaveFile hook, that hook replaces the dialog and gets the folder
// and the proposed name separately. With ownQuestion set, the dialog does not confirm an
// overwrite, because the caller asks its own question.
std::optional<QString> MainForm::ChooseSaveFile(const QString& title, const QString& proposed, const QString& filter,
                                                bool ownQuestion) {
    const QString folder = settings_.saveFile;
    if (options_.chooseSaveFile) return options_.chooseSaveFile(title, folder, proposed, filter);
    // The dialog opens at the proposed name inside the folder last stored in settings_.saveFile.
    const QString path = QFileDialog::getSaveFileName(this, title, QDir(folder).filePath(proposed), filter, nullptr,
                                                      ownQuestion ? QFileDialog::DontConfirmOverwrite
                                                                  : QFileDialog::Options());
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> MainForm::AskExportFile(const Plan& plan, const QString& e) {
    // Only a plan whose fileName is an absolute path lends its name to the proposal; otherwise
    // named stays empty.
    const QString named = QFileInfo(plan.fileName).isAbsolute() ? FileNameOf(plan.fileName) : QString();
    const QString proposed = named.isEmpty() ? QStringLiteral(".pln") : ChangeFileExt(named, QStringLiteral(".") + e);
    const QString upper = e.toUpper();
    // For e "dxf", the title is "Save As DXF File" and the filter is "DXF Files (*.DXF *.dxf);;All
    // files (*.*)". Passing true leaves the overwrite question to the check below.
    const std::optional<QString> file =
        ChooseSaveFile(QStringLiteral("Save As ") + upper + QStringLiteral(" File"), proposed,
                       upper + QStringLiteral(" Files (*.") + upper + QStringLiteral(" *.") + e +
                           QStringLiteral(");;All files (*.*)"),
                       true);
    if (!file) return std::nullopt;
    // The overwrite question is asked here because the dialog was told not to ask it; any answer
    // but Yes cancels the export.
    if (QFileInfo::exists(*file)) {
        const QString question = *file + QStringLiteral(" already exists.") + QStringLiteral("\r\n\r\n") +
                                 QStringLiteral("Overwrite ") + FileNameOf(*file) + QStringLiteral("?") +
                                 QStringLiteral("\r\n");
        if (prompter_->Ask(MsgKind::Warning, question, BtnYes | BtnNo) != BtnYes) return std::nullopt;
    }
    return file;
}

// An error is shown on its own, and any warnings are then dropped. On success, all warnings appear
// in one warning box, one per line, before the message that names the file.
void MainForm::ReportExport(const std::optional<QString>& error, const QStringList& warnings, const QString& file) {
    if (error) {
        ShowError(*error);
        return;
    }
    // The file is written: what it leaves out first, then where it is.
    if (!warnings.isEmpty()) prompter_->Ask(MsgKind::Warning, warnings.join(QLatin1String(kCrLf)), BtnOk);
    prompter_->Show(QStringLiteral("Plan saved to: ") + file);
}

// Nothing happens without an open plan or a chosen file. The wait cursor covers only the export
// call and is restored before any message box appears.
void MainForm::ExportEmfCommand() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    const std::optional<QString> file = AskExportFile(*plan, QStringLiteral("emf"));
    if (!file) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList warnings;
    const std::optional<QString> error = ExportPlanToEmf(Drawing(), *plan, *file, &warnings);
    QApplication::restoreOverrideCursor();
    ReportExport(error, warnings, *file);
}

void MainForm::ExportDxfCommand() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    const std::optional<QString> file = AskExportFile(*plan, QStringLiteral("dxf"));
    if (!file) return;

    // These facts describe the export to the DXF options form: both file names, the layer count,
    // the hidden-layer count and the two hide switches of the view.
    DxfOptionsFacts facts;
    facts.dxfFileName = FileNameOf(*file);
    facts.planFileName = plan->fileName;
    facts.layers = plan->Layers().Count();
    facts.invisibleLayers = plan->Layers().HiddenCount();
    facts.textsHidden = drawing_.hideText;
    facts.dimensionsHidden = drawing_.hideDimensions;
    // An askDxfOptions hook in the options replaces the form. When the form is cancelled, nothing
    // is written, even after the overwrite question was answered Yes.
    const std::optional<DxfExportOptions> options =
        options_.askDxfOptions ? options_.askDxfOptions(facts) : DxfExportOptionsForm::Ask(facts, this);
    if (!options) return;

    // The export draws with copies of the context and the plan: the view's
    // zoom, hidden switches, layers and elements are as they were after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList warnings;
    const std::optional<QString> error = ExportPlanToDxf(Drawing(), *plan, *options, *file, &warnings);
    QApplication::restoreOverrideCursor();
    ReportExport(error, warnings, *file);
}

void MainForm::ExportPictureCommand(PictureFormat format) {
    Plan* plan = OpenPlan();
    if (!plan) return;
    const QString e = PictureExtension(format);
    // A plan read from a file proposes its name; an unnamed one the
    // extension alone.
    const QString named = QFileInfo(plan->fileName).isAbsolute() ? FileNameOf(plan->fileName) : QString();
    const QString proposed = ChangeFileExt(named, QStringLiteral(".") + e);
    // Passing false lets the dialog ask about overwriting. The title is empty, and every picture
    // format gets a "Bitmap Files" filter with its own extension.
    const std::optional<QString> chosen =
        ChooseSaveFile(QString(), proposed, QStringLiteral("Bitmap Files (*.") + e + QStringLiteral(");;All files (*.*)"),
                       false);
    if (!chosen) return;

    // The plan's extent is used here only for its aspect, which the size form needs so it can
    // offer sizes in proportion to the plan. An askBitmapSize hook replaces the form.
    const ExtentBox extent = ComputePlanExtent(Drawing(), *plan);
    const QString topLine = QStringLiteral("Select the size of the ") + e + QStringLiteral(" file");
    const std::optional<QSize> size = options_.askBitmapSize ? options_.askBitmapSize(topLine, PlanAspect(extent))
                                                             : BitmapSizeForm::Ask(topLine, PlanAspect(extent), this);
    if (!size) return;

    // The exporter gets a copy of the navigator's zoom table, kZoomSteps entries in step order.
    std::vector<int32_t> steps;
    for (int s = 0; s < kZoomSteps; ++s) steps.push_back(nav_->Table().Zoom(s));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file written is the one PictureFileName derives from the chosen path, so both the
    // success message and the error refer to that name.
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
