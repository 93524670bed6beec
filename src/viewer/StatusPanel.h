// The status panel under the plan: the cursor read-outs, the sixteen
// move-view panels, the drawing mode and element count, the zoom read-out
// with its buttons and the web-site links.
#pragma once

#include <QFrame>
#include <array>

class QLabel;
class QToolButton;

namespace krvvu {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 65;
    static constexpr int kMoveViewPanels = 16;

    explicit StatusPanel(QWidget* parent = nullptr);

    void SetReadouts(const QString& x, const QString& y);
    void SetMode(const QString& text);
    void SetCount(const QString& text);
    void SetPerPixel(const QString& text);
    // Panel 1..16 navy, the others white; 0 for none.
    void SetHighlight(int panel);
    int Highlight() const { return highlight_; }
    QLabel* PerPixelLabel() const { return perPixel_; }
    QLabel* ModeLabel() const { return mode_; }
    QLabel* CountLabel() const { return count_; }

signals:
    void MoveViewClicked(int panel);
    void ScaleOutClicked();
    void ScaleInClicked();
    void FitClicked();
    void UpperLeftClicked();
    void ModeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildMoveViewPanels();

    QLabel* xMatrix_ = nullptr;
    QLabel* yMatrix_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* perPixel_ = nullptr;
    QFrame* modePanel_ = nullptr;
    std::array<QFrame*, kMoveViewPanels> panels_{};
    int highlight_ = 0;
};

}  // namespace krvvu
