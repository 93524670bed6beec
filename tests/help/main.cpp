// Help tests run the help and tips windows on the offscreen platform. The
// home and configuration folders point at a temporary folder for the whole
// run, so that nothing reads or writes the real user's files.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/TemporaryHome.h"

int main(int argc, char** argv) {
    krvvu::test::TemporaryHome home;
    if (!home.IsValid()) return 2;
    QApplication app(argc, argv);
    // A test that closes a window must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
