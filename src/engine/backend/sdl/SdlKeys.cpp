/*
 * Maps an SDL key symbol to a KeyCode, then joins it with the held modifiers into a KeyChord,
 * giving nothing when the symbol has no counterpart.
 */
#include "engine/backend/sdl/SdlKeys.h"

namespace engine {

namespace {

std::optional<KeyCode> KeyFromSdl(SDL_Keycode sym) {
    auto offset = [](KeyCode first, int n) {
        return static_cast<KeyCode>(static_cast<int>(first) + n);
    };
    // These three runs go by distance from their first key, so KeyCode must keep Digit0 to Digit9
    // and A to Z consecutive: SDLK_c gives A + 2.
    if (sym >= SDLK_0 && sym <= SDLK_9) return offset(KeyCode::Digit0, sym - SDLK_0);
    if (sym >= SDLK_a && sym <= SDLK_z) return offset(KeyCode::A, sym - SDLK_a);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return offset(KeyCode::Digit1, sym - SDLK_KP_1);
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_F1:
            return KeyCode::F1;
        // SDL numbers keypad 0 after keypad 9, so it falls outside the run above.
        case SDLK_KP_0:
            return KeyCode::Digit0;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyChord> ChordFromSdl(const SDL_Keysym& key) {
    const auto code = KeyFromSdl(key.sym);
    if (!code) return std::nullopt;
    unsigned mods = NoMods;
    if (key.mod & KMOD_CTRL) mods |= Ctrl;
    if (key.mod & KMOD_SHIFT) mods |= Shift;
    if (key.mod & KMOD_ALT) mods |= Alt;
    if (key.mod & KMOD_GUI) mods |= Meta;
    return KeyChord{*code, mods};
}

}  // namespace engine
