/*
 * Runs the viewer's main window: it owns the plan list, view state, drawing context and figure and
 * picture stores, and builds the navigator, plan session and key handler around them with itself
 * as host, plus a background repainter. The constructor builds menus and layout, then Create loads
 * settings, applies them to rulers, zoom bar, status bar and canvas font, makes the layers panel
 * and help, and warns about small screens or disc installs. The first show defers the startup
 * choice by one event-loop turn; the first activation writes identity data and sizes the bitmap.
 * Repaint draws on this thread or hands large plans to the drawing thread, whose pictures return
 * through a queued call. Closing saves last settings, the recent list and the placements.
 */
#include "viewer/MainForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTimer>

#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Errors.h"
#include "plan/FigureRegistry.h"
#include "plan/FileUtil.h"
#include "plan/Macros.h"
#include "session/DisplayCommands.h"
#include "session/ErrorLog.h"
#include "session/HelpPages.h"
#include "settings/FontSetting.h"
#include "settings/Placement.h"
#include "settings/ReadOnly.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"
#include "viewer/AlreadyLoadedDialog.h"
#include "viewer/FlashMessage.h"
#include "viewer/LayerForm.h"
#include "viewer/PlanImage.h"
#include "viewer/RulerImage.h"
#include "viewer/StartupForm.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {

namespace {

// Start size, cut down to the screen in Create.
constexpr QSize kStartSize(780, 560);
// Section name of the window's placement in the settings file.
const char* kFormName = "MainForm";

// True for optical-disc file systems (ISO 9660 or UDF); used for the start-up warning and for
// CdDriveOf.
bool OnDisc(const QString& path) {
    const QStorageInfo info(path);
    const QByteArray type = info.fileSystemType().toLower();
    return info.isValid() && (type == "iso9660" || type == "udf");
}

QString RecentFile(const FolderTable& f) {
    return JoinFolder(f.userDataFolder, QLatin1String(kRecentFileName));
}

}  // namespace

MainForm::MainForm(ViewerOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), boxes_(this) {
    setObjectName(QLatin1String(kFormName));
    // Options may supply a prompter; otherwise the window's own message boxes are used.
    prompter_ = options_.prompter ? options_.prompter : &boxes_;
    iniPath_ = options_.folders.settingsFile;
    programTitle_ = ProgramTitleFor(options_.programFileName);
    boxes_.SetTitle(programTitle_);
    menus_ = BuildMainMenus(menuBar(), programTitle_);
    BuildLayout();
    // The drawing context must point at the stores before the navigator, which is handed it, is
    // made.
    drawing_.figures = &figures_;
    drawing_.pictures = &pictures_;
    // The navigator is made before the session and key handler, which both take it by reference.
    nav_ = std::make_unique<ViewNavigator>(drawing_, plans_, state_, static_cast<ViewHost&>(*this), settings_);
    session_ =
        std::make_unique<PlanSession>(plans_, state_, *nav_, recent_, *prompter_, static_cast<PlanSessionHost&>(*this),
                                      SessionFolders{options_.folders.userDataFolder, options_.folders.userPlanFolder});
    // Fonts from the options take precedence over the window's own.
    session_->SetReadServices(options_.fonts ? options_.fonts : &fonts_, &preloader_, &pictureChooser_);
    keys_ = std::make_unique<KeyHandler>(*nav_, static_cast<KeyHost&>(*this));
    // Called on the drawing thread: the picture goes to the window's thread.
    background_ = std::make_unique<BackgroundRepaint>([this](uint64_t generation, const QImage& picture) {
        // The generation and picture are captured by value, so the queued call runs later on the
        // window's thread with its own copies.
        QMetaObject::invokeMethod(
            this, [this, generation, picture] { BackgroundPictureReady(generation, picture); }, Qt::QueuedConnection);
    });
    ConnectCommands();
    setAcceptDrops(true);
    // Runs after the commands are connected, so anything Create triggers already has its handlers.
    Create();
    // The window sees every key before its controls do.
    qApp->installEventFilter(this);
}

MainForm::~MainForm() {
    // Makes ImageResized do nothing while the window is torn down.
    destroying_ = true;
    // The drawing thread reads the plans freed below.
    background_.reset();
    qApp->removeEventFilter(this);
    // Freed only after the drawing thread is gone.
    plans_.FreeAll();
}

