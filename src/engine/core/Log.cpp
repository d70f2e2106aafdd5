/*
 * Keeps one process-wide log and prepares foreign text for it. Error, Warning and Debug funnel
 * into Write, which echoes to stderr and stores errors and warnings in a bounded list, while debug
 * lines return before reaching it. The dump cursor indexes that list, so whatever trims or clears
 * the lines must move the cursor too. Excerpt works independently of this state and relies on
 * Utf8Length to decide which bytes may pass unchanged.
 */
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
// A function-local static is built on first use, so code running during static initialisation can
// already log.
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
        // Half the list goes at once, so the costly shift of the survivors happens once per 5000
        // writes instead of on every write at the limit.
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
        // Follows the 5000 removed lines: a cursor of 7000 becomes 2000, and one of 3000 becomes 0
        // because its unreported lines below 5000 are gone.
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
// The reference is to the live list; a later Write may move or drop elements, so don't hold on to
// a line across logging calls.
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

namespace {

// Length of the UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    // Reads s[0] unchecked, so the caller must pass a non-empty view.
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = 0;
    unsigned min = 0, cp = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) {
        n = 2, min = 0x80, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, min = 0x800, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, cp = b & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with cp = 3 and becomes 3 * 64 + 0x29
        // = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past
    // 0x10FFFF are not valid UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 control characters are escaped like the C0 ones.
    if (cp >= 0x80 && cp < 0xA0) return 0;
    return n;
}

}  // namespace

// maxChars counts characters consumed from the input, not written: an escape such as \x1b counts
// as one, so the result can be longer than the limit.
std::string Log::Excerpt(std::string_view text, std::size_t maxChars) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text.substr(i));
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\\') {
            out += "\\\\";
        } else if (n == 0 || b < 0x20 || b == 0x7F) {
            // A control character, or a byte outside any UTF-8 sequence.
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            // A valid sequence is copied whole and skips the single-byte step below, so the cut
            // never falls inside a character.
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        ++i;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
