/*
 * Runs the detailed preview dialog. The constructor builds the zoom box, the ten text size buttons
 * and the scroll area. Render then lays out the sheet with LayOutDetail, picks a view zoom with
 * DetailZoomFor and draws the plan into a raster picture, which is stretched onto a white page
 * image. Choosing a zoom or a text factor changes the shared Settings, writes that single key to
 * the ini file and renders again, keeping the scroll place. SetTextLimits surveys the plan's texts
 * at printer resolution and opens the limit list, and every ending goes through done, which stores
 * the window's place.
 */
#include "print/DetailForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "plan/Plan.h"
#include "plan/Prompter.h"
#include "print/DetailLayout.h"
#include "print/TextLimitedForm.h"
#include "print/TextPrePass.h"
#include "print/WindowPlace.h"
#include "session/HelpPage.h"
#include "settings/Placement.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

// These are in the same order as kFactorCaptions, so a radio button's id is the position of its
// percentage here.
const std::array<int, kTextFactorCount> kPreviewTextFactors = {25, 50, 75, 90, 100, 110, 125, 150, 175, 200};

int PreviewTextFactorItem(int factor) {
    for (int i = 0; i < kTextFactorCount; ++i)
        if (kPreviewTextFactors[size_t(i)] == factor) return i;
    // Index 4 holds 100, so a stored factor that matches none of the ten, such as 80, lands on it.
    return 4;  // " Actual Size"
}

namespace {

// The section of the settings file that keeps the window's place.
constexpr const char* kFormName = "DetailForm";

// The zoom box's items come in this order, so an item index picks its entry here; ZoomChosen
// clamps the index to these four.
constexpr int kZooms[] = {100, 75, 50, 25};
constexpr const char* kFactorCaptions[kTextFactorCount] = {" 25%",  " 50%",  " 75%",  " 90%",  " Actual Size",
                                                           " 110%", " 125%", " 150%", " 175%", " 200%"};

}  // namespace

