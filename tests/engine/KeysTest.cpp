// Keys from SDL to the engine and from a script's name to a key: the keypad's digits are
// digits, Android's back button is Escape, modifiers travel with the key, and every key's
// name reads back as that key.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlKeys.h"
#include "engine/core/Input.h"

using engine::Input;
using engine::KeyChord;
using engine::KeyCode;

TEST(Keys, SdlKeysBecomeTheEnginesWithTheirModifiers) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        // Empty when the engine has no key for the SDL one.
        std::optional<KeyChord> chord;
    };
    // Left and right modifiers fold into one flag, and the lock states in mod (Num, Caps) are
    // dropped: KMOD_NUM | KMOD_CAPS with H gives NoMods. F2 and Tab must give no chord at all, not
    // one with a default key.
    const Case cases[] = {
        {SDLK_z, KMOD_LCTRL, KeyChord{KeyCode::Z, engine::Ctrl}},
        {SDLK_z, KMOD_RCTRL | KMOD_RSHIFT, KeyChord{KeyCode::Z, engine::Ctrl | engine::Shift}},
        {SDLK_z, KMOD_LGUI, KeyChord{KeyCode::Z, engine::Meta}},
        {SDLK_h, KMOD_NUM | KMOD_CAPS, KeyChord{KeyCode::H, engine::NoMods}},
        {SDLK_KP_3, KMOD_NUM, KeyChord{KeyCode::Digit3, engine::NoMods}},
        {SDLK_KP_0, KMOD_NONE, KeyChord{KeyCode::Digit0, engine::NoMods}},
        {SDLK_9, KMOD_NONE, KeyChord{KeyCode::Digit9, engine::NoMods}},
        {SDLK_AC_BACK, KMOD_NONE, KeyChord{KeyCode::Escape, engine::NoMods}},
        {SDLK_BACKSPACE, KMOD_NONE, KeyChord{KeyCode::Backspace, engine::NoMods}},
        {SDLK_F1, KMOD_LALT, KeyChord{KeyCode::F1, engine::Alt}},
        {SDLK_F2, KMOD_NONE, std::nullopt},
        {SDLK_TAB, KMOD_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        // Zeroed so that the fields a case does not set have a known value.
        SDL_Keysym key{};
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(engine::ChordFromSdl(key), c.chord) << SDL_GetKeyName(c.sym);
    }
}

TEST(Keys, EveryKeysNameReadsBackAsThatKey) {
    // Walks the enum by number, so it relies on every value from Escape to Z being a key; one
    // placed outside that range is not tested here.
    for (int k = static_cast<int>(KeyCode::Escape); k <= static_cast<int>(KeyCode::Z); ++k) {
        const auto key = static_cast<KeyCode>(k);
        const auto chord = Input::ParseChord(Input::KeyName(key));
        // Stops here on a failed parse, since the next lines dereference the chord.
        ASSERT_TRUE(chord) << Input::KeyName(key);
        EXPECT_EQ(chord->key, key);
        EXPECT_EQ(chord->mods, engine::NoMods);
    }
    EXPECT_EQ(Input::ParseChord("Meta+Alt+Return"),
              (KeyChord{KeyCode::Return, engine::Meta | engine::Alt}));
    // Each must be refused whole: a missing key, a modifier where the key belongs, an unknown
    // name, a wrong separator or a trailing plus.
    for (const char* bad : {"", "+", "ctrl+", "ctrl+ctrl", "zz", "ctrl-z", "f12", "ctrl+z+"})
        EXPECT_FALSE(Input::ParseChord(bad)) << bad;
}
