// The main window: the plan image with its rulers and scroll bars, the zoom
// bar, the status panel and the menus. It wires widgets to the plain classes
// that hold the logic (ViewNavigator, PlanSession and the command functions)
// and owns the life cycle of a run: creation, start-up choice, activation,
// resizing and the orderly close.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/picture/PictureCache.h"
#include "draw/render/BackgroundRepaint.h"
#include "draw/render/DrawContext.h"
#include "draw/render/RepaintIndex.h"
#include "draw/render/ViewRepainter.h"
#include "export/DxfExport.h"
#include "export/PictureExport.h"
#include "plan/FigureRegistry.h"
#include "plan/PlanSet.h"
#include "plan/RecentList.h"
#include "session/DesktopIntegration.h"
#include "session/HairLines.h"
#include "session/KeyHandler.h"
#include "session/Lifecycle.h"
#include "session/PlanSession.h"
#include "session/ReaderDimensions.h"
#include "session/RulerDrawing.h"
#include "session/ViewNavigator.h"
#include "settings/Folders.h"
#include "viewer/DxfExportOptionsForm.h"
#include "viewer/HelpServices.h"
#include "viewer/MainMenus.h"
#include "viewer/MessageBoxPrompter.h"

class QLabel;
class QScrollBar;
class QToolButton;
class QFrame;
class QPrinter;

namespace krvvu {

class FlashMessage;
struct PreferencesEnv;
class PlanImage;
class RulerImage;
class StatusPanel;
class LayerForm;
class ZoomBar;
class PrintSetupForm;
class SnapshotForm;
class PrinterCatalog;

// Plan files of at least this many bytes are read on a thread of their own
// while the window keeps painting its last picture; smaller ones are read at
// once (a thread would only add to their few milliseconds).
inline constexpr qint64 kThreadedReadBytes = 4 * 1024 * 1024;

// What a run of the window depends on; tests replace the dialogs.
struct ViewerOptions {
    FolderTable folders;
    QString version = QStringLiteral("0.0.0");  // major.minor.release
    QString programFileName = QStringLiteral("krvvu");
    QStringList args;  // command-line arguments after the program
    // Messages and questions; nullptr: message boxes.
    Prompter* prompter = nullptr;
    // The open-file dialog; empty: the platform's.
    std::function<std::optional<QString>(const QString& title, const QString& folder)> chooseFile;
    // The "Plan is already loaded" dialog; empty: the window's.
    std::function<AlreadyLoadedChoice(const QString& text)> askAlreadyLoaded;
    // Whether Shift is held at start-up; empty: asks the keyboard.
    std::function<bool()> shiftHeld;
    // The start-up dialog, given "Last Plan Name"; empty: StartupForm.
    std::function<StartupDialogChoice(const QString& lastPlanName)> startupDialog;
    // The layers panel's rename question, given the prompt and the current
    // name; nothing when cancelled. Empty: an input dialog.
    std::function<std::optional<QString>(const QString& prompt, const QString& current)> askLayerName;
    // The export save dialog, given its title, start folder, proposed name
    // and filter; nothing when cancelled. Empty: the platform's.
    std::function<std::optional<QString>(const QString& title, const QString& folder, const QString& proposed,
                                         const QString& filter)>
        chooseSaveFile;
    // The picture size form, given its top line and the plan's aspect;
    // nothing when cancelled. Empty: BitmapSizeForm.
    std::function<std::optional<QSize>(const QString& topLine, double aspect)> askBitmapSize;
    // The DXF options form, given what it shows; nothing when cancelled.
    // Empty: DxfExportOptionsForm.
    std::function<std::optional<DxfExportOptions>(const DxfOptionsFacts& facts)> askDxfOptions;
    // The colour chooser, given the current colour; nothing when cancelled.
    // Empty: ColourSelForm.
    std::function<std::optional<int>(int current)> chooseColour;
    // Runs the Preferences dialog on what the window hands it; empty: the
    // window shows PreferencesForm modally.
    std::function<void(const PreferencesEnv& env)> runPreferences;
    // Registers plan files with the desktop on the first run; empty: the
    // real registration in the user's folders.
    std::function<void()> registerFileType;
    // The picture chosen in place of a missing one, given the start folder;
    // nothing when declined. Empty: the picture browser, or the open-picture
    // dialog when "Scan Folders For Bitmap Images" is off.
    std::function<std::optional<QString>(const QString& startFolder)> choosePicture;
    // Makes the help module (pages, tips, about, calendar); empty: the Help
    // entries and the tips stay disabled.
    HelpFactory help;
    // The printer the print commands use; nullptr: the system's default.
    std::shared_ptr<QPrinter> printer;
    // The system print dialog, false when cancelled; empty: QPrintDialog.
    std::function<bool(QPrinter&)> runPrintDialog;
    // The system page setup; empty: QPageSetupDialog.
    std::function<void(QPrinter&)> runPageSetup;
    // Runs the print setup dialog; empty: its own modal loop.
    std::function<void(PrintSetupForm&)> runPrintSetup;
    // The printing system the print manager asks; nullptr: CUPS.
    PrinterCatalog* printerCatalog = nullptr;
    // Runs the snapshot's print preview; empty: its own modal loop.
    std::function<void(SnapshotForm&)> runSnapshotPreview;
    // Plans of at least this many elements are repainted on a thread of
    // their own while the window shows the last picture moved or scaled;
    // smaller ones are repainted at once.
    int backgroundRepaintElements = 20000;
    // Plan files of at least this many bytes are read on a thread of their own.
    qint64 threadedReadBytes = kThreadedReadBytes;
    // Measures the plans' fonts while they are read; nullptr: the screen's.
    const FontMeasurer* fonts = nullptr;
};

class MainForm : public QMainWindow, private ViewHost, private PlanSessionHost, private KeyHost {
    Q_OBJECT
public:
    explicit MainForm(ViewerOptions options, QWidget* parent = nullptr);
    ~MainForm() override;

