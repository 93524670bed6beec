// The start of the viewer process: the single-instance check, the folders,
// then the main window and its message loop.
#pragma once

#include <QString>

namespace krvvu {

// Runs the viewer window; the process exit code (3 when a second start was
// declined).
int RunViewer(int& argc, char** argv, const QString& version);

}  // namespace krvvu
