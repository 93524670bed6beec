// The thumbnailer's watchdog: at the soft deadline it asks the drawing to
// stop; at the hard deadline, unless the drawing finished first, it writes
// the placeholder itself and ends the process with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <chrono>
#include <thread>

#include "app/ThumbnailDeadline.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

TEST(ThumbnailDeadline, TheSoftDeadlineCancelsAndAFinishedDrawingKeepsItsOutput) {
    TempFolder dir;
    {
        ThumbnailDeadline deadline(dir.Path("t.png"), "placeholder", 20ms, 1h);
        EXPECT_TRUE(WaitFor([&] { return deadline.Cancel()->load(); }));
        deadline.Finish();
    }
    EXPECT_FALSE(dir.Exists("t.png"));
    {
        ThumbnailDeadline deadline(dir.Path("t.png"), "placeholder", 1h, 1h);
        deadline.Finish();
        EXPECT_FALSE(deadline.Cancelled());
    }
    EXPECT_FALSE(dir.Exists("t.png"));
}

TEST(ThumbnailDeadline, TheHardDeadlineWritesThePlaceholderAndEndsTheProcessWell) {
    TempFolder dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A drawing that never ends.
        ThumbnailDeadline deadline(dir.Path("t.png"), "placeholder", 10ms, 50ms);
        for (;;) std::this_thread::sleep_for(1s);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.Read("t.png"), QByteArray("placeholder"));
}

}  // namespace
}  // namespace krvvu
