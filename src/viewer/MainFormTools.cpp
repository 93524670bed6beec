// The main window's measuring tools: the rulers and their zero offset, the
// ruler hairs and cross-hairs, the reader's own dimensions, the layers
// panel and its commands, and the keys the window sees before its controls.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Errors.h"
#include "plan/PlanSet.h"
#include "session/DisplayCommands.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"
#include "viewer/FlashMessage.h"
#include "viewer/LayerForm.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"
#include "viewer/RulerImage.h"
#include "viewer/StatusPanel.h"

namespace krvvu {

namespace {

// How long, in milliseconds, the short notices over the plan stay up. Both the dimension press and
// the layer form's flash hook use it.
constexpr int kFlashTimeMs = 800;

}  // namespace

// Null unless a session exists, reports a plan open, and the active index is valid in the plan
// set; every command below treats null as nothing to do. The pointer points into plans_, so it
// should not be kept across changes to the set.
Plan* MainForm::OpenPlan() {
    if (!session_ || !session_->PlanOpen() || !plans_.ValidIndex(state_.activeIndex)) return nullptr;
    return &plans_.At(state_.activeIndex);
}

void MainForm::ShowElementCount() {
    const Plan* plan = OpenPlan();
    // With no open plan, the count shown is the text for zero elements.
    status_->SetCount(ElementCountText(plan ? plan->Count() : 0));
}

// ---- Rulers ----

RulerInputs MainForm::RulerState() const {
    // Gathers everything both rulers are drawn from. The area size comes from the drawing bitmap
    // in device pixels, not from the widget, so it can lag a resize until the bitmap follows.
    const ViewState& v = drawing_.view;
    RulerInputs in;
    in.metric = v.metricMode;
    in.zoom = v.zoomDivisor;
    in.referenceZoom = v.referenceZoom;
    in.rulerZero = v.rulerZero;
    in.viewOrigin = v.viewOrigin;
    const QSize area = image_->BitmapSize();
    in.areaWidth = area.width();
    in.areaHeight = area.height();
    in.leftWidth = leftRuler_->isVisibleTo(this) ? kLeftRulerWidth : 0;
    return in;
}

void MainForm::DrawRulers() {
    // Each of the two calls clears its own ruler's hairs and refreshes the hair targets, so either
    // can also be called alone, as ToggleOffsetRuler does.
    DrawLeftRulerNow();
    DrawTopRulerNow();
}

void MainForm::DrawTopRulerNow() {
    if (!topRuler_->isVisibleTo(this)) return;
    const RulerInputs in = RulerState();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The screen width in physical pixels. For example, 1920 logical pixels at ratio 1.5 gives
    // 2880. It is 0 when there is no primary screen.
    const int screenWidth = screen ? int(screen->size().width() * screen->devicePixelRatio()) : 0;
    // Recreate starts the ruler afresh. The tick positions returned by the draw are kept in
    // topMarks_, the hair tool is told its ruler was cleared, and the targets are then re-read
    // from the ruler's canvas.
    RasterCanvas& c = topRuler_->Recreate({TopRulerWidth(in, screenWidth), kTopRulerHeight});
    topMarks_ = DrawTopRuler(c, in);
    hairs_.TopRulerCleared();
    UpdateHairTargets();
}

void MainForm::DrawLeftRulerNow() {
    // The left ruler is drawn only while the top ruler is also shown. UpdateHairTargets keeps the
    // same rule, giving a null left target unless both are visible.
    if (!topRuler_->isVisibleTo(this) || !leftRuler_->isVisibleTo(this)) return;
    const RulerInputs in = RulerState();
    RasterCanvas& c = leftRuler_->Recreate({kLeftRulerWidth, in.areaHeight});
    leftMarks_ = DrawLeftRuler(c, in);
    hairs_.LeftRulerCleared();
    UpdateHairTargets();
}

void MainForm::UpdateHairTargets() {
    RulerHairTargets t;
    const bool shown = topRuler_->isVisibleTo(this);
    t.top = shown ? &topRuler_->Canvas() : nullptr;
    t.left = shown && leftRuler_->isVisibleTo(this) ? &leftRuler_->Canvas() : nullptr;
    t.leftWidth = kLeftRulerWidth;
    t.topHeight = kTopRulerHeight;
    const PlanPoint o = drawing_.view.viewOrigin;
    // The shift is the view origin minus the scroll bar position on each axis. For example, origin
    // x 500 with the horizontal bar at 480 gives a shift x of 20.
    t.shift = {o.x - nav_->Bar(Axis::Horizontal).position, o.y - nav_->Bar(Axis::Vertical).position};
    hairs_.SetRulers(t);
}

void MainForm::RulersChanged() {
    // DrawRulers reaches nav_ through UpdateHairTargets, so nothing is drawn until the navigator
    // exists.
    if (nav_) DrawRulers();
}

void MainForm::ToggleOffsetRuler() {
    Settings& s = settings_;
    s.offsetRulers = !s.offsetRulers;
    // The offset is 10 in metric mode and 24 otherwise, and 0 when offsetting is turned off. The
    // same value is used on both axes.
    const int32_t offset = s.offsetRulers ? (drawing_.view.metricMode ? 10 : 24) : 0;
    drawing_.view.rulerZero = {offset, offset};
    DrawTopRulerNow();
    DrawLeftRulerNow();
    UpdateMenuStates();
    // The setting has already changed in memory and on screen by the time the write runs. A failed
    // write is only reported and undoes nothing.
    try {
        WriteRulerOffset(iniPath_, s);
    } catch (const KrvvuError& e) {
        ShowError(e.Text());
    }
}

void MainForm::WriteHairsGroup() {
    // Both hair toggles save through here. As with the ruler offset, a failure is shown and the
    // in-memory settings stay as they are.
    try {
        WriteHairs(iniPath_, settings_);
    } catch (const KrvvuError& e) {
        ShowError(e.Text());
    }
}

void MainForm::ToggleCrossHairs() {
    const bool on = !hairs_.crossHairsOn;
    // The current and the remembered cross-hair state both take the new value, and the drawing
    // context and the saved setting follow it.
    hairs_.crossHairsOn = hairs_.rememberedCrossHairs = on;
    drawing_.crossHairs = on;
    settings_.useCrossHairs = on;
    // Turning the hairs off repaints first, which takes the drawn cross off the image, and only
    // then records that no cross is present.
    if (!on) {
        Repaint();
        hairs_.crossAbsent = true;
    }
    UpdateMenuStates();
    WriteHairsGroup();
}

void MainForm::ToggleRulerHairs() {
    const bool on = !hairs_.rulerHairsOn;
    hairs_.rulerHairsOn = on;
    settings_.useRulerHairs = on;
    // Turning ruler hairs off redraws both rulers, which clears any hair drawn on them.
    if (!on) DrawRulers();
    UpdateMenuStates();
    WriteHairsGroup();
}

// ---- Reader-drawn dimensions ----

void MainForm::ArmDimension() {
    // The prompt goes up before the tool is armed. PlanPressed takes it down once a dimension is
    // added, and EscapePressed takes it down when disarming.
    ShowPrompt(true);
    dims_.Arm();
}

void MainForm::RemoveLastDimension() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    RemoveLastReaderDimension(*plan);
    ShowElementCount();
    Repaint();
}

