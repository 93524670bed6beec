/*
 * Builds the strip of sunken panels under the plan, from left to right: the two cursor read-outs,
 * a 4-by-4 grid of move-view panels, the mode and count labels, the zoom read-out with four
 * buttons, and two link labels that take the spare width. Button clicks go straight to the class's
 * signals. Presses on the mode panel and the move-view panels reach eventFilter, which works only
 * on objects it was installed on, as the constructor and BuildMoveViewPanels do. The Set methods
 * write label text, and SetHighlight repaints the grid and remembers the chosen number.
 */
#include "viewer/StatusPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace krvvu {

namespace {

// The colour of a highlighted move-view panel and also the background of their holder, so a
// highlighted panel blends into the frame around the grid.
constexpr QColor kNavy(0x00, 0x00, 0x80);

QFrame* SunkenPanel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QToolButton* Button(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Changes only the Window role, which shows only on frames whose background is auto-filled, as the
// move-view holder and panels are.
void Paint(QFrame* f, const QColor& c) {
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, c);
    f->setPalette(pal);
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlStatus"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    QFrame* snap = SunkenPanel(this, QStringLiteral("pnlSnap"));
    auto* snapRows = new QVBoxLayout(snap);
    snapRows->setContentsMargins(4, 2, 4, 2);
    xMatrix_ = new QLabel(snap);
    xMatrix_->setObjectName(QStringLiteral("XMatrix"));
    xMatrix_->setToolTip(QStringLiteral("Shows dist from left"));
    yMatrix_ = new QLabel(snap);
    yMatrix_->setObjectName(QStringLiteral("Ymatrix"));
    yMatrix_->setToolTip(QStringLiteral("Shows dist from top"));
    snapRows->addWidget(xMatrix_);
    snapRows->addWidget(yMatrix_);
    snap->setMinimumWidth(150);
    row->addWidget(snap);

    row->addWidget(BuildMoveViewPanels());

    modePanel_ = SunkenPanel(this, QStringLiteral("Panel1"));
    auto* modeRows = new QVBoxLayout(modePanel_);
    modeRows->setContentsMargins(4, 2, 4, 2);
    mode_ = new QLabel(modePanel_);
    mode_->setObjectName(QStringLiteral("lblMode"));
    mode_->setCursor(Qt::PointingHandCursor);
    count_ = new QLabel(modePanel_);
    count_->setObjectName(QStringLiteral("lblCount"));
    modeRows->addWidget(mode_);
    modeRows->addWidget(count_);
    // Both the frame and its label are watched, so a left press on either one emits ModeClicked.
    modePanel_->installEventFilter(this);
    mode_->installEventFilter(this);
    modePanel_->setMinimumWidth(110);
    row->addWidget(modePanel_);

    QFrame* size = SunkenPanel(this, QStringLiteral("pnlSize"));
    auto* sizeGrid = new QGridLayout(size);
    sizeGrid->setContentsMargins(4, 2, 4, 2);
    auto* label3 = new QLabel(QStringLiteral("Drawing Area"), size);
    label3->setObjectName(QStringLiteral("Label3"));
    perPixel_ = new QLabel(size);
    perPixel_->setObjectName(QStringLiteral("lblInPerPixel"));
    perPixel_->setMinimumWidth(110);
    sizeGrid->addWidget(label3, 0, 0);
    sizeGrid->addWidget(perPixel_, 1, 0);
    auto* buttons = new QHBoxLayout;
    QToolButton* out = Button(size, QStringLiteral("ScaleOutCMD"), QStringLiteral("-"), QStringLiteral("Zoom Out"));
    QToolButton* in = Button(size, QStringLiteral("ScaleInCMD"), QStringLiteral("+"), QStringLiteral("Zoom In"));
    QToolButton* fit = Button(size, QStringLiteral("FitToView2CMD"), QStringLiteral("Fit"),
                              QStringLiteral("Fit Plan To Viewing Area"));
    QToolButton* ul =
        Button(size, QStringLiteral("UpperLeftCMD"), QStringLiteral("\u2196"), QStringLiteral("Move to upper left"));
    for (QToolButton* b : {out, in, fit, ul}) buttons->addWidget(b);
    sizeGrid->addLayout(buttons, 0, 1, 2, 1);
    row->addWidget(size);
    // The clicks are connected to signals directly, so the panel does nothing on a click itself;
    // whatever listens to the signal acts on it.
    connect(out, &QToolButton::clicked, this, &StatusPanel::ScaleOutClicked);
    connect(in, &QToolButton::clicked, this, &StatusPanel::ScaleInClicked);
    connect(fit, &QToolButton::clicked, this, &StatusPanel::FitClicked);
    connect(ul, &QToolButton::clicked, this, &StatusPanel::UpperLeftClicked);

    QFrame* links = SunkenPanel(this, QStringLiteral("Panel2"));
    auto* linkRows = new QVBoxLayout(links);
    linkRows->setContentsMargins(4, 2, 4, 2);
    auto* site = new QLabel(
        QStringLiteral("visit our web site at: <a href=\"https://korvane.example.com/\">korvane.example.com</a>"),
        links);
    auto* orders = new QLabel(
        QStringLiteral("Web site orders: <a href=\"https://korvane.example.com/order\">korvane.example.com/order</a>"),
        links);
    // Rich text with external links lets a click open the link in the system browser instead of
    // emitting any signal.
    for (QLabel* l : {site, orders}) {
        l->setOpenExternalLinks(true);
        l->setTextFormat(Qt::RichText);
        linkRows->addWidget(l);
    }
    row->addWidget(links, 1);
}

QWidget* StatusPanel::BuildMoveViewPanels() {
    auto* holder = new QFrame(this);
    holder->setObjectName(QStringLiteral("pnlZoomBtns"));
    holder->setAutoFillBackground(true);
    Paint(holder, kNavy);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    // Numbers run 1..kMoveViewPanels and fill four columns row by row; panel 6, for instance,
    // lands at row (6-1)/4 = 1, column (6-1)%4 = 1.
    for (int n = 1; n <= kMoveViewPanels; ++n) {
        auto* p = new QFrame(holder);
        // eventFilter reads the number in the object name back to report which panel was pressed.
        p->setObjectName(QStringLiteral("pnlZoom") + QString::number(n));
        p->setFixedSize(11, 12);
        p->setAutoFillBackground(true);
        Paint(p, Qt::white);
        p->setCursor(Qt::PointingHandCursor);
        // The shortcut number in the hint is capped at 9, so panels 9 to 16 all name Shift F9.
        p->setToolTip(QStringLiteral("Move plan view (Shift F") + QString::number(std::min(n, 9)) +
                      QStringLiteral(")"));
        p->installEventFilter(this);
        grid->addWidget(p, (n - 1) / 4, (n - 1) % 4);
        panels_[size_t(n - 1)] = p;
    }
    // Fixing the holder to its hint only after every panel is added keeps the grid at 11-by-12
    // cells with one-pixel gaps, whatever space the row offers.
    holder->setFixedSize(holder->sizeHint());
    return holder;
}

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only left presses are handled; the static_cast happens only after the type check has shown
    // the event is a mouse press.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == modePanel_ || watched == mode_) {
            emit ModeClicked();
            return true;
        }
        // In this file the filter is installed only on the mode frame, its label and the move-view
        // panels.
        const QString name = watched->objectName();
        if (name.startsWith(QStringLiteral("pnlZoom"))) {
            // The panel's number is the rest of its name.
            bool ok = false;
            // Seven is the length of "pnlZoom", so "pnlZoom12" yields 12; a rest that is not a
            // number, such as "Btns" in the holder's name, leaves ok false and the press goes on
            // to the base class.
            const int n = name.mid(7).toInt(&ok);
            if (ok) {
                emit MoveViewClicked(n);
                // Returning true consumes the press, so the panel under it does not also get it.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void StatusPanel::SetReadouts(const QString& x, const QString& y) {
    xMatrix_->setText(x);
    yMatrix_->setText(y);
}

void StatusPanel::SetMode(const QString& text) {
    mode_->setText(text);
}
void StatusPanel::SetCount(const QString& text) {
    count_->setText(text);
}
void StatusPanel::SetPerPixel(const QString& text) {
    perPixel_->setText(text);
}

// Any number outside 1..kMoveViewPanels, 0 included, paints every panel white, yet it is still
// stored and returned by Highlight.
void StatusPanel::SetHighlight(int panel) {
    highlight_ = panel;
    for (int n = 1; n <= kMoveViewPanels; ++n) Paint(panels_[size_t(n - 1)], n == panel ? kNavy : QColor(Qt::white));
}

}  // namespace krvvu
