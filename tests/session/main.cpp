// Session tests need fonts for the rulers, and fonts need a QGuiApplication;
// no display and no widgets are used. The home and configuration folders
// point at a temporary folder for the whole run, so that nothing reads or
// writes the real user's files.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/TemporaryHome.h"

int main(int argc, char** argv) {
    krvvu::test::TemporaryHome home;
    if (!home.IsValid()) return 2;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
