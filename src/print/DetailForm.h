// The detailed preview: the printed page large, at a chosen zoom, with
// texts drawn at the sizes the print gives them; the text size factor can
// be chosen here and the text limits set. It ends with one of three
// results: print, back to the print setup, or back to the drawing.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

#include "draw/render/DrawContext.h"
#include "print/PrintGeometry.h"

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QScrollArea;

namespace krvvu {

class Plan;
class Prompter;
class TextLimitedForm;
struct Settings;

struct DetailEnv {
    Plan* plan = nullptr;  // moved to its corner by the print setup
    DrawContext ctx;       // the window's drawing context
    Settings* settings = nullptr;
    QString iniPath;
    Prompter* prompter = nullptr;
    QPrinter* printer = nullptr;  // its resolution sizes the texts for the limit list
    PrintGeometry geometry;
    PageMargins margins;
    PlanExtent extent;
    std::function<void(const QString& page)> openHelp;
    // Runs the limit list; empty: its own modal loop.
    std::function<int(TextLimitedForm&)> runTextLimits;
};

inline constexpr int kTextFactorCount = 10;
// The text size factor group's percentages; a stored factor not among them
// shows as " Actual Size" (100).
extern const std::array<int, kTextFactorCount> kPreviewTextFactors;
int PreviewTextFactorItem(int factor);

class DetailForm : public QDialog {
    Q_OBJECT
public:
    // What the preview ended with (the dialog's result code).
    enum Result { PrintPlan = 10, ControlScreen = 11, DrawingScreen = 12 };

    explicit DetailForm(DetailEnv env, QWidget* parent = nullptr);

    // Draws the page again at the current zoom and text settings.
    void Render();
    // "Set Text Limits".
    void SetTextLimits();

    int Zoom() const { return zoom_; }
    const QImage& Page() const { return page_; }
    QComboBox* ZoomBox() const { return zoomBox_; }
    QRadioButton* TextFactorButton(int i) const { return factors_[size_t(i)]; }

    // Keeps the window's place before it closes.
    void done(int result) override;

protected:
    void changeEvent(QEvent* e) override;

private:
    void ZoomChosen(int item);
    void TextFactorChosen(int item);

    DetailEnv env_;
    int zoom_ = 75;
    QImage page_;
    QComboBox* zoomBox_ = nullptr;
    std::array<QRadioButton*, kTextFactorCount> factors_{};
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
};

}  // namespace krvvu
