// The start of the viewer process: the single-instance check, the folders,
// then the main window and its message loop.
#pragma once

#include <QString>

#include "viewer/HelpServices.h"

namespace krvvu {

// Runs the viewer window with the help module the factory makes; the process
// exit code (3 when a second start was declined).
int RunViewer(int& argc, char** argv, const QString& version, HelpFactory help = {});

}  // namespace krvvu