DetailForm::DetailForm(DetailEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    setWindowTitle(QStringLiteral("Detailed Preview"));
    SetHelpPage(this, QStringLiteral("detailed_preview.html"));
    setObjectName(QLatin1String(kFormName));
    // The first time over the program's main window (the outermost window
    // above this one), afterwards where the reader left it.
    QWidget* main = parent ? parent->window() : nullptr;
    while (main && main->parentWidget()) main = main->parentWidget()->window();
    // Without a parent the dialog keeps Qt's own geometry until a stored placement applies.
    if (main) setGeometry(main->geometry());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Left unstored, the place stays over the main window.
    if (!env_.iniPath.isEmpty() && HasPlacement(env_.iniPath, QLatin1String(kFormName)))
        PlaceWindow(this, env_.iniPath, QLatin1String(kFormName));
    // A stored zoom of 25 or more is taken as is; otherwise it is 50 on a screen under 800 pixels
    // wide and 75 elsewhere, with 1024 assumed when no screen is found. It is written back at once
    // so the first choice is remembered.
    zoom_ = FirstPreviewZoom(env_.settings->previewSizeFactor, screen ? screen->geometry().width() : 1024);
    env_.settings->previewSizeFactor = zoom_;

    auto* v = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QAction* help = menus->addAction(QStringLiteral("&Help"), this,
                                     [this] { env_.openHelp(QStringLiteral("detailed_preview.html")); });
    // With no openHelp function the item is greyed out rather than calling an empty std::function.
    help->setEnabled(bool(env_.openHelp));
    v->setMenuBar(menus);

    auto* top = new QHBoxLayout;
    zoomBox_ = new QComboBox(this);
    for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z));
    zoomBox_->setEditText(QStringLiteral("%1%").arg(zoom_));
    // A stored zoom that is not among the four leaves the box on its first item.
    for (int i = 0; i < 4; ++i)
        if (kZooms[i] == zoom_) zoomBox_->setCurrentIndex(i);
    top->addWidget(zoomBox_);

    auto* factorGroup = new QGroupBox(QStringLiteral(" Adjust the size of text in printout"), this);
    auto* fl = new QHBoxLayout(factorGroup);
    auto* buttons = new QButtonGroup(factorGroup);
    for (int i = 0; i < kTextFactorCount; ++i) {
        factors_[size_t(i)] = new QRadioButton(QString::fromLatin1(kFactorCaptions[i]), factorGroup);
        buttons->addButton(factors_[size_t(i)], i);
        fl->addWidget(factors_[size_t(i)]);
    }
    factors_[size_t(PreviewTextFactorItem(env_.settings->textSizeFactor))]->setChecked(true);
    top->addWidget(factorGroup, 1);

    auto* limits = new QVBoxLayout;
    limits->addWidget(new QLabel(QStringLiteral(" Set a Maximum limit for text scaling"), this));
    auto* setLimits = new QPushButton(QStringLiteral("Set Text Limits"), this);
    limits->addWidget(setLimits);
    top->addLayout(limits);
    v->addLayout(top);

    scroll_ = new QScrollArea(this);
    image_ = new QLabel;
    image_->setContentsMargins(10, 10, 10, 10);
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(image_);
    // The widget is not resizable, so the label keeps the page's size and the scroll bars appear
    // when the page is larger than the view.
    scroll_->setWidgetResizable(false);
    v->addWidget(scroll_, 1);

    auto* ends = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Print Plan"), this);
    auto* control = new QPushButton(QStringLiteral("Printer &Control Screen"), this);
    auto* drawing = new QPushButton(QStringLiteral("&Drawing Screen"), this);
    ends->addWidget(print);
    ends->addWidget(control);
    ends->addWidget(drawing);
    v->addLayout(ends);

    connect(print, &QPushButton::clicked, this, [this] { done(PrintPlan); });
    connect(control, &QPushButton::clicked, this, [this] { done(ControlScreen); });
    connect(drawing, &QPushButton::clicked, this, [this] { done(DrawingScreen); });
    connect(setLimits, &QPushButton::clicked, this, &DetailForm::SetTextLimits);
    connect(zoomBox_, &QComboBox::activated, this, &DetailForm::ZoomChosen);
    // Each button's id is its index, so idClicked hands TextFactorChosen the position in
    // kPreviewTextFactors.
    connect(buttons, &QButtonGroup::idClicked, this, &DetailForm::TextFactorChosen);
    // The page is drawn once before the dialog first shows.
    Render();
}

void DetailForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Coming back to the front shows the current geometry and settings.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Render();
}

