#pragma once
// The desktop window's size and full-screen flag, remembered between runs in the preference
// store under its own key, beside the game's records (which never see it).
#include <optional>
#include <string>

namespace engine {

class PrefStore;

struct WindowState {
    int width = 1280;  // the windowed size in window points, kept while full screen
    int height = 720;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

inline constexpr const char* kWindowStateKey = "WindowState";

// "1280x720 windowed" or "1600x900 fullscreen".
std::string FormatWindowState(const WindowState& s);
// Nothing for a text that is not exactly that form or a size outside 64..16384.
std::optional<WindowState> ParseWindowState(const std::string& text);

// The stored state, or `defaults` when none is stored; a damaged value is logged and
// gives `defaults` too (it is replaced at the next store).
WindowState LoadWindowState(const PrefStore& store, const WindowState& defaults);
// Changes the store in memory only; it reaches the disk with the store's next flush.
void StoreWindowState(PrefStore& store, const WindowState& s);

}  // namespace engine