    // The start-up choice; the window runs it once it is shown.
    void RunStartupChoice();

    // For tests and the drop handler.
    PlanSession& Session() { return *session_; }
    ViewNavigator& Navigator() { return *nav_; }
    PlanSet& Plans() { return plans_; }
    ActivePlanState& State() { return state_; }
    RecentList& Recent() { return recent_; }
    const MainMenus& Menus() const { return menus_; }
    PlanImage* Image() const { return image_; }
    StatusPanel* Status() const { return status_; }
    ZoomBar* ZoomButtons() const { return zoomBar_; }
    const Settings& UserSettings() const { return settings_; }
    QScrollBar* HorBar() const { return horBar_; }
    QScrollBar* VerBar() const { return verBar_; }
    QString IniPath() const { return iniPath_; }
    QString ProgramTitle() const { return programTitle_; }
    bool ActivatedOnce() const { return activatedOnce_; }
    // Opens each path as the open command does; the last one stays shown.
    void OpenPaths(const QStringList& paths);
    // The plan image's bitmap as shown.
    QImage PlanBitmap() const;
    RulerImage* TopRuler() const { return topRuler_; }
    RulerImage* LeftRuler() const { return leftRuler_; }
    // What the last redraw of each ruler put on it.
    const RulerDrawing& TopRulerMarks() const { return topMarks_; }
    const RulerDrawing& LeftRulerMarks() const { return leftMarks_; }
    HairLines& Hairs() { return hairs_; }
    DimensionTool& Dimensions() { return dims_; }
    LayerForm* LayerPanel() const { return layerForm_; }
    QLabel* PromptBar() const { return promptBar_; }
    FlashMessage* Flash() const { return flash_; }
    // The key handler of the window (it sees every key first).
    KeyHandler& Keys() { return *keys_; }
    // Whether a repaint on the drawing thread is still to show its picture
    // (Escape repeats it from the start).
    bool RepaintUnfinished() const { return unfinished_; }
    // A plan file is being read on its own thread: the window shows its last
    // picture and refuses input that could change or draw the plans.
    bool ReadingPlan() const { return reading_; }
    // Waits for the drawing thread and shows its picture: for tests.
    void FinishRepaint();
    // The help module, or null when the window was made without one.
    HelpServices* Help() const { return help_.get(); }
    // Opens a page of the help folder, when the window has help.
    void OpenHelpPage(const QString& fileName);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ViewHost
    QSize ClientSize() const override;
    void Repaint() override;
    void ScrollBarsChanged() override;
    void ZoomStateChanged() override;
    void HighlightChanged() override;
    void LayOut() override;
    std::optional<QPoint> MousePos() const override;
    void MoveMouseBy(int dx, int dy) override;
    void RulersChanged() override;
    void ViewOriginMoved(PlanPoint from, PlanPoint to) override;
    void PlanAboutToChange() override;
    // KeyHost
    QPoint MousePoint() const override;
    bool MouseInside() const override;
    void SetMousePoint(QPoint p) override;
    QSize DrawingArea() const override;
    void ClickAt(QPoint p) override;
    void EscapePressed() override;
    void SetNoSnap() override;
    // PlanSessionHost
    std::optional<QString> ChooseFile(const QString& title, const QString& startFolder) override;
    AlreadyLoadedChoice AskAlreadyLoaded(const QString& text) override;
    std::optional<QString> CdDriveOf(const QString& path) override;
    void PlanListChanged() override;
    void RecentListChanged() override;
    void PlanShown() override;
    void PlanOpenChanged(bool open) override;
    void PlansAboutToChange() override;
    void RunPlanRead(const QString& path, const ReadAnswering& answering, const PlanRead& read) override;
    // Whether an event for `target` is refused because a plan is being read:
    // true for the window and what belongs to it, but not for a dialog the
    // read has opened to ask something (MainFormOpen.cpp).
    bool RefusedWhileReading(const QObject* target) const;

