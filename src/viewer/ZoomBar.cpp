/*
 * Builds one row of auto-raised tool buttons: zoom in, one checkable button per zoom step in an
 * exclusive group whose ids are the step numbers, zoom out, a stretch and the close button. Each
 * click is re-emitted as a signal. ShowState mirrors a navigator state into the buttons, and
 * SetMode rewrites the step captions. FitCaptions runs after every caption change and every resize
 * and shrinks the font of all buttons until the row fits the present width.
 */
#include "viewer/ZoomBar.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace krvvu {

namespace {

QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

ZoomBar::ZoomBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlZoomCtrl"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));  // $00C0DCC0
    setPalette(pal);
    setFrameShape(QFrame::StyledPanel);

    // The bar takes the width the window gives it and fits its captions into
    // it; the longer metric captions must not make the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // Without a size constraint the layout does not push the frame's minimum size up to its
    // contents, which the Ignored policy above relies on.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    zoomIn_ = MakeButton(this, QStringLiteral("ZoomInCtrlCMD"), QStringLiteral("Zoom In"), QStringLiteral("Zoom In"));
    row->addWidget(zoomIn_);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    static const char* const kNames[kZoomSteps] = {"Zoom0", "Zoom1", "Zoom2", "Zoom3",  "Zoom4",  "Zoom5", "Zoom6",
                                                   "Zoom7", "Zoom8", "Zoom9", "Zoom10", "Zoom11", "zoom12"};
    for (int s = 0; s < kZoomSteps; ++s) {
        QToolButton* b = MakeButton(this, QString::fromLatin1(kNames[s]), QString(), QString());
        b->setCheckable(true);
        // The step number is kept both as the group id, which idClicked reports, and as a "Tag"
        // property.
        b->setProperty("Tag", s);
        group_->addButton(b, s);
        steps_[size_t(s)] = b;
        row->addWidget(b);
    }
    zoomOut_ =
        MakeButton(this, QStringLiteral("ZoomoutCtrlCMD"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"));
    row->addWidget(zoomOut_);
    row->addStretch(1);
    close_ = MakeButton(this, QStringLiteral("ZoomButtonsCloseCMD"), QStringLiteral("\u00d7"),
                        QStringLiteral("Hide Zoom Button Bar. Turn on from the View Menu"));
    row->addWidget(close_);

    steps_[size_t(kDefaultZoomStep)]->setChecked(true);
    SetMode(false);
    connect(group_, &QButtonGroup::idClicked, this, &ZoomBar::StepClicked);
    connect(zoomIn_, &QToolButton::clicked, this, &ZoomBar::ZoomInClicked);
    connect(zoomOut_, &QToolButton::clicked, this, &ZoomBar::ZoomOutClicked);
    connect(close_, &QToolButton::clicked, this, &ZoomBar::CloseClicked);
}

void ZoomBar::ShowState(const ZoomButtonState& state) {
    zoomIn_->setEnabled(state.zoomInEnabled);
    zoomOut_->setEnabled(state.zoomOutEnabled);
    // A step outside 0..kZoomSteps-1, for instance -1, means no step is down.
    if (state.downStep >= 0 && state.downStep < kZoomSteps) {
        steps_[size_t(state.downStep)]->setChecked(true);
    } else if (QAbstractButton* b = group_->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted just for the moment of clearing.
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
    }
}

void ZoomBar::SetMode(bool metric) {
    for (int s = 0; s < kZoomSteps; ++s) {
        // The caption is what follows the first colon, trimmed: a hint "Step: 2 ft" gives "2 ft",
        // and with no colon indexOf gives -1, so the whole hint is used.
        const QString hint = ZoomStepHint(s, metric);
        steps_[size_t(s)]->setToolTip(hint);
        // The button shows the distance its hint names.
        steps_[size_t(s)]->setText(hint.mid(hint.indexOf(QLatin1Char(':')) + 1).trimmed());
    }
    FitCaptions();
}

void ZoomBar::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    FitCaptions();
}

void ZoomBar::FitCaptions() {
    constexpr qreal kSmallestPoints = 6.0;
    const QList<QToolButton*> buttons = findChildren<QToolButton*>();
    // Each fit restarts from the bar's own font, so widening the bar lets the captions grow back.
    const qreal base = QFontInfo(font()).pointSizeF();
    QFont f = font();
    // Steps down half a point at a time; a bar whose font starts at 9 points tries 9, 8.5, 8 and
    // so on, down to 6 at the least.
    for (qreal pt = base;; pt -= 0.5) {
        // The clamp keeps a base below the floor from being used; such a base stops after one pass
        // at 6 points.
        f.setPointSizeF(std::max(pt, kSmallestPoints));
        for (QToolButton* b : buttons) b->setFont(f);
        // Invalidating makes minimumSize be recomputed with the new fonts.
        layout()->invalidate();
        if (pt <= kSmallestPoints || layout()->minimumSize().width() <= width()) break;
    }
    layout()->activate();
}

}  // namespace krvvu
