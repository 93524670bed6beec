// A help desk over a folder of small pages, with a scripted prompter, a
// recording web browser and a settings file of its own.
#pragma once

#include <QUrl>
#include <memory>
#include <vector>

#include "help/HelpDesk.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "settings/Settings.h"

namespace krvvu::test {

class HelpFixture {
public:
    HelpFixture();
    ~HelpFixture();
    // Writes a page into the help folder.
    void Page(const QString& name, const QString& title, const QString& body);
    HelpDesk& Desk() { return *desk_; }
    HelpWindow* Window() { return desk_->Window(); }

    TempFolder folder;
    ScriptedPrompter prompter;
    Settings settings;
    std::vector<QUrl> webOpened;
    bool webWorks = true;
    QString iniPath;

private:
    std::unique_ptr<HelpDesk> desk_;
};

}  // namespace krvvu::test
