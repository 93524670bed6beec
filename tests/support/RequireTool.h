// Tests that need an outside program, which scripts/install-deps.sh installs.
// When the program is missing the test is skipped on a developer's machine,
// but fails when KRVVU_REQUIRE_TOOLS is set (to anything but 0): scripts/test.sh
// sets it, so CI cannot pass with a test that never looked. The shell smoke
// tests have the same rule in require_tool.sh.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

namespace krvvu::test {

inline bool ToolsRequired() {
    const QByteArray v = qgetenv("KRVVU_REQUIRE_TOOLS");
    return !v.isEmpty() && v != "0";
}

}  // namespace krvvu::test

// In a test body: ends the test, skipped or failed, when `program` is not on
// the PATH. `package` names the Debian package that has it.
#define KRVVU_REQUIRE_TOOL(program, package)                                                               \
    do {                                                                                                   \
        if (QStandardPaths::findExecutable(QStringLiteral(program)).isEmpty()) {                           \
            if (::krvvu::test::ToolsRequired()) {                                                          \
                GTEST_FAIL() << program " is not installed (Debian package " package                       \
                                        ") and KRVVU_REQUIRE_TOOLS is set: scripts/install-deps.sh must " \
                                        "install it";                                                      \
            }                                                                                              \
            GTEST_SKIP() << program " is not installed (Debian package " package ")";                      \
        }                                                                                                  \
    } while (0)
