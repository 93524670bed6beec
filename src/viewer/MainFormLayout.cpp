// The main window's panels and the wiring of its controls to the commands.
#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"
#include "viewer/FlashMessage.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"
#include "viewer/RulerImage.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {

namespace {

// The prompt bar's resting colours: $00E6AA8C behind aqua text.
const QColor kPromptBack(0x8C, 0xAA, 0xE6);
const QColor kPromptText(0x00, 0xFF, 0xFF);
const char* kPromptRestingText = " Korvane Viewer";
// This text is shown by ShowPrompt(true) while a dimension waits for its two clicks.
const char* kPromptArmedText = " Click where you want the dimension to start Then click where you want it to stop.";

// The new button belongs to parent under Qt's parent ownership. Its object name, taken from
// Latin-1, lets other code find it, as ConnectHelp does with UpperLeftCMD.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Maps QAbstractSlider action codes to the navigator's actions. Drags, jumps to the minimum or
// maximum and every other code become Other.
ScrollAction ActionOf(int qtAction) {
    switch (qtAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollAction::LineForward;
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollAction::LineBack;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollAction::PageForward;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollAction::PageBack;
    default:
        return ScrollAction::Other;
    }
}

}  // namespace

// Creates every panel pointer that ConnectCommands connects to, so it has to run first. The
// window's central widget is set last.
void MainForm::BuildLayout() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* column = new QVBoxLayout(central);
    // Zero margins and spacing make the panels meet without gaps.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    topPanel_ = new QFrame(central);
    topPanel_->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(topPanel_);
    top->setContentsMargins(2, 2, 2, 2);
    QToolButton* open = ToolButton(topPanel_, "OpenCMD", QStringLiteral("Open"), QStringLiteral("Open a plan"));
    QToolButton* print = ToolButton(topPanel_, "PrintCMD", QStringLiteral("Print"), QStringLiteral("Print the plan"));
    QToolButton* exit = ToolButton(topPanel_, "SpeedButton3", QStringLiteral("Exit"), QStringLiteral("Exit"));
    QToolButton* dim = ToolButton(topPanel_, "DimCMD", QStringLiteral("Dim"), QStringLiteral("Draw a Dimension"));
    // The Dim button is hidden but still connected. Drawing a dimension is also reachable from the
    // drawDimension menu entry.
    dim->hide();
    connect(dim, &QToolButton::clicked, this, [this] { ArmDimension(); });
    connect(print, &QToolButton::clicked, this, [this] { PrintCommand(); });
    // The bar starts with the same text and colours that ShowPrompt(false) restores later.
    promptBar_ = new QLabel(QString::fromLatin1(kPromptRestingText), topPanel_);
    promptBar_->setObjectName(QStringLiteral("pnlPrompt"));
    // A QLabel paints its Window colour only when it fills its background automatically.
    promptBar_->setAutoFillBackground(true);
    QPalette pal = promptBar_->palette();
    pal.setColor(QPalette::Window, kPromptBack);
    pal.setColor(QPalette::WindowText, kPromptText);
    promptBar_->setPalette(pal);
    flash_ = new FlashMessage(topPanel_);
    for (QWidget* w : {static_cast<QWidget*>(open), static_cast<QWidget*>(print), static_cast<QWidget*>(exit),
                       static_cast<QWidget*>(dim)})
        top->addWidget(w);
    // The prompt bar has stretch 1, so it takes all the width the buttons and the flash message
    // leave over.
    top->addWidget(promptBar_, 1);
    top->addWidget(flash_);
    column->addWidget(topPanel_);
    connect(open, &QToolButton::clicked, this, [this] { session_->OpenCommand(); });
    // The Exit button closes the window, just as the File menu's exit entry does.
    connect(exit, &QToolButton::clicked, this, &QWidget::close);

    zoomBar_ = new ZoomBar(central);
    // The zoom bar stays hidden until ToggleZoomBar shows it.
    zoomBar_->hide();
    column->addWidget(zoomBar_);

    auto* base = new QWidget(central);
    base->setObjectName(QStringLiteral("pnlBase"));
    auto* grid = new QGridLayout(base);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The top ruler runs above the left one, so that its numbering lines up
    // with the plan image after the left ruler's width.
    topRuler_ = new RulerImage(base);
    topRuler_->setObjectName(QStringLiteral("pnlTopRuler"));
    // The rulers have fixed thickness, so all the space the grid stretches goes to the plan image.
    topRuler_->setFixedHeight(kTopRulerHeight);
    leftRuler_ = new RulerImage(base);
    leftRuler_->setObjectName(QStringLiteral("pnlLeftRuler"));
    leftRuler_->setFixedWidth(kLeftRulerWidth);
    image_ = new PlanImage(base);
    image_->setObjectName(QStringLiteral("pnlImage"));

    verPanel_ = new QFrame(base);
    verPanel_->setObjectName(QStringLiteral("pnlverbar"));
    auto* verColumn = new QVBoxLayout(verPanel_);
    verColumn->setContentsMargins(0, 0, 0, 0);
    verColumn->setSpacing(2);
    verNegative_ =
        ToolButton(verPanel_, "verNegativeCMD", QStringLiteral("\u25bc"), QStringLiteral("Shift Plan Downwards"));
    verBar_ = new QScrollBar(Qt::Vertical, verPanel_);
    verBar_->setObjectName(QStringLiteral("VerBar"));
    verColumn->addWidget(verNegative_);
    verColumn->addWidget(verBar_, 1);

    horPanel_ = new QFrame(base);
    horPanel_->setObjectName(QStringLiteral("pnlHorBar"));
    auto* horRow = new QHBoxLayout(horPanel_);
    horRow->setContentsMargins(0, 0, 0, 0);
    horRow->setSpacing(2);
    horNegative_ =
        ToolButton(horPanel_, "horNegativeCMD", QStringLiteral("\u25b6"), QStringLiteral("Shift Plan to the Right"));
    horBar_ = new QScrollBar(Qt::Horizontal, horPanel_);
    horBar_->setObjectName(QStringLiteral("horBar"));
    horRow->addWidget(horNegative_);
    horRow->addWidget(horBar_, 1);

    // Both bars get the same placeholder range: 0 to 1200, with a line of 36 and a page of 72.
    for (QScrollBar* bar : {horBar_, verBar_}) {
        // Form values until the plan's ranges are known.
        bar->setRange(0, 1200);
        bar->setSingleStep(36);
        bar->setPageStep(72);
    }
    // Grid layout: row 0 is the top ruler across all three columns. Row 1 is the left ruler, the
    // image and the vertical bar panel. Row 2 is the horizontal bar panel under the image and the
    // vertical panel.
    grid->addWidget(topRuler_, 0, 0, 1, 3);
    grid->addWidget(leftRuler_, 1, 0);
    grid->addWidget(image_, 1, 1);
    grid->addWidget(verPanel_, 1, 2);
    grid->addWidget(horPanel_, 2, 1, 1, 2);
    // Only the image's row and column stretch, so it grows with the window while the rulers and
    // bars keep their size.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    column->addWidget(base, 1);

    // The status panel sits below the grid, so it stays at the bottom edge.
    status_ = new StatusPanel(central);
    column->addWidget(status_);
    setCentralWidget(central);
}