// The creation sequence of the window, as far as this window carries it.
void MainForm::Create() {
    const FolderTable& f = options_.folders;
    Settings& s = settings_;

    // The update note, when the arguments call for one, comes before anything else.
    if (const QString note = UpdateNote(options_.args, programTitle_); !note.isEmpty()) prompter_->Show(note);

    QSize size = kStartSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : kStartSize;
    // On a 640 by 480 screen the 780 by 560 start size becomes 640 by 480.
    size = size.boundedTo(screenSize);
    resize(size);
    const FormPlacement placed = RestorePlacement(iniPath_, QLatin1String(kFormName),
                                                  {false, 200, 200, size.width(), size.height()}, screenSize);
    // A maximized placement restores only the state; the stored position and size are not applied.
    if (placed.maximized) {
        setWindowState(Qt::WindowMaximized);
    } else {
        move(placed.left, placed.top);
        resize(placed.width, placed.height);
    }
    if (screenSize.width() <= 640) {
        const QString q = QStringLiteral(
            "This computer is running on low screen resolution.\r\nWhile Korvane Pro can operate at this resolution, "
            "space is more limited, and some controls may not be easilly accessable.\r\n\r\nDo you want to switch to "
            "800 x 600 screen resolution?");
        // A yes only explains how to change the resolution; nothing is switched here.
        if (prompter_->Ask(MsgKind::Confirmation, q, BtnYes | BtnNo) == BtnYes)
            prompter_->Show(
                QStringLiteral("The screen resolution cannot be switched from here. Please choose 800 x "
                               "600 or more in the display settings of your desktop."));
    }
    nav_->ResetBars();

    if (OnDisc(QCoreApplication::applicationDirPath()))
        prompter_->Show(
            QStringLiteral("If you are running Korvane Pro from a CD-ROM drive, without special CD writing software, "
                           "Please re-install  to your hard drive.\r\n\r\nKorvane Pro can't write to its files on a "
                           "CD-ROM."));

    // The log is set up before settings are read; whether it shows alerts is set once they are.
    ErrorLog& log = AppErrorLog();
    log.SetPath(JoinFolder(f.userDataFolder, QStringLiteral("errorlog.log")));
    log.SetExtraLines({QStringLiteral("MS User Name:        ") + QString::fromStdString(CurrentUserName()),
                       QStringLiteral("Operating System:    ") + QSysInfo::prettyProductName(), QString()});
    log.SetSubject(QStringLiteral("KRV_VIEWER:"));
    log.SetSettingsFile(iniPath_);

    setWindowTitle(programTitle_);

    // Zoom 32 is both the reference and the current setting before the startup plan is made.
    drawing_.view.referenceZoom = 32;
    drawing_.view.zoomSetting = 32;
    ApplyZoomSetting(drawing_.view);
    plans_.CreateStartupPlan(state_);
    ClearReadOnly(iniPath_, *prompter_);
    TrimErrorLog(log.Path());
    ClearReadOnly(JoinFolder(f.userDataFolder, QStringLiteral("html.gde")), *prompter_);

    // Settings are reset to defaults, then overlaid from the settings file.
    s = DefaultSettings(f.userDataFolder, f.programFolder);
    LoadAllSettings(s, iniPath_);
    log.SetEnabled(s.showErrorMessageAlerts);
    menus_.layers->menuAction()->setVisible(s.useLayers);
    topRuler_->setVisible(s.rulers);
    // isVisibleTo gives the top ruler's visibility relative to this window, which is right even
    // before the window is shown.
    leftRuler_->setVisible(topRuler_->isVisibleTo(this));
    zoomBar_->setVisible(s.zoomButtons);
    status_->setVisible(s.statusBar);
    drawing_.blackAndWhite = s.blackAndWhite;

    drawing_.view.textScaling = s.textScaling;
    drawing_.view.showMMDesignations = s.showMmDesignations;
    SetUpUnits(s.metricMode, *nav_);
    zoomBar_->SetMode(s.metricMode);
    nav_->PressZoomButtonOf(drawing_.view.zoomDivisor);

    LoadFigureLibraries();
    image_->Canvas().SetBrushStyle(BrushStyle::Hollow);
    ShowModeText();

    recent_.Load(RecentFile(f), prompter_);
    RebuildRecentMenu();

    FontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = 10;
    font.colour = 0x800000;  // navy
    // The defaults above stand for any part the DRAWING FONT section does not give.
    font = ReadFontSpec(iniPath_, QStringLiteral("DRAWING FONT"), QStringLiteral("Drawing Font"), font);
    RasterCanvas& canvas = image_->Canvas();
    canvas.SetFontFace(font.name.toLatin1().toStdString());
    canvas.SetFontPointSize(font.size);
    canvas.SetFontStyle(font.bold, font.italic, font.underline, font.strikeOut);
    canvas.SetTextColour(font.colour);
    image_->SetDrawingCursor(s.drawingCursor);
    // The remembered state starts as the setting, so cross-hairs can be turned back on later.
    hairs_.crossHairsOn = hairs_.rememberedCrossHairs = s.useCrossHairs;
    hairs_.rulerHairsOn = s.useRulerHairs;
    drawing_.crossHairs = hairs_.crossHairsOn;
    CreateLayerForm();

    // A first run is told by the recent file; errors applying first-run settings are shown and
    // start-up goes on, with the zoom bar shown whatever the setting.
    if (IsFirstRun(RecentFile(f))) {
        try {
            ApplyFirstRun(s, f.userPlanFolder, iniPath_);
        } catch (const KrvvuError& e) {
            ShowError(e.Text());
        }
        zoomBar_->setVisible(true);
        RegisterFileTypeSilently();
    }
    nav_->UpdateHighlight();

    try {
        CheckHelpPages(f.userDataFolder, f.helpFolder, *prompter_);
    } catch (const std::exception&) {
        // A help archive that cannot be unpacked leaves the old pages.
    }
    CreateHelp();
    // Recorded so the first resize after activation can tell whether the bitmap must change.
    imageSize_ = image_->BitmapSize();

    status_->SetCount(ElementCountText(0));
    RebuildWindowMenu();
    UpdateMenuStates();
    UpdateTitle();
}

