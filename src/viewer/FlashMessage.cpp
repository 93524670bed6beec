/*
 * Swaps the label between red text on the parent's window colour and window-coloured text on red
 * on each QTimer tick, counting the swaps down so it settles on red text.
 */
#include "viewer/FlashMessage.h"

namespace krvvu {

FlashMessage::FlashMessage(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("FlashMsg1"));
    setAutoFillBackground(true);
    setMargin(2);
    hide();
    connect(&timer_, &QTimer::timeout, this, &FlashMessage::Toggle);
}

void FlashMessage::Flash(const QString& text, int colourTimeMs, int flashForMs) {
    setText(text);
    inverted_ = true;
    // inverted_ is set to true and then toggled, so the first colours shown are the resting ones,
    // red text.
    Toggle();
    const int period = std::max(colourTimeMs, 50);
    // An even number of swaps ends on the resting colours, red text.
    swapsLeft_ = std::max(flashForMs / period, 0) & ~1;
    if (swapsLeft_ > 0) timer_.start(period);
    show();
}

void FlashMessage::Stop() {
    timer_.stop();
    hide();
}

void FlashMessage::Toggle() {
    // The count falls only while the timer runs, so the direct call from Flash spends no swap.
    if (timer_.isActive() && --swapsLeft_ <= 0) timer_.stop();
    inverted_ = !inverted_;
    const QColor window = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, inverted_ ? QColor(Qt::red) : window);
    pal.setColor(QPalette::WindowText, inverted_ ? window : QColor(Qt::red));
    setPalette(pal);
}

}  // namespace krvvu
