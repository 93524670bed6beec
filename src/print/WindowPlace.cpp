/*
 * Puts a window at the place stored for its form name in the settings file, and stores its place
 * again when asked. The reading, writing and screen checks are done by RestorePlacement and
 * SavePlacement.
 */
#include "print/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "plan/Errors.h"
#include "settings/Placement.h"

namespace krvvu {

void PlaceWindow(QWidget* window, const QString& iniPath, const QString& formName) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The window's present geometry is what is used when nothing is stored. 1024 x 768 is passed
    // as the screen size when Qt reports no primary screen.
    const FormPlacement placed =
        RestorePlacement(iniPath, formName, {false, window->x(), window->y(), window->width(), window->height()},
                         screen ? screen->size() : QSize(1024, 768));
    if (placed.maximized) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        window->setGeometry(placed.left, placed.top, placed.width, placed.height);
    }
}

void KeepWindowPlace(const QWidget* window, const QString& iniPath, const QString& formName) {
    try {
        SavePlacement(iniPath, formName,
                      {window->isMaximized(), window->x(), window->y(), window->width(), window->height()});
    } catch (const KrvvuError&) {
    }
}

}  // namespace krvvu