void MainForm::RemoveAllDimensions() {
    Plan* plan = OpenPlan();
    // Unlike RemoveLastDimension, which always recounts and repaints, this does nothing at all
    // when the plan holds no reader dimensions.
    if (!plan || !HasReaderDimensions(*plan)) return;
    RemoveAllReaderDimensions(*plan);
    ShowElementCount();
    Repaint();
}

void MainForm::PlanPressed(QPoint pos) {
    Plan* plan = OpenPlan();
    // Shift is read from the keyboard at the time of the press, not from the event. The plan may
    // be null and is handed to the tool as it is.
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    const DimensionTool::Press r = dims_.ButtonDown(drawing_.view, {pos.x(), pos.y()}, plan, image_->Canvas(),
                                                    settings_.drawLevelPlumbLines, shift, settings_.dim.endStyle);
    // Only Added has changed the plan, so only that case recounts, repaints and drops the prompt.
    // Started and Ignored leave the window unchanged.
    switch (r) {
    case DimensionTool::Press::LayerHidden:
        flash_->Flash(QStringLiteral("Active Layer Invisible"), kFlashTimeMs);
        break;
    case DimensionTool::Press::Added:
        ShowElementCount();
        Repaint();
        ShowPrompt(false);
        break;
    case DimensionTool::Press::Ignored:
    case DimensionTool::Press::Started:
        break;
    }
}

void MainForm::PlanMouseInside(bool inside) {
    if (!inside) {
        // When the mouse leaves, the hairs are taken off the canvas and the widget is updated so
        // the change shows.
        hairs_.Leave(image_->Canvas());
        image_->update();
        return;
    }
    // On entry, the canvas window origin is brought back to the view origin before any tool draws
    // on it.
    image_->Canvas().SetWindowOrigin(drawing_.view.viewOrigin);
    // A rubber band left from before would stay on the image otherwise.
    if (dims_.FirstPlaced()) Repaint();
}

void MainForm::ViewOriginMoved(PlanPoint from, PlanPoint to) {
    // Both the old and the new origin are passed on to the dimension tool.
    dims_.OriginMoved(from, to);
}

// ---- Keys ----

QPoint MainForm::MousePoint() const {
    // These positions and sizes are in device pixels, as PlanImage reports and takes them.
    return image_->MouseDevicePos();
}

bool MainForm::MouseInside() const {
    return image_->MouseInside();
}

void MainForm::SetMousePoint(QPoint p) {
    image_->SetMouseDevicePos(p);
}

