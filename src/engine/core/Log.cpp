#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
struct LogState {
    std::vector<LogLine> lines;
    std::size_t dumpCursor = 0;
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
// Keeps a runaway error loop from eating the memory of a long session.
constexpr std::size_t kMaxKeptLines = 10000;
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    if (level == LogLevel::Debug) {
        if (std::getenv("FENNICK_DEBUG_LOG")) std::fprintf(stderr, "[debug] %s\n", text.c_str());
        return;
    }
    if (s.echo)
        std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "warning",
                     text.c_str());
    if (s.lines.size() >= kMaxKeptLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
        s.dumpCursor = s.dumpCursor > kMaxKeptLines / 2 ? s.dumpCursor - kMaxKeptLines / 2 : 0;
    }
    s.lines.push_back({level, text});
}

void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Debug(const std::string& text) {
    Write(LogLevel::Debug, text);
}
const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
std::size_t& Log::DumpCursor() {
    return State().dumpCursor;
}
void Log::Clear() {
    State().lines.clear();
    State().dumpCursor = 0;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}

}  // namespace engine