// The figure libraries of the figure folder, loaded once at start-up; their
// messages go to this window and the busy text to its flashing message.
void MainForm::LoadFigureLibraries() {
    figures_.SetFolder(options_.folders.figureFolder);
    figures_.SetConvertOnDisk(true);
    // An empty text ends the busy message; any other text is flashed.
    figures_.SetMessages(prompter_, [this](const QString& text) {
        if (text.isEmpty())
            flash_->Stop();
        else
            flash_->Flash(text);
    });
    figures_.EnsureLoaded();
}

void MainForm::FirstActivation() {
    // Runs once, whichever comes first: the first activation or the startup choice.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    try {
        WriteIdentity(iniPath_,
                      {QSysInfo::prettyProductName(), options_.version, QString::fromStdString(CurrentUserName())});
    } catch (const KrvvuError&) {
        // Only support messages read it.
    }
    // ImageResized does nothing before activatedOnce_ is set, so this is the first sizing of the
    // bitmap.
    ImageResized();
}

void MainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!startupRan_) {
        activateWindow();
        // Deferred one turn of the event loop so the window is on screen before the startup dialog
        // or tips appear; RunStartupChoice guards against a second run.
        QTimer::singleShot(0, this, [this] {
            RunStartupChoice();
            ShowStartupTips();
        });
    }
}

void MainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        FirstActivation();
        // The per-pixel text is refreshed on every activation.
        status_->SetPerPixel(nav_->PerPixel());
    }
}

void MainForm::RunStartupChoice() {
    if (startupRan_) return;
    startupRan_ = true;
    // Without a window manager the window may never be activated.
    FirstActivation();
    const bool shift =
        options_.shiftHeld ? options_.shiftHeld() : bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    const StartupChoice choice = ChooseStartup(shift, options_.args, IsRegularFile);
    switch (choice.kind) {
    case StartupChoice::StartEmpty:
        session_->CloseEmptyStartupPlan();
        return;
    case StartupChoice::OpenFiles:
        OpenPaths(choice.paths);
        return;
    // Only this case falls through to the startup dialog.
    case StartupChoice::AskPerson:
        break;
    }
    const QString last = settings_.lastPlanName;
    const StartupDialogChoice c = options_.startupDialog ? options_.startupDialog(last) : StartupForm::Ask(last, this);
    switch (c) {
    case StartupDialogChoice::Open:
        session_->OpenCommand();
        break;
    case StartupDialogChoice::LastUsed:
        OpenLastPlan();
        break;
    case StartupDialogChoice::Closed:
        // Ends the program through the close handler, once this handler returns.
        QTimer::singleShot(0, this, &QWidget::close);
        break;
    }
}