    // Repaints on the drawing thread (MainFormBackground.cpp).
    void RepaintInBackground(const DrawContext& ctx, const Plan& plan);
    // The last whole picture moved and scaled to the view asked for, shown
    // while the drawing thread works.
    void ShowInterimPicture(const ViewState& view, const Plan& plan);
    void BackgroundPictureReady(uint64_t generation, const QImage& picture);
    // Stops the drawing thread before the plans change; a repaint cut short
    // is started again once the change is done.
    void StopBackgroundRepaint();
    void RestartCutRepaint();
    // Puts the cross-hair and the rubber band back where the mouse is.
    void RedrawOverlays();

    // Creation (MainFormLayout.cpp)
    void BuildLayout();
    void ConnectCommands();
    void Create();
    void LoadFigureLibraries();
    void FirstActivation();

    // Commands (MainFormCommands.cpp)
    void CopyToClipboard();
    // Export to BMP, GIF or JPG file.
    void ExportPictureCommand(PictureFormat format);
    // Export to DXF file, to EMF file.
    void ExportDxfCommand();
    void ExportEmfCommand();
    // Options > Preferences (MainFormPreferences.cpp).
    void PreferencesCommand();
    QString RecentColoursFile() const;
    ProgramIdentity Identity() const;
    void RegisterFileTypeSilently();
    // The print setup on the plan fitted into the view (MainFormPrint.cpp),
    // and the system's printer setup.
    // "&Print Current Plan"; "Print Preview" opens the detailed preview at once.
    void PrintCommand(bool previewAtOnce = false);
    void PrinterSetupCommand();
    void PrintSnapshotCommand();
    QPrinter& Printer();
    // The save dialog and the overwrite question of the DXF and EMF exports,
    // for extension e ("dxf" or "emf"); nothing when either is declined.
    std::optional<QString> AskExportFile(const Plan& plan, const QString& e);
    // After the DXF or EMF export: its error, else its warnings and where the file went.
    void ReportExport(const std::optional<QString>& error, const QStringList& warnings, const QString& file);
    // The export save dialog. With ownQuestion the caller asks before
    // overwriting; else the dialog does.
    std::optional<QString> ChooseSaveFile(const QString& title, const QString& proposed, const QString& filter,
                                          bool ownQuestion);
    void SetBlackAndWhite(bool on);
    void SwitchMode(bool metric);
    void ToggleConvertDims();
    void CycleFormat() override;
    void RevertTextScalingCommand();
    void ToggleRulers();
    void ToggleStatusBar();
    void ToggleZoomBar();
    void ToggleHide(bool& flag, QAction* action);
    void StartCalculator();
    void RebuildWindowMenu();
    void RebuildRecentMenu();
    void UpdateMenuStates();
    void ShowModeText();
    void UpdateTitle();
    void ShowError(const QString& text);
    void WriteViewPanelsGroup();
    // The plan image after a size change of its widget.
    void ImageResized();
    void MouseMoved(QPoint pos, Qt::KeyboardModifiers modifiers);
    void OpenLastPlan();

