// The DXF export's options: the DXF version, whether hidden texts and
// dimensions go out all the same, and one DXF layer or one per plan layer
// (visible ones or all). It shows what the plan holds so the choice is
// informed, and enables only the choices that mean something for it.
#pragma once

#include <QDialog>
#include <optional>

#include "export/DxfExport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace krvvu {

// What the form shows about the plan and the view.
struct DxfOptionsFacts {
    QString dxfFileName;   // for the caption "Export to:   " + name
    QString planFileName;  // as the information lines name it
    int layers = 0;
    int invisibleLayers = 0;
    bool textsHidden = false;
    bool dimensionsHidden = false;
};

class DxfExportOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit DxfExportOptionsForm(const DxfOptionsFacts& facts, QWidget* parent = nullptr);

    // The options as the controls stand.
    DxfExportOptions Options() const;

    QRadioButton* Version2000() const { return v2000_; }
    QRadioButton* Version14() const { return v14_; }
    QCheckBox* HiddenText() const { return hiddenText_; }
    QCheckBox* HiddenDimensions() const { return hiddenDims_; }
    QRadioButton* OneLayer() const { return oneLayer_; }
    QRadioButton* EachLayer() const { return eachLayer_; }
    QRadioButton* VisibleOnly() const { return visibleOnly_; }
    QRadioButton* AllLayers() const { return allLayers_; }
    QPushButton* ExportButton() const { return export_; }
    // The information lines, top to bottom.
    QStringList InfoLines() const;

    // Runs the form; the options when it ends with "Export to DXF File".
    static std::optional<DxfExportOptions> Ask(const DxfOptionsFacts& facts, QWidget* parent);

private:
    void UpdateEnabled();

    bool manyLayers_ = false;
    QRadioButton* v2000_ = nullptr;
    QRadioButton* v14_ = nullptr;
    QCheckBox* hiddenText_ = nullptr;
    QCheckBox* hiddenDims_ = nullptr;
    QRadioButton* oneLayer_ = nullptr;
    QRadioButton* eachLayer_ = nullptr;
    QRadioButton* visibleOnly_ = nullptr;
    QRadioButton* allLayers_ = nullptr;
    QPushButton* export_ = nullptr;
    std::vector<QLabel*> info_;
};

}  // namespace krvvu
