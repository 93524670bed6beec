// The snapshot's "Page margin" form: the four margins in inches with two
// decimals, and whether they are forced. OK hands the values back; Cancel
// leaves the caller's margins as they were.
#pragma once

#include <QDialog>
#include <array>

#include "print/Snapshot.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

namespace krvvu {

class PageMarginForm : public QDialog {
    Q_OBJECT
public:
    explicit PageMarginForm(const SnapshotMargins& margins, QWidget* parent = nullptr);

    // The values as the entries show them now.
    SnapshotMargins Margins() const;

    QDoubleSpinBox* Entry(SnapshotMargins::Side side) const { return entries_[size_t(side)]; }
    QCheckBox* ForceBox() const { return force_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    std::array<QDoubleSpinBox*, 4> entries_{};
    QCheckBox* force_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace krvvu
