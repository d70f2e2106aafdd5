#pragma once
// Invariants of the game code. A false FENNICK_ASSERT is a bug here, never bad data (stored
// records, touches and scripts are checked where they come in, logged and replaced). In
// debug and sanitizer builds and in the test programs it stops the program; in a player's
// build it is logged with Debugger::Error and the caller carries on with its fallback, so
// a bug costs one step rather than the game.
//
//   if (!FENNICK_ASSERT(list, "column {0} is not on the board", c)) return;
//
// The macro is an expression: true when the condition holds. The message is composed only
// when it fails.
#include <optional>
#include <string>

#include "device/Debugger.h"

#define FENNICK_ASSERT(condition, ...) \
    (static_cast<bool>(condition) ||   \
     ::Assert::Fail(__FILE__, __LINE__, #condition, ::Assert::Message(__VA_ARGS__)))

class Assert {
  public:
    // Whether a failure stops the program. Debug and sanitizer builds start with it on, a
    // player's build off; FENNICK_FATAL_ASSERTS=1 in the environment turns it on.
    static bool Fatal();
    // Overrides the default; std::nullopt goes back to it.
    static void SetFatal(std::optional<bool> fatal);

    // Logs the failure, then stops the program when Fatal(); returns false.
    static bool Fail(const char* file, int line, const char* condition, const std::string& message);

    template <class... Args>
    static std::string Message(const std::string& message, const Args&... args) {
        if constexpr (sizeof...(Args) == 0)
            return message;
        else
            return TextFormat::Of(message, args...);
    }
};
