/*
 * Builds a modal question that puts the given text over a row of three buttons, Load from Disk,
 * Switch to Loaded Plan and Cancel, and reports which one was pressed. Each button stores its
 * choice in chosen_ and accepts the dialog. Ask runs the dialog and returns that choice, which
 * stays Cancel when the window is closed without a button.
 */
#include "viewer/AlreadyLoadedDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "viewer/MessageBoxPrompter.h"

namespace krvvu {

AlreadyLoadedDialog::AlreadyLoadedDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Plan is already loaded"));
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(DisplayText(text), this);
    // Plain text, so markup characters in the message are shown as typed.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    auto add = [&](const char* name, const QString& caption, AlreadyLoadedChoice choice) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, choice] {
            chosen_ = choice;
            accept();
        });
        return b;
    };
    add("LoadCMD", QStringLiteral("&Load from Disk "), AlreadyLoadedChoice::LoadFromDisk);
    add("SwitchCMD", QStringLiteral(" &Switch to Loaded Plan "), AlreadyLoadedChoice::SwitchToLoaded);
    QPushButton* cancel = add("CancelCMD", QStringLiteral(" &Cancel "), AlreadyLoadedChoice::Cancel);
    // Enter picks Cancel unless focus is on another button.
    cancel->setDefault(true);
    column->addLayout(row);
}

AlreadyLoadedChoice AlreadyLoadedDialog::Ask(const QString& text, QWidget* parent) {
    AlreadyLoadedDialog d(text, parent);
    d.exec();
    return d.Chosen();
}

}  // namespace krvvu
