// The program's one list of figure libraries and where it is loaded from.
// The window (or a headless command) names the figure folder and how
// messages reach the person; the drawing code loads the libraries on the
// first figure it meets and again on every later figure while loading fails.
#pragma once

#include <QString>
#include <functional>

#include "plan/FigureLibrary.h"

namespace krvvu {

class Prompter;

// The master list of the program.
FigureLibraries& MasterFigures();

// The folder the libraries are loaded from. Naming another folder forgets
// the libraries loaded so far, so the next figure loads from the new one.
void SetFigureFolder(const QString& folder);
QString FigureFolder();

// Where loading messages and the busy panel go; a null prompter drops the messages.
void SetFigureMessages(Prompter* prompter, std::function<void(const QString&)> panel = {});

// Loads the libraries of the figure folder unless they are loaded; true when they are.
bool EnsureFigureLibraries();

}  // namespace krvvu
