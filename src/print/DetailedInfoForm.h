// The print scale information opened from the print setup: the scale, plan
// and paper now in use, and "What If?": the paper a chosen ratio would need.
// It works on a copy of the setup's choices and changes nothing in them.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "draw/view/LengthFormat.h"
#include "print/PrintGeometry.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace krvvu {

// What the print setup hands over.
struct PrintScaleInfoSource {
    int ratio = kDefaultManualRatio;  // the manual ratio entry
    std::array<bool, kPresetCount> presetChecked{};
    std::array<bool, kPresetCount> presetEnabled{};
    bool portrait = true;
    bool metricMode = false;
    QString planFileName;
    QString paperName;  // the paper as the printer names it
    PrintGeometry geometry;
    GeometryInputs inputs;  // for the size at another ratio
    PageMargins margins;
    LengthFormatOptions lengthOptions;
    // Opens a page of the help folder; empty: the help item is disabled.
    std::function<void(const QString& page)> openHelp;
};

class DetailedInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit DetailedInfoForm(PrintScaleInfoSource source, QWidget* parent = nullptr);

    QSpinBox* RatioEntry() const { return ratio_; }
    QLabel* RatioCaption() const { return ratioCaption_; }
    QLabel* ScaleCaption() const { return scaleCaption_; }
    QLabel* PlanCaption() const { return planCaption_; }
    QLabel* PaperCaption() const { return paperCaption_; }
    QLabel* InfoLines() const { return infoLines_; }
    QListWidget* Results() const { return results_; }
    QRadioButton* PresetButton(int i) const { return presets_[size_t(i)]; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QRadioButton* PortraitButton() const { return portrait_; }
    bool Activated() const { return activated_; }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void MarkActivated();
    void WhatIf();

    PrintScaleInfoSource source_;
    bool activated_ = false;

    QSpinBox* ratio_ = nullptr;
    QLabel* ratioCaption_ = nullptr;
    QLabel* scaleCaption_ = nullptr;
    QLabel* planCaption_ = nullptr;
    QLabel* paperCaption_ = nullptr;
    QLabel* infoLines_ = nullptr;
    QListWidget* results_ = nullptr;
    std::array<QRadioButton*, kPresetCount> presets_{};
    QRadioButton* landscape_ = nullptr;
    QRadioButton* portrait_ = nullptr;
};

}  // namespace krvvu
