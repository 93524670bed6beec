// Where a window was: kept per window name (a section of that name) in the
// settings file, restored when the window is made and saved when it closes.
#pragma once

#include <QSize>
#include <QString>

namespace krvvu {

struct FormPlacement {
    bool maximized = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const FormPlacement&) const = default;
};

// The placement to give the window. A stored "Maximized" wins and nothing
// else is read. Otherwise "Left" and "Top" (default 200) and "Width" and
// "Height" (default: the window's current size) are taken, and a left or
// top edge within 30 pixels of the screen's right or bottom edge or beyond
// it is moved back to 200, so that the window cannot come up out of sight.
FormPlacement RestorePlacement(const QString& iniPath, const QString& formName, const FormPlacement& current,
                               QSize screen);

// Whether a place of the window has been kept at all.
bool HasPlacement(const QString& iniPath, const QString& formName);

// Writes "Maximized", "Left", "Top", "Width" and "Height" of the window.
void SavePlacement(const QString& iniPath, const QString& formName, const FormPlacement& placement);

}  // namespace krvvu
