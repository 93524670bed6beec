# Sourced by the shell smoke tests; the rule of RequireTool.h.
# require_tool PROGRAM PACKAGE returns when PROGRAM is on the PATH. Otherwise
# the test ends: skipped (exit 77, the tests' SKIP_RETURN_CODE) on a
# developer's machine, failed (exit 1) when KRVVU_REQUIRE_TOOLS is set to
# anything but 0, as scripts/test.sh sets it for CI.
require_tool() {
    command -v "$1" >/dev/null 2>&1 && return 0
    case ${KRVVU_REQUIRE_TOOLS:-0} in
    0)
        echo "$1 is not installed (Debian package $2): skipped"
        exit 77
        ;;
    *)
        echo "FAIL: $1 is not installed (Debian package $2) and KRVVU_REQUIRE_TOOLS is set: scripts/install-deps.sh must install it"
        exit 1
        ;;
    esac
}