void DetailForm::Render() {
    // This is the zoom as a fraction: 75 % gives 0.75.
    const double p = zoom_ * 0.01;
    const DetailLayout layout = LayOutDetail(env_.geometry, env_.margins, p, env_.settings->centerPrintedPlan);
    const DetailZoom zoom = DetailZoomFor(env_.extent, layout.plan.size());
    // The preview draws with a context of its own: zoom, preview switch and
    // fraction never reach the window's drawing, also when a text fails.
    DrawContext ctx = env_.ctx;
    ctx.settings = *env_.settings;
    ctx.view.zoomSetting = ctx.view.zoomDivisor = zoom.divisor;
    ctx.view.viewOrigin = {0, 0};
    ctx.view.previewActive = true;
    ctx.view.previewFraction = float(p);
    ctx.mainCanvas = nullptr;
    ctx.repaintIndex = nullptr;
    ctx.repaintArmed = true;
    ctx.layers = &env_.plan->Layers();
    ctx.planFileName = env_.plan->fileName;
    // The canvas is never smaller than 1 by 1, even for an empty extent.
    RasterCanvas picture(std::max(1, zoom.picture.width()), std::max(1, zoom.picture.height()));
    // A drawing failure goes to the prompter; the page is still built with whatever the picture
    // holds.
    ReportFailure(env_.prompter, [&] { RepaintView(ctx, env_.plan, picture); });
    page_ = QImage(layout.sheet.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page_.fill(Qt::white);
    QPainter painter(&page_);
    // drawImage into a rectangle scales, so the picture is stretched or shrunk onto the plan
    // rectangle.
    painter.drawImage(layout.plan, picture.Image());
    painter.end();
    image_->setPixmap(QPixmap::fromImage(page_));
    // The extra 20 pixels cover the label's 10 pixel margins on each side.
    image_->resize(page_.size() + QSize(20, 20));
}

void DetailForm::ZoomChosen(int item) {
    const int old = zoom_;
    const int chosen = kZooms[std::clamp(item, 0, 3)];
    QScrollBar* h = scroll_->horizontalScrollBar();
    QScrollBar* v = scroll_->verticalScrollBar();
    // This is the scroll place per percent of zoom: 300 at 75 % gives 4, which puts the bar at 400
    // after a change to 100 %.
    const double x = double(h->value()) / old, y = double(v->value()) / old;
    zoom_ = chosen;
    // Rendering comes first so that the label has its new size and the scroll bars their new
    // ranges before the values are set.
    Render();
    h->setValue(RoundInt(x * zoom_));
    v->setValue(RoundInt(y * zoom_));
    env_.settings->previewSizeFactor = zoom_;
    ReportFailure(env_.prompter, [&] { WriteSingleKey(env_.iniPath, *env_.settings, SingleKey::PreviewSizeFactor); });
}

void DetailForm::TextFactorChosen(int item) {
    // The clamp keeps any id inside the ten entries.
    env_.settings->textSizeFactor = kPreviewTextFactors[size_t(std::clamp(item, 0, kTextFactorCount - 1))];
    ReportFailure(env_.prompter, [&] { WriteSingleKey(env_.iniPath, *env_.settings, SingleKey::TextSizeFactor); });
    QScrollBar* h = scroll_->horizontalScrollBar();
    QScrollBar* v = scroll_->verticalScrollBar();
    // The text factor does not enter LayOutDetail, so the sheet keeps its size and the same pixel
    // offsets still point at the same place.
    const int x = h->value(), y = v->value();
    Render();
    h->setValue(x);
    v->setValue(y);
}

void DetailForm::SetTextLimits() {
    // The texts are looked at on a canvas of the printer's resolution; no
    // printer document is needed for that.
    DrawContext ctx = env_.ctx;
    ctx.settings = *env_.settings;
    ctx.view.zoomDivisor = 1;
    ctx.view.viewOrigin = {0, 0};
    ctx.view.printScaleX = float(env_.geometry.sx);
    ctx.view.printScaleY = float(env_.geometry.sy);
    ctx.printScaleText = RatioText(env_.geometry.n, ctx.view.metricMode);
    // 600 dots per inch is assumed when no printer is set.
    RecordingCanvas survey({1, 1}, env_.printer ? env_.printer->resolution() : 600);
    std::vector<LimitedText> limited;
    // A failing survey is reported and ends the command without opening the list.
    if (!ReportFailure(env_.prompter, [&] { limited = SurveyPlanText(ctx, *env_.plan, survey); })) return;
    const int most = env_.settings->maxPrintedTextSize;
    // When texts exceed the limit, or no limit is set (0), the list opens at once. Otherwise the
    // reader is asked first, and with no prompter the answer counts as No.
    if (limited.empty() && most != 0) {
        const QString text =
            QStringLiteral("No text in this plan will print larger than the current pre-set limit of ") +
            QString::number(most) + QStringLiteral(" pt") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
            QStringLiteral("Do you want to change the pre-set limit?");
        const Button answer = env_.prompter ? env_.prompter->Ask(MsgKind::Confirmation, text, BtnYes | BtnNo) : BtnNo;
        if (answer != BtnYes) return;
    }
    TextLimitFormEnv limitEnv{env_.plan, env_.settings, env_.iniPath, env_.prompter, false, env_.openHelp};
    TextLimitedForm form(std::move(limited), std::move(limitEnv), this);
    // A supplied runTextLimits runs the form in place of its own modal loop.
    if (env_.runTextLimits) {
        env_.runTextLimits(form);
    } else {
        form.exec();
    }
    // The page is drawn again so the limits just set show.
    Render();
}

void DetailForm::done(int result) {
    // The three buttons, accept and reject all end here, so the place is kept however the dialog
    // closes.
    if (!env_.iniPath.isEmpty()) KeepWindowPlace(this, env_.iniPath, QLatin1String(kFormName));
    QDialog::done(result);
}

}  // namespace krvvu
