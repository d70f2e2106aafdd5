/*
 * Turns the window's size and mode into one line of text and back, and keeps that line in the
 * preference store. Loading takes the parsed state whole or the caller's defaults whole, so a
 * half-read size is never used.
 */
#include "engine/platform/WindowState.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

namespace {
constexpr int kMinSide = 64, kMaxSide = 16384;

// Reads a whole number from the front of `text`, leaving the rest.
bool TakeSide(std::string_view& text, int& out) {
    // from_chars skips no leading spaces and reports a number too big for int as an error. From
    // "1280x720 windowed" it takes 1280 and stops at the "x".
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec != std::errc{} || r.ptr == text.data() || out < kMinSide || out > kMaxSide)
        return false;
    text.remove_prefix(static_cast<std::size_t>(r.ptr - text.data()));
    return true;
}
}  // namespace

std::string FormatWindowState(const WindowState& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) +
           (s.fullscreen ? " fullscreen" : " windowed");
}

std::optional<WindowState> ParseWindowState(const std::string& text) {
    std::string_view rest = text;
    WindowState s;
    if (!TakeSide(rest, s.width) || rest.empty() || rest.front() != 'x') return std::nullopt;
    rest.remove_prefix(1);
    if (!TakeSide(rest, s.height)) return std::nullopt;
    // The whole remainder must match, leading space included, so a missing mode or trailing text
    // refuses the line.
    if (rest == " fullscreen")
        s.fullscreen = true;
    else if (rest != " windowed")
        return std::nullopt;
    return s;
}

WindowState LoadWindowState(const PrefStore& store, const WindowState& defaults) {
    if (!store.HasKey(kWindowStateKey)) return defaults;
    const std::string text = store.GetString(kWindowStateKey);
    if (auto s = ParseWindowState(text)) return *s;
    Log::Error("window: the stored state \"" + Log::Excerpt(text) + "\" is damaged; opening at " +
               FormatWindowState(defaults));
    return defaults;
}

void StoreWindowState(PrefStore& store, const WindowState& s) {
    const std::string text = FormatWindowState(s);
    // Each state has one spelling, so comparing texts compares states.
    if (store.GetString(kWindowStateKey) != text) store.SetString(kWindowStateKey, text);
}

}  // namespace engine
