// Making a file writable again before the settings code relies on writing it.
#pragma once

#include <QString>

#include "plan/Prompter.h"

namespace krvvu {

// A file is read-only here when its owner's write permission is missing.
bool IsReadOnly(const QString& path);

// When the file exists and is read-only, gives the owner write permission
// back and keeps every other permission bit. A failure is shown through the
// prompter as "Error Copying File: " and the system's text; returns false then.
bool ClearReadOnly(const QString& path, Prompter& prompter);

}  // namespace krvvu
