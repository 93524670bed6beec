// The headless subcommands of the krvvu binary, each defined beside its
// runner; CommandLine.cpp lists them in its table.
#pragma once

#include "app/CommandLine.h"

namespace krvvu {

extern const Subcommand kInfoCommand;       // krvvu info
extern const Subcommand kRenderCommand;     // krvvu render
extern const Subcommand kExportCommand;     // krvvu export
extern const Subcommand kThumbnailCommand;  // krvvu thumbnail

}  // namespace krvvu
