#pragma once
// SDL's keys as the engine's: the key by what its cap shows in the keyboard's layout, the
// keypad's digits as digits, Android's back button as Escape.
#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "engine/core/Input.h"

namespace engine {

// Nothing for a key the engine does not know.
std::optional<KeyChord> ChordFromSdl(const SDL_Keysym& key);

}  // namespace engine
