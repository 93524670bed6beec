// A plan read by a headless command as the open command reads it, with
// everything drawing it needs: the settings, a drawing context set up from
// them, the figure libraries, the picture cache and the prompter that
// prints messages to stderr. `krvvu render` and `krvvu export` share it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/CommandOptions.h"
#include "draw/picture/PictureCache.h"
#include "draw/picture/PictureTurn.h"
#include "draw/render/DrawContext.h"
#include "plan/FigureRegistry.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"

namespace krvvu {

// The view's hide switches as --hide gives them ("text,dimensions,pictures").
struct HideSwitches {
    bool text = false;
    bool dimensions = false;
    bool pictures = false;
};
// Parses the comma list of --hide; the error line on a word it does not know.
std::optional<QString> ParseHideList(const QString& list, HideSwitches& out);

class CommandPlan {
public:
    explicit CommandPlan(Button answer);
    CommandPlan(const CommandPlan&) = delete;
    CommandPlan& operator=(const CommandPlan&) = delete;

    // Loads the settings (--settings, or the user's) and sets the context up
    // from them, metric mode when asked, the figure libraries (--figures, or
    // the program's), and reads the plan into the plan set's first slot;
    // hidden layers are then hidden by name. The error line to print on
    // failure (an empty one when the reader has already said why).
    std::optional<QString> Load(const QString& path, const CommonOptions& common, bool metric,
                                const QStringList& hiddenLayers);

    Settings settings;
    DrawContext ctx;
    PlanSet plans;
    ActivePlanState state;
    Plan& ThePlan() { return plans.At(0); }

private:
    StderrPrompter prompter_;
    FigureRegistry figures_;
    PictureServices pictureServices_;
    PictureCache pictures_;
};

}  // namespace krvvu
