// The headless subcommands of the krvvu binary.
#pragma once

#include <QStringList>

namespace krvvu {

// Runs `krvvu info ...` (arguments after the subcommand name); the exit code.
int RunInfoCommand(const QStringList& args);
// Runs `krvvu render ...`; the exit code.
int RunRenderCommand(const QStringList& args);
// Runs `krvvu export ...`; the exit code.
int RunExportCommand(const QStringList& args);
// Runs `krvvu print ...`; the exit code.
int RunPrintCommand(const QStringList& args);
// The folder of shipped data beside the executable (share/krvvu).
QString InstalledDataFolder();
QString SamplePlanPath();

}  // namespace krvvu
