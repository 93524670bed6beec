// Commands that change how the plan is shown rather than which plan: the
// drawing mode, the distance format, text scaling, and the texts of the
// window title and element count. The caller repaints afterwards.
#pragma once

#include <QString>

namespace krvvu {

class Prompter;
class Plan;
class ViewNavigator;
struct Settings;
struct ViewState;

// The unit set-up of a drawing mode without question or repaint: the mode,
// zoom and reference zoom, the ruler zero offsets, the zoom table, and the
// zoom step value of the mode's reference zoom.
void SetUpUnits(bool metric, ViewNavigator& nav);

// USA / Metric commands: asks the question, switches and writes the
// dimension-format group. False when nothing changed (same mode, or the
// answer was not Yes).
bool SwitchDrawingMode(bool metric, Prompter& prompter, ViewNavigator& nav, const QString& iniPath);

// F7: steps the metric and/or the USA distance format 0 -> 1 -> 2 -> 3 -> 0
// and writes the dimension-format group.
void CycleDistanceFormat(const ViewState& view, Settings& settings, const QString& iniPath);

// Asks, then puts the four text-size settings back to their defaults and
// writes each. False when the person cancelled.
bool RevertTextScaling(ViewState& view, Settings& settings, Prompter& prompter, const QString& iniPath);

// The window title: " TITLE ver 1.2.3    house.pln" and the active layer.
QString WindowTitle(const QString& programTitle, const QString& version, const QString& currentFileName,
                    const QString& activeLayer);
// "1 element", "12 elements".
QString ElementCountText(int count);
// The program title by the running program's file name.
QString ProgramTitleFor(const QString& programFileName);

}  // namespace krvvu
