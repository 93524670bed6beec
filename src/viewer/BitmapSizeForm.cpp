/*
 * Asks for an exported picture's width and height in two spin boxes, kept in step through a
 * BitmapSizeModel built from the aspect. An edit in either box goes to the model, and ShowModel
 * then writes both of the model's sides back into the boxes with their signals blocked. Ask
 * returns the model's size only when the form is accepted.
 */
#include "viewer/BitmapSizeForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "viewer/HelpServices.h"

namespace krvvu {

BitmapSizeForm::BitmapSizeForm(const QString& topLine, double aspect, QWidget* parent)
    : QDialog(parent), model_(aspect) {
    setObjectName(QStringLiteral("GetBitmapSizeForm"));
    setWindowTitle(QStringLiteral("Bitmap Size"));
    SetHelpPage(this, QStringLiteral("export_options.html"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QLabel(topLine, this);
    top->setObjectName(QStringLiteral("lblTopLine"));
    column->addWidget(top);

    auto* row = new QHBoxLayout();
    auto field = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // Both boxes allow 0 up to kMaxExportSide, and QSpinBox clamps any value ShowModel sets
        // into that range.
        box->setRange(0, kMaxExportSide);
        return box;
    };
    width_ = field("edWidth");
    height_ = field("edHeight");
    row->addWidget(new QLabel(QStringLiteral(" Width "), this));
    row->addWidget(width_);
    row->addWidget(new QLabel(QStringLiteral("x"), this));
    row->addWidget(new QLabel(QStringLiteral("Height"), this));
    row->addWidget(height_);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout();
    accept_ = new QPushButton(QStringLiteral("&Accept"), this);
    accept_->setObjectName(QStringLiteral("btnAccept"));
    accept_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    // Needs both boxes to exist already, and runs before the connects, so the first display of the
    // model's values starts no handler.
    ShowModel();
    connect(width_, &QSpinBox::valueChanged, this, [this](int w) {
        model_.SetWidth(w);
        // Putting the model's height into the other box would emit valueChanged and feed that
        // value back through SetHeight; the blockers in ShowModel stop that loop.
        ShowModel();
    });
    connect(height_, &QSpinBox::valueChanged, this, [this](int h) {
        model_.SetHeight(h);
        ShowModel();
    });
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BitmapSizeForm::ShowModel() {
    const QSignalBlocker w(width_), h(height_);
    width_->setValue(model_.Width());
    height_->setValue(model_.Height());
}

std::optional<QSize> BitmapSizeForm::Ask(const QString& topLine, double aspect, QWidget* parent) {
    BitmapSizeForm form(topLine, aspect, parent);
    // The Cancel button and closing the window both reject, so only Accept yields a size.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Chosen();
}

}  // namespace krvvu