void MainForm::OpenLastPlan() {
    const QString last = settings_.lastPlanName;
    // A missing last plan leaves the empty startup plan closed and nothing open.
    if (!IsRegularFile(last)) {
        session_->CloseEmptyStartupPlan();
        return;
    }
    // The read's first repaint would show the plan before it is fitted.
    drawing_.repaintArmed = false;
    const bool read = session_->OpenPlan(last);
    drawing_.repaintArmed = true;
    const QString sample = StartupSamplePath(options_.folders.userPlanFolder);
    // Paths are compared cleaned and case-insensitively, so "C:/Plans/./Sample.pln" matches
    // "c:/plans/sample.pln"; the sample opens at the default zoom step, any other plan gets the
    // repaint held back during the read.
    if (read && QDir::cleanPath(last).compare(QDir::cleanPath(sample), Qt::CaseInsensitive) == 0)
        nav_->SelectStep(kDefaultZoomStep);
    else
        Repaint();
}

void MainForm::OpenPaths(const QStringList& paths) {
    // Plans open in the given order; a failed open does not stop the rest.
    for (const QString& p : paths) session_->OpenPlan(p);
}

void MainForm::closeEvent(QCloseEvent* e) {
    // Saving happens once; a second close, such as one that follows the startup dialog's Closed
    // choice, only accepts.
    if (!closing_) {
        Settings& s = settings_;
        if (!WriteLastSettings(iniPath_, RecentFile(options_.folders), recent_, state_.currentFileName, s))
            prompter_->Show(QStringLiteral("error on close"));
        pictures_.FreePictures();
        // When maximized, the normal geometry keeps the size to restore; geometry() is used if it
        // is not valid.
        const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
        try {
            SavePlacement(iniPath_, QLatin1String(kFormName),
                          {isMaximized(), g.left(), g.top(), g.width(), g.height()});
        } catch (const KrvvuError&) {
            // The placement is a convenience; the close goes on.
        }
        if (layerForm_) layerForm_->SavePlacement();
        closing_ = true;
    }
    e->accept();
}

void MainForm::dragEnterEvent(QDragEnterEvent* e) {
    for (const QUrl& url : e->mimeData()->urls()) {
        // Any local file ending in .pln, in any case, is enough to accept the drag.
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".pln"), Qt::CaseInsensitive)) {
            e->acceptProposedAction();
            return;
        }
    }
}

void MainForm::dropEvent(QDropEvent* e) {
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls()) {
        const QString p = url.toLocalFile();
        // Only local .pln files are kept from the drop.
        if (url.isLocalFile() && p.endsWith(QStringLiteral(".pln"), Qt::CaseInsensitive)) paths << p;
    }
    if (paths.isEmpty()) return;
    e->acceptProposedAction();
    // Dialogs may follow; let the drag end first.
    QTimer::singleShot(0, this, [this, paths] { OpenPaths(paths); });
}

DrawContext& MainForm::Drawing() {
    // The image's bitmap is made anew when it is resized, and the person may
    // have changed settings since the last drawing.
    drawing_.mainCanvas = &image_->Canvas();
    // The settings are copied in on every call.
    drawing_.settings = settings_;
    return drawing_;
}

QImage MainForm::PlanBitmap() const {
    return image_->Canvas().Image();
}

// ---- ViewHost ----

QSize MainForm::ClientSize() const {
    return image_->DeviceSize();
}

void MainForm::Repaint() {
    // The plans are not drawn while one is read: the last picture stays, and
    // the session shows the plan read once it is done.
    if (reading_) return;
    // No plan is drawn without a session, without an open plan or with an invalid active index;
    // the repaint then runs with a null plan.
    const Plan* plan = session_ && session_->PlanOpen() && plans_.ValidIndex(state_.activeIndex)
                           ? &plans_.At(state_.activeIndex)
                           : nullptr;
    DrawContext& ctx = Drawing();
    ctx.planFileName = state_.currentFileName;
    const bool armed = ctx.repaintArmed;
    // Large plans go to the drawing thread: with a threshold of 5000, a plan of 4999 elements is
    // drawn here and one of 5000 in the background, unless repaintHere_ is set or the repaint is
    // not armed.
    if (plan && armed && background_ && !repaintHere_ && plan->Count() >= options_.backgroundRepaintElements) {
        RepaintInBackground(ctx, *plan);
        return;
    }
    if (armed && background_) {
        // This repaint replaces whatever the drawing thread would show.
        background_->Cancel();
        unfinished_ = false;
    }
    // The repaint index is exposed only for this call.
    ctx.repaintIndex = &repaintIndex_;
    repainter_.Repaint(ctx, plan, image_->Canvas());
    ctx.repaintIndex = nullptr;
    // An armed repaint records the picture, view and plan now on screen.
    if (armed) {
        shownPicture_ = image_->Canvas().Image();
        shownView_ = ctx.view;
        shownPlan_ = plan;
    }
    // The repaint cleared the image: no cross-hair or rubber band is left on it.
    hairs_.PlanCleared();
    dims_.PlanCleared();
    image_->update();
}

