/*
 * Shows the prompter's messages and questions as modal message boxes. DisplayText converts line
 * breaks to LF. Ask picks the icon from the message kind, turns the Button flags into standard
 * buttons, and maps the button clicked back into a Button.
 */
#include "viewer/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace krvvu {

QString DisplayText(const QString& text) {
    QString t = text;
    // CR LF is replaced first and lone CR second, so "a\r\nb" gets one break, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

Button MessageBoxPrompter::Ask(MsgKind kind, const QString& text, Buttons buttons) {
    // QPointer is null once the parent is destroyed, and the active window is then used instead.
    QMessageBox box(parent_ ? parent_.data() : QApplication::activeWindow());
    switch (kind) {
    case MsgKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setWindowTitle(title_);
    box.setText(DisplayText(text));
    const std::vector<std::pair<Button, QMessageBox::StandardButton>> map = {
        {BtnYes, QMessageBox::Yes},       {BtnNo, QMessageBox::No},       {BtnOk, QMessageBox::Ok},
        {BtnCancel, QMessageBox::Cancel}, {BtnRetry, QMessageBox::Retry}, {BtnIgnore, QMessageBox::Ignore},
    };
    // A request with no buttons still shows an OK button.
    if (buttons == BtnNone) buttons = BtnOk;
    QMessageBox::StandardButtons standard;
    for (const auto& [b, sb] : map)
        if (buttons & b) standard |= sb;
    box.setStandardButtons(standard);
    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const auto& [b, sb] : map)
        if (sb == clicked) return b;
    // Closed by its frame or Escape: the answer that changes nothing.
    return SafeAnswer(buttons);
}

}  // namespace krvvu
