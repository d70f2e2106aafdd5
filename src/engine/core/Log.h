#pragma once
// The engine log: errors, warnings and debug lines go to stderr and are kept for the
// automation dump and for tests.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Error(const std::string& text);
    static void Warning(const std::string& text);
    static void Debug(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Lines written since the engine started (errors and warnings only; debug lines go to
    // stderr alone when FENNICK_DEBUG_LOG is set).
    static const std::vector<LogLine>& Lines();
    // Index into Lines() up to which the automation dump has already reported.
    static std::size_t& DumpCursor();
    static void Clear();
    // Tests silence stderr; the lines are still kept.
    static void SetEcho(bool echo);

    // Text read from outside (stored records, files) made fit for one log line: control
    // characters and bytes that are not UTF-8 escaped, cut after `maxChars` characters.
    static std::string Excerpt(std::string_view text, std::size_t maxChars = 200);
};

}  // namespace engine
