// The help module as the window sees it: opens help pages in the one help
// window, shows the tips, the about and the calendar windows, and answers F1
// in any window with that window's own page.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "help/HelpWindow.h"
#include "help/TipWindow.h"
#include "help/TipWiz.h"
#include "viewer/HelpServices.h"

namespace krvvu {

class HelpDesk : public QObject, public HelpServices {
    Q_OBJECT
public:
    // windowEnv: what each new help window is given (tests replace the browser and find dialog).
    HelpDesk(HelpEnv env, HelpWindowEnv windowEnv);
    ~HelpDesk() override;

    void OpenPage(const QString& fileName) override;
    void ShowTips() override;
    bool TipsOnStartup() const override { return tips_.ShowOnStartup(); }
    void ToggleTipsOnStartup() override;
    void ShowAbout() override;
    void ShowCalendar() override;

    // Opens a page file by its path; the window is made only for a page that exists.
    void OpenPageFile(const QString& path);
    // The help window while it is open, else null.
    HelpWindow* Window() const { return window_; }
    TipWindow* Tips() const { return tipWindow_; }
    TipWiz& TipState() { return tips_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpEnv env_;
    HelpWindowEnv windowEnv_;
    TipWiz tips_;
    QPointer<HelpWindow> window_;
    QPointer<TipWindow> tipWindow_;
    QPointer<QWidget> calendar_;
};

// The factory the program hands to the window.
std::unique_ptr<HelpServices> MakeHelpDesk(const HelpEnv& env);

}  // namespace krvvu
