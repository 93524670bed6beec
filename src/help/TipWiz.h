// The tip of the day's state: which of the 27 tips was shown last and whether
// tips come up at start-up, kept in an INI file of the user data folder named
// after the program ("krvvu.tip"), section "TIP".
#pragma once

#include <QString>

namespace krvvu {

class Prompter;

// The state file's name: the program file's name with its extension
// replaced by ".tip", in lower case.
QString TipStateFileName(const QString& programFileName);

class TipWiz {
public:
    static constexpr int kLastTip = 26;

    // Finds the state file when the folder exists, makes a read-only one
    // writable (so the index still advances across runs) and loads it.
    TipWiz(const QString& userDataFolder, const QString& programFileName, Prompter& prompter);

    void Load();
    // Writes "Tip Index" and "Show Tips"; a failure is shown, not thrown.
    void Save();
    void Next();
    void Previous();

    int Current() const { return current_; }
    bool ShowOnStartup() const { return showTips_; }
    void SetShowOnStartup(bool on) { showTips_ = on; }
    // Empty when the user data folder does not exist.
    const QString& StatePath() const { return path_; }

private:
    Prompter& prompter_;
    QString path_;
    int current_ = 0;
    bool showTips_ = false;
};

}  // namespace krvvu