QSize MainForm::DrawingArea() const {
    return image_->BitmapSize();
}

void MainForm::ClickAt(QPoint p) {
    // A click is replayed as a press at p followed by the tool's Clicked, in that order.
    PlanPressed(p);
    dims_.Clicked();
}

void MainForm::EscapePressed() {
    // Both states are taken before anything changes. Disarm runs even when only a repaint is
    // unfinished, and Escape does nothing further when neither state applies.
    const bool unfinished = unfinished_;
    const bool disarmed = dims_.Disarm();
    if (!unfinished && !disarmed) return;
    // A repaint not yet shown is repeated from the start, not moved along.
    if (unfinished && background_) background_->ForgetPictures();
    Repaint();
    // The prompt is taken down only when the tool had been armed.
    if (disarmed) ShowPrompt(false);
}

void MainForm::SetNoSnap() {
    dims_.SetNoSnap();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the watched objects get their events. Refused events are ignored and swallowed
    // by returning true.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Drop:
    case QEvent::Close:
        // Any of these may change or draw the plans: not while one is read.
        if (RefusedWhileReading(watched)) {
            event->ignore();
            return true;
        }
        // The drawing thread reads the plans (a wheel only moves the view).
        if (event->type() != QEvent::Wheel) StopBackgroundRepaint();
        break;
    default:
        break;
    }
    // Only key presses in a widget of this window are handled, and only once a key handler exists.
    if (event->type() == QEvent::KeyPress && keys_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A plain P or p triggers printing and is consumed. While the print entry is disabled, the
        // key falls through to the key handler.
        if (text == QStringLiteral("P") || text == QStringLiteral("p")) {
            // The print command, once printing is there to run it.
            if (menus_.print->isEnabled()) {
                menus_.print->trigger();
                return true;
            }
        }
        // A true answer from the key handler consumes the key; otherwise the window's normal
        // filtering runs.
        if (keys_->KeyDown(key->key(), key->modifiers())) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Layers ----

void MainForm::CreateLayerForm() {
    LayerFormHooks h;
    // The layer form reaches the window only through these hooks. This one calls OpenPlan on each
    // use, so the form always sees the current plan or null.
    h.plan = [this] { return OpenPlan(); };
    h.fileName = [this] { return state_.currentFileName; };
    h.repaint = [this] { Repaint(); };
    h.flash = [this](const QString& text) { flash_->Flash(text, kFlashTimeMs); };
    h.layersChanged = [this] { UpdateTitle(); };
    // An askLayerName from the options answers in place of the dialog. Otherwise a modal input
    // dialog is parented to layerForm_, read when the hook runs, after the form exists. Its line
    // edit is limited to kLayerNameMax characters, and cancelling gives nullopt.
    h.askName = [this](const QString& prompt, const QString& current) -> std::optional<QString> {
        if (options_.askLayerName) return options_.askLayerName(prompt, current);
        QInputDialog dialog(layerForm_);
        dialog.setWindowTitle(programTitle_);
        dialog.setLabelText(prompt);
        dialog.setTextValue(current);
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kLayerNameMax);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    };
    h.message = [this](const QString& text) { prompter_->Show(text); };
    h.allVisible = [this] { AllLayersVisible(); };
    h.nonActiveInvisible = [this] { NonActiveLayersInvisible(); };
    // When the form hides itself, the menu states are refreshed and focus returns to the main
    // window.
    h.hidden = [this] {
        UpdateMenuStates();
        activateWindow();
    };
    // The form is created hidden; ToggleLayerDialog shows it.
    layerForm_ = new LayerForm(this, std::move(h), iniPath_);
    layerForm_->hide();
}

void MainForm::ToggleLayerDialog() {
    // The checked state of the Show Layer Dialog entry decides whether the form is shown or
    // hidden.
    const bool show = menus_.showLayers->isChecked();
    layerForm_->setVisible(show);
    // Placed once shown, when its final size and frame are known.
    if (show) layerForm_->PlaceFirstBeside(QRect(image_->mapToGlobal(QPoint(0, 0)), image_->size()));
    // The panel is refreshed each time the form is shown, so it reflects the current plan.
    if (show) layerForm_->RefreshLayersPanel();
    activateWindow();
}

void MainForm::AllLayersVisible() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    // Every layer is made visible, then the panel and the picture are both brought up to date.
    plan->Layers().SetAllVisible(true);
    layerForm_->RefreshLayersPanel();
    Repaint();
}

void MainForm::NonActiveLayersInvisible() {
    Plan* plan = OpenPlan();
    if (!plan) return;
    LayerTable& table = plan->Layers();
    table.SetAllVisible(false);
    // After every layer is hidden, the active layer is made visible again, so it is the one left
    // showing.
    if (!table.ActiveLayerVisible()) table.SetLayerVisible(table.ActiveLayerName(), true);
    layerForm_->RefreshLayersPanel();
    Repaint();
}

}  // namespace krvvu
