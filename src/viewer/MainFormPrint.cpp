// The main window's print commands: the print setup opened on the plan
// fitted into the view, and the system's printer setup.
#include <QApplication>
#include <QPrinter>

#include "draw/render/Extent.h"
#include "plan/Plan.h"
#include "print/PreviewLayout.h"
#include "print/PrintSetupForm.h"
#include "print/Snapshot.h"
#include "print/SnapshotForm.h"
#include "print/SystemPrintDialogs.h"
#include "settings/SettingsGroups.h"
#include "viewer/HelpServices.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"

namespace krvvu {

QPrinter& MainForm::Printer() {
    if (!printer_) {
        printer_ = options_.printer ? options_.printer : std::make_shared<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

void MainForm::PrintCommand(bool previewAtOnce) {
    Plan* plan = OpenPlan();
    if (!plan) return;
    ViewState& view = drawing_.view;
    // What the print setup changes in the view, put back afterwards.
    const int32_t textScaling = view.textScaling;
    const PlanPoint origin = view.viewOrigin;
    const int32_t zoomDivisor = view.zoomDivisor;
    const int32_t zoomSetting = view.zoomSetting;
    const int32_t step = nav_->ZoomStepValue();
    const int32_t planZoom = plan->zoom;
    view.previewActive = true;
    nav_->Fit();
    if (plan->Count() == 0) {
        view.previewActive = false;
        prompter_->Show(QStringLiteral("no drawing elements to print"));
        return;
    }

    PrintSetupEnv env;
    env.plan = plan;
    env.ctx = Drawing();
    env.settings = &settings_;
    env.iniPath = iniPath_;
    env.printer = &Printer();
    env.prompter = prompter_;
    env.viewPicture = PlanBitmap();
    // Where the fitted plan lies on the view's picture, for the preview.
    const ExtentBox ext = MeasurePlanExtent(drawing_, *plan);
    const int64_t z = std::max<int32_t>(view.zoomDivisor, 1);
    env.planScreenRect =
        WidenThinRect(QRect(QPoint(int(ext.minX / z - view.viewOrigin.x), int(ext.minY / z - view.viewOrigin.y)),
                            QPoint(int(ext.maxX / z - view.viewOrigin.x), int(ext.maxY / z - view.viewOrigin.y))));
    env.runPrintDialog = options_.runPrintDialog;
    env.runPageSetup = options_.runPageSetup;
    env.openPreviewAtOnce = previewAtOnce;
    if (help_) env.openHelp = [help = help_.get()](const QString& page) { help->OpenPage(page); };
    env.printerIniPath = options_.folders.printerFile;
    env.catalog = options_.printerCatalog;
    // "Use Printer Manager" ends the setup with Retry: the setting is
    // switched and saved, and a new setup opens with it.
    for (;;) {
        PrintSetupForm form(env, this);
        if (options_.runPrintSetup)
            options_.runPrintSetup(form);
        else
            form.exec();
        // Texts that show the print scale show the last one chosen.
        drawing_.printScaleText = form.RatioTextNow();
        if (form.result() != PrintSetupForm::Retry) break;
        settings_.usePrinterManager = !settings_.usePrinterManager;
        ReportFailure(prompter_, [&] { WriteSingleKey(iniPath_, settings_, SingleKey::UsePrinterManager); });
    }

    view.textScaling = textScaling;
    view.zoomSetting = zoomSetting;
    view.zoomDivisor = zoomDivisor;
    view.previewActive = false;
    nav_->SetZoomStepValue(step);
    plan->zoom = planZoom;
    nav_->RecomputeScrollRanges();
    nav_->PressZoomButtonOf(zoomDivisor);
    nav_->MoveView(origin, false);
    Repaint();
}

void MainForm::PrintSnapshotCommand() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    if (plan->Count() == 0) {
        prompter_->Show(QStringLiteral("no drawing elements to print"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // The picture export moves the plan to the upper left, as its command does.
    const QImage picture = SnapshotPicture(Drawing(), *plan, &error);
    QApplication::restoreOverrideCursor();
    Repaint();
    if (picture.isNull()) {
        prompter_->Ask(MsgKind::Error, error, BtnOk);
        return;
    }
    SnapshotEnv env;
    env.picture = picture;
    env.printer = &Printer();
    env.prompter = prompter_;
    env.iniPath = iniPath_;
    env.runPrintDialog = options_.runPrintDialog;
    env.runPageSetup = options_.runPageSetup;
    SnapshotForm preview(std::move(env), this);
    if (options_.runSnapshotPreview) {
        options_.runSnapshotPreview(preview);
    } else {
        preview.exec();
    }
}

void MainForm::PrinterSetupCommand() {
    RunPageSetup(options_.runPageSetup, Printer(), this);
}

}  // namespace krvvu
