// The tip of the day window: one tip picture at a time under a "Did you
// know..." strip, with next and previous buttons and the start-up check box.
// It stays on top and is not modal; closing it keeps the state.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;

namespace krvvu {

class TipWiz;

// The picture of tip `index` from the tips folder ("TIP<index>.bmp"); a null
// image when it is missing.
QImage TipPicture(const QString& tipsFolder, int index);

class TipWindow : public QDialog {
    Q_OBJECT
public:
    TipWindow(TipWiz& tips, QString tipsFolder, const QString& programTitle, QWidget* parent = nullptr);

    // Draws the current tip's picture on white.
    void DrawTip();
    // The picture as shown, for tests.
    QImage Shown() const;
    QCheckBox* ShowOnStartupBox() const { return showBox_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void KeepState();

    TipWiz& tips_;
    QString folder_;
    QLabel* picture_ = nullptr;
    QCheckBox* showBox_ = nullptr;
};

}  // namespace krvvu
