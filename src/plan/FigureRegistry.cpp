#include "plan/FigureRegistry.h"

namespace krvvu {

namespace {

struct Registry {
    FigureLibraries master;
    QString folder;
    FigureLoadEnv env;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

FigureLibraries& MasterFigures() {
    return Reg().master;
}

void SetFigureFolder(const QString& folder) {
    if (folder == Reg().folder) return;
    Reg().folder = folder;
    Reg().master.Clear();
}

QString FigureFolder() {
    return Reg().folder;
}

void SetFigureMessages(Prompter* prompter, std::function<void(const QString&)> panel) {
    Reg().env.prompter = prompter;
    Reg().env.panel = std::move(panel);
}

bool EnsureFigureLibraries() {
    Registry& r = Reg();
    if (r.master.Loaded()) return true;
    // The busy panel may let the window repaint, and a repaint meets figures:
    // a load already under way is not started again.
    static bool loading = false;
    if (loading) return false;
    loading = true;
    struct Done {
        ~Done() { loading = false; }
    } done;
    return r.master.LoadAllLibraries(r.folder, r.env);
}

}  // namespace krvvu
