// Unpacking the zip archives the viewer ships: compressed figure libraries
// and the help-page archive. Entries whose names would leave the target
// folder are refused.
#pragma once

#include <QString>

namespace krvvu {

// When the archive starts with "PK", extracts all its entries into the
// folder, replacing existing files. True when at least one file was extracted.
bool UnzipAll(const QString& archive, const QString& folder);

// Unpacks the help archive "html.gde" of the user data folder into the help folder.
bool ExtractHelpArchive(const QString& userDataFolder, const QString& helpFolder);

}  // namespace krvvu
