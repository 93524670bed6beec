/*
 * Holds the tip index and the show-at-start-up flag, and reads and writes them in section TIP of
 * the state file. With no state path, Load and Save do nothing, and the values stay at tip 0 with
 * tips off.
 */
#include "help/TipWiz.h"

#include <QDir>
#include <QFileInfo>

#include "plan/Prompter.h"
#include "settings/IniFile.h"
#include "settings/ReadOnly.h"

namespace krvvu {

namespace {

const QString kSection = QStringLiteral("TIP");
const QString kIndexKey = QStringLiteral("Tip Index");
const QString kShowKey = QStringLiteral("Show Tips");

}  // namespace

QString TipStateFileName(const QString& programFileName) {
    // For example "Krvvu.exe" gives "krvvu.tip"; only the last extension is replaced, so "a.b.exe"
    // gives "a.b.tip".
    return (QFileInfo(programFileName).completeBaseName() + QStringLiteral(".tip")).toLower();
}

TipWiz::TipWiz(const QString& userDataFolder, const QString& programFileName, Prompter& prompter)
    : prompter_(prompter) {
    if (!userDataFolder.isEmpty() && QFileInfo(userDataFolder).isDir())
        path_ = QDir(userDataFolder).filePath(TipStateFileName(programFileName));
    if (!path_.isEmpty()) ClearReadOnly(path_, prompter_);
    Load();
}

void TipWiz::Load() {
    if (path_.isEmpty()) return;
    const IniReader ini(path_);
    // The values already held serve as defaults for keys the file lacks.
    showTips_ = ini.ReadBool(kSection, kShowKey, showTips_);
    current_ = ini.ReadInteger(kSection, kIndexKey, current_);
    // A hand-edited index outside the tips starts them again.
    if (current_ < 0 || current_ > kLastTip) current_ = 0;
}

void TipWiz::Save() {
    if (path_.isEmpty()) return;
    try {
        IniWriter ini(path_);
        ini.WriteInteger(kSection, kIndexKey, current_);
        ini.WriteBool(kSection, kShowKey, showTips_);
        ini.Commit();
    } catch (const KrvvuError& e) {
        prompter_.Ask(MsgKind::Error, e.Text(), BtnOk);
    }
}

void TipWiz::Next() {
    // Wraps from 26 to 0, and Previous wraps from 0 to 26.
    current_ = current_ >= kLastTip ? 0 : current_ + 1;
}

void TipWiz::Previous() {
    current_ = current_ <= 0 ? kLastTip : current_ - 1;
}

}  // namespace krvvu
