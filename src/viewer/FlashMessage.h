// The flashing message of the main window: a short warning whose colours
// alternate for a few seconds; then the text stays, red, until it is stopped
// (a warning that flashes for as long as the program runs wears the reader
// out and hides nothing more).
#pragma once

#include <QLabel>
#include <QTimer>

namespace krvvu {

class FlashMessage : public QLabel {
    Q_OBJECT
public:
    explicit FlashMessage(QWidget* parent = nullptr);
    static constexpr int kFlashForMs = 4000;
    // Shows the text, red on the window colour, swapping every colourTimeMs
    // for flashForMs.
    void Flash(const QString& text, int colourTimeMs = 300, int flashForMs = kFlashForMs);
    void Stop();
    bool Flashing() const { return timer_.isActive(); }

private:
    void Toggle();

    QTimer timer_;
    bool inverted_ = false;
    int swapsLeft_ = 0;
};

}  // namespace krvvu
