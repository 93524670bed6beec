// A window put where the reader left it last time and its place kept when
// it closes, in its own section of the settings file (see
// settings/Placement.h for the rules).
#pragma once

#include <QString>

class QWidget;

namespace krvvu {

// Gives the window its stored place (its present one where nothing is stored).
void PlaceWindow(QWidget* window, const QString& iniPath, const QString& formName);
// Keeps the window's place; a settings file that cannot be written loses only
// the place, without a message on closing.
void KeepWindowPlace(const QWidget* window, const QString& iniPath, const QString& formName);

}  // namespace krvvu
