// The zoom bar: zoom in, the thirteen step buttons, zoom out and the close
// image. It shows a ZoomButtonState and reports clicks; the steps
// themselves are the navigator's.
#pragma once

#include <QFrame>
#include <array>

#include "session/ViewNavigator.h"

class QButtonGroup;
class QToolButton;

namespace krvvu {

class ZoomBar : public QFrame {
    Q_OBJECT
public:
    explicit ZoomBar(QWidget* parent = nullptr);

    void ShowState(const ZoomButtonState& state);
    // Captions and hints of the step buttons for the drawing mode.
    void SetMode(bool metric);
    QToolButton* StepButton(int s) const { return steps_[size_t(s)]; }
    QToolButton* ZoomInButton() const { return zoomIn_; }
    QToolButton* ZoomOutButton() const { return zoomOut_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

signals:
    void StepClicked(int step);
    void ZoomInClicked();
    void ZoomOutClicked();
    void CloseClicked();

private:
    // Picks the largest caption font, down to a small one, with which every
    // button takes its natural width inside the bar's present width.
    void FitCaptions();

    QToolButton* zoomIn_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* close_ = nullptr;
    std::array<QToolButton*, kZoomSteps> steps_{};
    QButtonGroup* group_ = nullptr;
};

}  // namespace krvvu
