#include "viewer/FlashMessage.h"

namespace krvvu {

FlashMessage::FlashMessage(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("FlashMsg1"));
    setAutoFillBackground(true);
    setMargin(2);
    hide();
    connect(&timer_, &QTimer::timeout, this, &FlashMessage::Toggle);
}

void FlashMessage::Flash(const QString& text, int colourTimeMs) {
    setText(text);
    inverted_ = true;
    Toggle();
    timer_.start(std::max(colourTimeMs, 50));
    show();
}

void FlashMessage::Stop() {
    timer_.stop();
    hide();
}

void FlashMessage::Toggle() {
    inverted_ = !inverted_;
    const QColor window = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, inverted_ ? QColor(Qt::red) : window);
    pal.setColor(QPalette::WindowText, inverted_ ? window : QColor(Qt::red));
    setPalette(pal);
}

}  // namespace krvvu
