/*
 * Handles failed checks: the fatal setting is settled on first use, and Fail then either aborts or
 * logs.
 */
#include "device/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// Empty until Fatal() first runs or SetFatal gives a value; emptying it again makes the next
// Fatal() work out the default anew.
std::optional<bool> g_fatal;

bool FatalByDefault() {
#ifdef FENNICK_FATAL_ASSERTS
    return true;
#else
    const char* env = std::getenv("FENNICK_FATAL_ASSERTS");
    return env && std::string_view(env) == "1";
#endif
}

}  // namespace

bool Assert::Fatal() {
    if (!g_fatal) g_fatal = FatalByDefault();
    return *g_fatal;
}

void Assert::SetFatal(std::optional<bool> fatal) {
    g_fatal = fatal;
}

bool Assert::Fail(const char* file, int line, const char* condition, const std::string& message) {
    const std::string text =
        TextFormat::Of("Assertion failed: {0} ({1}) at {2}:{3}", message, condition, file, line);
    if (Fatal()) {
        // Straight to stderr: the log may be silenced or held by the on-screen console.
        std::fprintf(stderr, "#### %s\n", text.c_str());
        std::abort();
    }
    Debugger::Error(text);
    // False makes the macro's expression false, which leads the caller to its fallback.
    return false;
}
