// krvvu print: kept apart from the other subcommands because it draws on a
// Qt printer, which brings the print support and widgets libraries with it.
// The program adds it to the table of subcommands at start.
#pragma once

#include "app/CommandLine.h"

namespace krvvu {

extern const Subcommand kPrintCommand;  // krvvu print

}  // namespace krvvu
