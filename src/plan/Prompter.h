// The one way core code talks to the person using it: a message or a question
// with a set of buttons, answered by one button. The viewer answers with
// message boxes, tests with a script, headless commands on stderr.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace krvvu {

enum class MsgKind { Plain, Information, Warning, Confirmation, Error };

enum Button : unsigned {
    BtnNone = 0,
    BtnOk = 1,
    BtnCancel = 2,
    BtnYes = 4,
    BtnNo = 8,
    BtnRetry = 16,
    BtnIgnore = 32,
};
using Buttons = unsigned;

inline constexpr QChar kCr = QChar('\r');
inline constexpr const char* kCrLf = "\r\n";

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the text and returns the chosen button (one of `buttons`).
    virtual Button Ask(MsgKind kind, const QString& text, Buttons buttons) = 0;
    // A plain message with an OK button.
    void Show(const QString& text) { Ask(MsgKind::Plain, text, BtnOk); }
};

// Runs `work`; a failure it throws (a settings file that cannot be written,
// say) is shown as an error and goes no further, so the caller carries on.
// Without a prompter the failure is dropped. True when nothing failed.
bool ReportFailure(Prompter* prompter, const std::function<void()>& work);

// The answer that changes no file and removes nothing: Ignore before Cancel
// before No before OK.
Button SafeAnswer(Buttons buttons);
Button ParseAnswer(const QString& word);  // "yes", "no", ...; BtnNone when unknown

// Headless commands: each text goes to stderr as "krvvu: TEXT"; a question is
// answered with the preset answer when it is one of the buttons, else safely.
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(Button preset = BtnNone) : preset_(preset) {}
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override;

private:
    Button preset_;
};

// Tests: answers from a script in order (the safe answer once it runs out or
// when the scripted answer is not offered) and records every text shown.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        MsgKind kind;
        QString text;
        Buttons buttons;
        Button answer;
    };
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::initializer_list<Button> answers) : answers_(answers) {}
    void Push(Button b) { answers_.push_back(b); }
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override;

    const std::vector<Shown>& Log() const { return shown_; }
    QStringList Texts() const;

private:
    std::deque<Button> answers_;
    std::vector<Shown> shown_;
};

}  // namespace krvvu