    // Rulers, hairs and reader dimensions (MainFormTools.cpp)
    RulerInputs RulerState() const;
    void DrawRulers();
    void DrawTopRulerNow();
    void DrawLeftRulerNow();
    void UpdateHairTargets();
    void ToggleOffsetRuler();
    void ToggleCrossHairs();
    void ToggleRulerHairs();
    void WriteHairsGroup();
    void ArmDimension();
    void RemoveLastDimension();
    void RemoveAllDimensions();
    void ShowPrompt(bool armed);
    void PlanPressed(QPoint pos);
    void PlanMouseInside(bool inside);
    // The plan while one is open, else null.
    Plan* OpenPlan();
    void ShowElementCount();
    // The window's drawing context, ready to draw on the plan image.
    DrawContext& Drawing();
    // Help (MainFormHelp.cpp)
    void ConnectHelp();
    void CreateHelp();
    void ShowStartupTips();
    // Layers (MainFormTools.cpp)
    void CreateLayerForm();
    void ToggleLayerDialog();
    void AllLayersVisible();
    void NonActiveLayersInvisible();

    ViewerOptions options_;
    QString iniPath_;
    QString programTitle_;
    MessageBoxPrompter boxes_;
    Prompter* prompter_ = nullptr;

    // The window's settings: loaded at start-up, changed by its commands and
    // written key by key; drawings read a copy in their context.
    Settings settings_;
    PlanSet plans_;
    ActivePlanState state_;
    RecentList recent_;
    std::unique_ptr<ViewNavigator> nav_;
    std::unique_ptr<PlanSession> session_;
    ScreenFontMeasurer fonts_;
    FigureRegistry figures_;
    PictureCache pictures_;
    PictureCachePreloader preloader_{pictures_};
    // The window's drawing context: its view is the one the navigator moves.
    DrawContext drawing_;
    // Asks for a picture in place of a missing one while a plan is read.
    class WindowPictureChooser final : public PictureChooser {
    public:
        explicit WindowPictureChooser(MainForm& form) : form_(form) {}
        std::optional<QString> ChoosePicture(const QString& startFolder, const QString& fileName) override;

    private:
        MainForm& form_;
    };
    WindowPictureChooser pictureChooser_{*this};
    // Where the shown plan's elements reach, and the last picture, so that a
    // repaint visits only what can reach the view and a scroll moves the
    // picture. Lent to the context for the repaint only: prints and exports
    // made from the context draw everything.
    RepaintIndex repaintIndex_;
    ViewRepainter repainter_;
    // Repaints of large plans, on a thread of their own; they read the plan,
    // so whatever changes the plans stops them first (StopBackgroundRepaint).
    std::unique_ptr<BackgroundRepaint> background_;
    // The last whole picture shown (without cross-hair or rubber band), the
    // view and plan it shows, and the view of the repaint under way.
    QImage shownPicture_;
    ViewState shownView_;
    const Plan* shownPlan_ = nullptr;
    ViewState pendingView_;
    const Plan* pendingPlan_ = nullptr;
    bool unfinished_ = false;
    bool repaintHere_ = false;  // a repaint that must not wait for the drawing thread
    bool restartQueued_ = false;
    uint64_t restartGeneration_ = 0;  // the drawing thread's generation when it was stopped
    bool reading_ = false;            // a plan file is being read on its own thread
    // Made on the first print command, kept so that paper and orientation
    // stay chosen between print setups.
    std::shared_ptr<QPrinter> printer_;

    MainMenus menus_;
    QFrame* topPanel_ = nullptr;
    QLabel* promptBar_ = nullptr;
    FlashMessage* flash_ = nullptr;
    ZoomBar* zoomBar_ = nullptr;
    RulerImage* topRuler_ = nullptr;
    RulerImage* leftRuler_ = nullptr;
    PlanImage* image_ = nullptr;
    QFrame* horPanel_ = nullptr;
    QFrame* verPanel_ = nullptr;
    QScrollBar* horBar_ = nullptr;
    QScrollBar* verBar_ = nullptr;
    QToolButton* horNegative_ = nullptr;
    QToolButton* verNegative_ = nullptr;
    StatusPanel* status_ = nullptr;
    LayerForm* layerForm_ = nullptr;

    RulerDrawing topMarks_;
    RulerDrawing leftMarks_;
    HairLines hairs_;
    DimensionTool dims_;
    std::unique_ptr<KeyHandler> keys_;
    // Made last and gone first: its windows use the settings above.
    std::unique_ptr<HelpServices> help_;

    bool activatedOnce_ = false;
    bool closing_ = false;
    bool destroying_ = false;
    bool startupRan_ = false;
    bool settingBars_ = false;
    QSize imageSize_;
};

}  // namespace krvvu
