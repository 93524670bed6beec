// The flashing message of the main window: a short warning whose colours
// alternate until it is stopped.
#pragma once

#include <QLabel>
#include <QTimer>

namespace krvvu {

class FlashMessage : public QLabel {
    Q_OBJECT
public:
    explicit FlashMessage(QWidget* parent = nullptr);
    // Shows the text, red on the window colour, swapping every colourTimeMs.
    void Flash(const QString& text, int colourTimeMs = 300);
    void Stop();
    bool Flashing() const { return timer_.isActive(); }

private:
    void Toggle();

    QTimer timer_;
    bool inverted_ = false;
};

}  // namespace krvvu
