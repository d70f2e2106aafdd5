#pragma once
// Keys the game reads. Escape is the back key of a phone; the others come from a desktop's
// or a browser's keyboard.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    Escape,
    Backspace,
    Space,
    Return,
    F1,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};

// Modifier keys held at a key's press, as bits.
enum KeyMods : unsigned { NoMods = 0, Ctrl = 1, Shift = 2, Alt = 4, Meta = 8 };

// A key and the modifiers held with it.
struct KeyChord {
    KeyCode key = KeyCode::Escape;
    unsigned mods = NoMods;
    bool operator==(const KeyChord&) const = default;
};

class Input {
  public:
    // The key went down / up during this frame's input phase.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    // The key went down this frame with exactly these modifiers held.
    static bool GetKeyDown(KeyChord chord);
    // Whether the device offers a keyboard's shortcuts (a desktop or a browser; not a phone).
    static bool keyboard();

    // "ctrl+z", "3", "space", "f1", "escape": modifiers (ctrl, shift, alt, meta) joined by
    // "+" before the key's name, any case. Nothing for a name that is no key.
    static std::optional<KeyChord> ParseChord(std::string_view text);
    static std::string KeyName(KeyCode key);
    // The digit key 0-9, or nothing.
    static std::optional<int> Digit(KeyCode key);
};

}  // namespace engine
