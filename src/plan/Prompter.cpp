/*
 * Connects core code to whoever answers its questions. ReportFailure turns a thrown KrvvuError
 * into an error message with an OK button and returns false. SafeAnswer picks the fallback button.
 * ParseAnswer maps a typed word to a button. The stderr prompter and the scripted prompter both
 * fall back on SafeAnswer whenever their own answer is not among the buttons offered.
 */
#include "plan/Prompter.h"

#include <cstdio>

#include "plan/Errors.h"

namespace krvvu {

bool ReportFailure(Prompter* prompter, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const KrvvuError& e) {
        // With no prompter the error is swallowed, but false is still returned.
        if (prompter) prompter->Ask(MsgKind::Error, e.Text(), BtnOk);
        return false;
    }
}

Button SafeAnswer(Buttons buttons) {
    // Yes and Retry are chosen only when none of these is offered; for Yes|Retry the answer is
    // Yes, and for an empty set it is BtnNone.
    for (Button b : {BtnIgnore, BtnCancel, BtnNo, BtnOk})
        if (buttons & b) return b;
    for (Button b : {BtnYes, BtnRetry})
        if (buttons & b) return b;
    return BtnNone;
}

Button ParseAnswer(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("yes")) return BtnYes;
    if (w == QLatin1String("no")) return BtnNo;
    if (w == QLatin1String("cancel")) return BtnCancel;
    if (w == QLatin1String("ignore")) return BtnIgnore;
    if (w == QLatin1String("retry")) return BtnRetry;
    if (w == QLatin1String("ok")) return BtnOk;
    return BtnNone;
}

Button StderrPrompter::Ask(MsgKind, const QString& text, Buttons buttons) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    std::fprintf(stderr, "krvvu: %s\n", t.toLocal8Bit().constData());
    std::fflush(stderr);
    // A preset of No on a Yes|Cancel question is not offered, so SafeAnswer gives Cancel.
    if (preset_ != BtnNone && (buttons & preset_)) return preset_;
    return SafeAnswer(buttons);
}

Button ScriptedPrompter::Ask(MsgKind kind, const QString& text, Buttons buttons) {
    Button a = SafeAnswer(buttons);
    if (!answers_.empty()) {
        // A scripted answer is used up even when it is not offered, so the next question takes the
        // script's next entry.
        const Button next = answers_.front();
        answers_.pop_front();
        if (buttons & next) a = next;
    }
    shown_.push_back({kind, text, buttons, a});
    return a;
}

QStringList ScriptedPrompter::Texts() const {
    QStringList r;
    for (const auto& s : shown_) r << s.text;
    return r;
}

}  // namespace krvvu
