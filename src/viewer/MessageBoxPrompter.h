// Messages and questions of the viewer as modal message boxes.
#pragma once

#include <QPointer>
#include <QString>

#include "plan/Prompter.h"

class QWidget;

namespace krvvu {

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // The caption of the boxes: the program title.
    void SetTitle(const QString& title) { title_ = title; }
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override;

private:
    QPointer<QWidget> parent_;
    QString title_ = QStringLiteral("Korvane Viewer");
};

// Message texts keep Windows line breaks (CR LF, or CR alone); a label wants LF.
QString DisplayText(const QString& text);

}  // namespace krvvu
