// The picture size question of the picture exports: width and height in
// pixels, each following the other so that the plan keeps its aspect.
#pragma once

#include <QDialog>
#include <QSize>
#include <optional>

#include "export/PictureExport.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace krvvu {

class BitmapSizeForm : public QDialog {
    Q_OBJECT
public:
    // topLine: "Select the size of the " + extension + " file".
    BitmapSizeForm(const QString& topLine, double aspect, QWidget* parent = nullptr);

    QSpinBox* WidthField() const { return width_; }
    QSpinBox* HeightField() const { return height_; }
    QPushButton* AcceptButton() const { return accept_; }
    QSize Chosen() const { return {model_.Width(), model_.Height()}; }

    // Runs the form; the size when it ends with "&Accept".
    static std::optional<QSize> Ask(const QString& topLine, double aspect, QWidget* parent);

private:
    // Shows the model's values without the fields' change signals running
    // the other field's adjustment.
    void ShowModel();

    BitmapSizeModel model_;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QPushButton* accept_ = nullptr;
};

}  // namespace krvvu
