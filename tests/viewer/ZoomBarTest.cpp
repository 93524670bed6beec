// The zoom bar fits its captions into the width the window gives it, in
// both modes, and never makes the window wider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

#include "viewer/ZoomBar.h"

namespace krvvu {
namespace {

bool CaptionsFit(const ZoomBar& bar) {
    const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
    for (const QToolButton* b : buttons) {
        if (!b->isVisible()) continue;
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->contentsRect().width()) return false;
        if (b->geometry().right() > bar.contentsRect().right()) return false;
    }
    return !buttons.isEmpty();
}

TEST(ZoomBar, FitsItsCaptionsWithoutWideningItsWindow) {
    for (int width : {900, 800, 700}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* bar = new ZoomBar(&window);
        column->addWidget(bar);
        window.resize(width, 60);
        window.show();
        QApplication::processEvents();
        for (bool metric : {false, true, false}) {
            SCOPED_TRACE(metric);
            bar->SetMode(metric);
            QApplication::processEvents();
            EXPECT_EQ(window.width(), width);
            EXPECT_TRUE(CaptionsFit(*bar));
        }
    }
}

}  // namespace
}  // namespace krvvu
