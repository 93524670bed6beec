// The reader's own paper size for the print manager: width and height in
// centimetres or inches, handed on in millimetres; the typed texts are
// kept in the settings for next time.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace krvvu {

class Prompter;
struct Settings;

class UserPaperForm : public QDialog {
    Q_OBJECT
public:
    UserPaperForm(Settings& settings, bool metricMode, Prompter* prompter, QWidget* parent = nullptr);

    // "Accept": both entries read as numbers close the form with OK, else
    // the message says which is wrong and the form stays.
    void AcceptEntries();

    double WidthMm() const { return widthMm_; }
    double LengthMm() const { return lengthMm_; }
    QLineEdit* WidthEntry() const { return width_; }
    QLineEdit* HeightEntry() const { return height_; }
    QRadioButton* CentimetreButton() const { return cm_; }

private:
    Settings& settings_;
    Prompter* prompter_;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QRadioButton* cm_ = nullptr;
    QRadioButton* inches_ = nullptr;
    double widthMm_ = 0;
    double lengthMm_ = 0;
};

}  // namespace krvvu