// The prompt bar: yellow with black text while a dimension is armed, else
// its resting colours and text.
void MainForm::ShowPrompt(bool armed) {
    // The palette is copied, changed and set back, because changing a copy alone would not repaint
    // the label.
    QPalette pal = promptBar_->palette();
    pal.setColor(QPalette::Window, armed ? QColor(Qt::yellow) : kPromptBack);
    pal.setColor(QPalette::WindowText, armed ? QColor(Qt::black) : kPromptText);
    promptBar_->setPalette(pal);
    promptBar_->setText(QString::fromLatin1(armed ? kPromptArmedText : kPromptRestingText));
}

// Each menu refreshes its check and enable states just before it opens. The tools menu is
// connected to the same refresh further down.
void MainForm::ConnectCommands() {
    MainMenus& m = menus_;
    for (QMenu* menu : {m.file, m.edit, m.options, m.view, m.layers})
        connect(menu, &QMenu::aboutToShow, this, &MainForm::UpdateMenuStates);
    connect(m.open, &QAction::triggered, this, [this] { session_->OpenCommand(); });
    connect(m.close, &QAction::triggered, this, [this] { session_->CloseCommand(); });
    connect(m.del, &QAction::triggered, this, [this] { session_->DeleteCommand(); });
    // Capturing i by value makes each of the kRecentItems entries open its own history index, from
    // 0 up to kRecentItems minus 1.
    for (int i = 0; i < kRecentItems; ++i)
        connect(m.hist[size_t(i)], &QAction::triggered, this, [this, i] { session_->OpenRecent(i); });
    connect(m.exit, &QAction::triggered, this, &QWidget::close);
    connect(m.copyBitmap, &QAction::triggered, this, &MainForm::CopyToClipboard);
    connect(m.exportDxf, &QAction::triggered, this, &MainForm::ExportDxfCommand);
    connect(m.exportEmf, &QAction::triggered, this, &MainForm::ExportEmfCommand);
    connect(m.preferences, &QAction::triggered, this, &MainForm::PreferencesCommand);
    connect(m.print, &QAction::triggered, this, [this] { PrintCommand(); });
    connect(m.printPreview, &QAction::triggered, this, [this] { PrintCommand(true); });
    connect(m.printerSetup, &QAction::triggered, this, &MainForm::PrinterSetupCommand);
    connect(m.printSnapshot, &QAction::triggered, this, &MainForm::PrintSnapshotCommand);
    // All three formats go through one command, which takes its extension and file name from the
    // format.
    connect(m.exportBmp, &QAction::triggered, this, [this] { ExportPictureCommand(PictureFormat::Bmp); });
    connect(m.exportGif, &QAction::triggered, this, [this] { ExportPictureCommand(PictureFormat::Gif); });
    connect(m.exportJpg, &QAction::triggered, this, [this] { ExportPictureCommand(PictureFormat::Jpeg); });
    connect(m.blackAndWhite, &QAction::triggered, this, [this] { SetBlackAndWhite(true); });
    connect(m.fullColour, &QAction::triggered, this, [this] { SetBlackAndWhite(false); });
    // SwitchMode takes the metric flag: US mode passes false and metric mode passes true.
    connect(m.usaMode, &QAction::triggered, this, [this] { SwitchMode(false); });
    connect(m.metricMode, &QAction::triggered, this, [this] { SwitchMode(true); });
    connect(m.convertDims, &QAction::triggered, this, &MainForm::ToggleConvertDims);
    connect(m.rulers, &QAction::triggered, this, &MainForm::ToggleRulers);
    connect(m.statusBar, &QAction::triggered, this, &MainForm::ToggleStatusBar);
    connect(m.zoomBar, &QAction::triggered, this, &MainForm::ToggleZoomBar);
    connect(m.fit, &QAction::triggered, this, [this] { nav_->Fit(); });
    connect(m.zoomOut, &QAction::triggered, this, [this] { nav_->ZoomOut(); });
    connect(m.zoomIn, &QAction::triggered, this, [this] { nav_->ZoomIn(); });
    connect(m.upperLeft, &QAction::triggered, this, [this] { nav_->UpperLeftCommand(); });
    // ToggleHide gets the drawing flag by reference along with the menu action that shows it, so
    // the flag and the check mark change together.
    connect(m.hideText, &QAction::triggered, this, [this] { ToggleHide(drawing_.hideText, menus_.hideText); });
    connect(m.hideDimensions, &QAction::triggered, this,
            [this] { ToggleHide(drawing_.hideDimensions, menus_.hideDimensions); });
    connect(m.hidePictures, &QAction::triggered, this,
            [this] { ToggleHide(drawing_.hidePictures, menus_.hidePictures); });
    connect(m.calculator, &QAction::triggered, this, &MainForm::StartCalculator);
    // Help wiring is done here along with the rest, which is why BuildLayout's zoomBar_ and
    // status_ must already exist.
    ConnectHelp();
    connect(m.revertTextScaling, &QAction::triggered, this, &MainForm::RevertTextScalingCommand);
    connect(m.offsetRuler, &QAction::triggered, this, &MainForm::ToggleOffsetRuler);
    connect(m.crossHairs, &QAction::triggered, this, &MainForm::ToggleCrossHairs);
    connect(m.rulerHairs, &QAction::triggered, this, &MainForm::ToggleRulerHairs);
    connect(m.drawDimension, &QAction::triggered, this, &MainForm::ArmDimension);
    connect(m.removeLastDimension, &QAction::triggered, this, &MainForm::RemoveLastDimension);
    connect(m.removeAllDimensions, &QAction::triggered, this, &MainForm::RemoveAllDimensions);
    connect(m.showLayers, &QAction::triggered, this, &MainForm::ToggleLayerDialog);
    connect(m.allLayersVisible, &QAction::triggered, this, &MainForm::AllLayersVisible);
    connect(m.nonActiveInvisible, &QAction::triggered, this, &MainForm::NonActiveLayersInvisible);
    connect(m.tools, &QMenu::aboutToShow, this, &MainForm::UpdateMenuStates);
    // A right-click on either ruler toggles the offset ruler, just as the menu entry does.
    connect(topRuler_, &RulerImage::RightClicked, this, &MainForm::ToggleOffsetRuler);
    connect(leftRuler_, &RulerImage::RightClicked, this, &MainForm::ToggleOffsetRuler);

    connect(zoomBar_, &ZoomBar::StepClicked, this, [this](int s) { nav_->SelectStep(s); });
    connect(zoomBar_, &ZoomBar::ZoomInClicked, this, [this] { nav_->ZoomIn(); });
    connect(zoomBar_, &ZoomBar::ZoomOutClicked, this, [this] { nav_->ZoomOut(); });
    // The zoom bar's close button uses the same toggle as the View menu entry.
    connect(zoomBar_, &ZoomBar::CloseClicked, this, &MainForm::ToggleZoomBar);

    connect(status_, &StatusPanel::MoveViewClicked, this, [this](int n) {
        nav_->ClickPanel(n);
        // The jump gives the cross-hairs back the reader's own choice.
        hairs_.crossHairsOn = hairs_.rememberedCrossHairs;
    });
    connect(status_, &StatusPanel::ScaleOutClicked, this, [this] { nav_->ZoomOut(); });
    connect(status_, &StatusPanel::ScaleInClicked, this, [this] { nav_->ZoomIn(); });
    connect(status_, &StatusPanel::FitClicked, this, [this] { nav_->Fit(); });
    connect(status_, &StatusPanel::UpperLeftClicked, this, [this] { nav_->UpperLeftCommand(); });
    // The mode button does nothing without an open plan. With one, it flips between metric and US.
    connect(status_, &StatusPanel::ModeClicked, this, [this] {
        if (session_->PlanOpen()) SwitchMode(!drawing_.view.metricMode);
    });

    // Both bars are wired the same way. While settingBars_ is set, the window is moving the bars
    // itself, and both handlers ignore the signals so the navigator does not get its own positions
    // back.
    auto wireBar = [this](QScrollBar* bar, Axis axis) {
        // actionTriggered fires before the slider moves. The navigator returns the position it
        // wants, which replaces the step Qt would otherwise take.
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar, axis](int action) {
            if (settingBars_) return;
            // Shift held during a bar action is passed on, so the navigator can treat the step
            // differently.
            const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            const int p = nav_->ScrollActionTriggered(axis, ActionOf(action), bar->sliderPosition(), shift);
            if (p != bar->sliderPosition()) bar->setSliderPosition(p);
        });
        // valueChanged also covers drags and jumps, which ActionOf reports only as Other, so the
        // navigator still learns every final position.
        connect(bar, &QScrollBar::valueChanged, this, [this, axis](int v) {
            if (!settingBars_) nav_->ScrollChanged(axis, v);
        });
    };
    wireBar(horBar_, Axis::Horizontal);
    wireBar(verBar_, Axis::Vertical);
    // The arrow buttons beside each bar shift the plan along their axis through the navigator.
    connect(horNegative_, &QToolButton::clicked, this, [this] { nav_->ShiftButton(Axis::Horizontal); });
    connect(verNegative_, &QToolButton::clicked, this, [this] { nav_->ShiftButton(Axis::Vertical); });

    connect(image_, &PlanImage::Resized, this, &MainForm::ImageResized);
    connect(image_, &PlanImage::MouseMoved, this, &MainForm::MouseMoved);
    // Ctrl with the wheel is passed as a flag. After any wheel turn, the ruler hairs go back to
    // the reader's stored setting.
    connect(image_, &PlanImage::WheelTurned, this, [this](int lines, Qt::KeyboardModifiers mods) {
        nav_->Wheel(lines, mods & Qt::ControlModifier);
        hairs_.rulerHairsOn = settings_.useRulerHairs;
    });
    connect(image_, &PlanImage::MousePressed, this, [this](QPoint p) { PlanPressed(p); });
    // Clicks on the image go to the dimension tool, which ArmDimension prepares.
    connect(image_, &PlanImage::Clicked, this, [this] { dims_.Clicked(); });
    connect(image_, &PlanImage::MouseInsideChanged, this, &MainForm::PlanMouseInside);
}

}  // namespace krvvu