void MainForm::ScrollBarsChanged() {
    if (!nav_) return;  // the navigator is being made
    settingBars_ = true;
    for (Axis a : {Axis::Horizontal, Axis::Vertical}) {
        QScrollBar* bar = a == Axis::Horizontal ? horBar_ : verBar_;
        const ScrollAxis& model = nav_->Bar(a);
        bar->setSingleStep(model.smallChange);
        bar->setPageStep(model.largeChange);
        // Each bar is set from the navigator's model: range 0 to max, then its position.
        bar->setRange(0, model.max);
        bar->setValue(model.position);
    }
    settingBars_ = false;
}

void MainForm::ZoomStateChanged() {
    if (!nav_) return;
    zoomBar_->ShowState(nav_->ZoomButtons());
    status_->SetPerPixel(nav_->PerPixel());
}

void MainForm::HighlightChanged() {
    if (nav_) status_->SetHighlight(nav_->HighlightedPanel());
}

void MainForm::LayOut() {
    // The layout is applied first so the image already has its new size when ImageResized reads
    // it.
    if (QLayout* l = centralWidget()->layout()) l->activate();
    ImageResized();
}

std::optional<QPoint> MainForm::MousePos() const {
    return image_->MouseDevicePos();
}

void MainForm::MoveMouseBy(int dx, int dy) {
    image_->MoveMouseBy(dx, dy);
}

void MainForm::ImageResized() {
    // While a plan is read the last picture stays as it is; the new size is
    // taken once the read is done.
    if (!activatedOnce_ || closing_ || destroying_ || reading_) return;
    const QSize size = image_->DeviceSize();
    // Nothing happens when the size is unchanged and the bitmap already has it.
    if (size == imageSize_ && size == image_->BitmapSize()) return;
    imageSize_ = size;
    image_->ResizeBitmap(size);
    hairs_.SetClientSize(size);
    try {
        Repaint();
        DrawRulers();
    } catch (...) {
        // A repaint caused by resizing never stops the window.
    }
}

// ---- PlanSessionHost ----

std::optional<QString> MainForm::ChooseFile(const QString& title, const QString& startFolder) {
    if (options_.chooseFile) return options_.chooseFile(title, startFolder);
    // Three case forms of the extension are listed for file systems where the filter matches by
    // case.
    const QString filter = programTitle_ + QStringLiteral(" Files (*.pln *.PLN *.Pln);;All files (*)");
    const QString path = QFileDialog::getOpenFileName(this, title, startFolder, filter);
    // A cancelled dialog returns an empty path, passed on as nothing.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

AlreadyLoadedChoice MainForm::AskAlreadyLoaded(const QString& text) {
    if (options_.askAlreadyLoaded) return options_.askAlreadyLoaded(text);
    return AlreadyLoadedDialog::Ask(text, this);
}

std::optional<QString> MainForm::CdDriveOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!OnDisc(folder)) return std::nullopt;
    // The root of the disc's mount, for a path on optical media only.
    return QStorageInfo(folder).rootPath();
}

void MainForm::PlanListChanged() {
    RebuildWindowMenu();
    UpdateTitle();
}

void MainForm::RecentListChanged() {
    RebuildRecentMenu();
}

void MainForm::PlanShown() {
    // With no valid active plan the count shown is 0.
    const Plan* plan = plans_.ValidIndex(state_.activeIndex) ? &plans_.At(state_.activeIndex) : nullptr;
    status_->SetCount(ElementCountText(plan ? plan->Count() : 0));
    status_->SetPerPixel(nav_->PerPixel());
    zoomBar_->SetMode(drawing_.view.metricMode);
    zoomBar_->ShowState(nav_->ZoomButtons());
    ShowModeText();
    if (layerForm_) layerForm_->RefreshLayersPanel();
    UpdateTitle();
    UpdateMenuStates();
    DrawRulers();
}

void MainForm::PlanOpenChanged(bool open) {
    // When the last plan closes, the layers panel is hidden and rebuilt empty.
    if (!open && layerForm_) {
        layerForm_->hide();
        layerForm_->RefreshLayersPanel();
    }
    UpdateMenuStates();
}

}  // namespace krvvu
