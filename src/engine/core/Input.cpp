/*
 * Converts between shortcut text and key codes. ParseChord lower-cases its input, strips modifier
 * names off the front into a bit mask and passes what is left to KeyOfName; KeyName goes the other
 * way for a single key, without modifiers. Both share the kNamed table and compute digits and
 * letters by offset, so Digit0 to Digit9 and A to Z must stay contiguous and in order in KeyCode.
 */
#include "engine/core/Input.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct Named {
    std::string_view name;
    KeyCode key;
};
constexpr std::array<Named, 6> kNamed{{{"escape", KeyCode::Escape},
                                       {"backspace", KeyCode::Backspace},
                                       {"space", KeyCode::Space},
                                       {"return", KeyCode::Return},
                                       {"enter", KeyCode::Return},
                                       {"f1", KeyCode::F1}}};

struct Modifier {
    std::string_view name;
    unsigned bit;
};
constexpr std::array<Modifier, 4> kMods{
    {{"ctrl", Ctrl}, {"shift", Shift}, {"alt", Alt}, {"meta", Meta}}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast matters: std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<KeyCode> KeyOfName(const std::string& name) {
    for (const Named& n : kNamed)
        if (n.name == name) return n.key;
    if (name.size() != 1) return std::nullopt;
    const char c = name[0];
    // Offset from the first digit: '3' gives Digit0 + 3, which is Digit3.
    if (c >= '0' && c <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (c - '0'));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    return std::nullopt;
}

}  // namespace

std::optional<KeyChord> Input::ParseChord(std::string_view text) {
    KeyChord chord;
    // rest is a view into t, so t has to live until parsing ends.
    const std::string t = Lower(text);
    std::string_view rest(t);
    // Every part but the last is a modifier; "ctrl++" is not a key.
    for (auto plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const std::string_view part = rest.substr(0, plus);
        bool known = false;
        for (const Modifier& m : kMods)
            if (m.name == part) {
                // OR makes a repeated modifier harmless: "ctrl+shift+ctrl+z" gives mods 1 | 2 = 3.
                chord.mods |= m.bit;
                known = true;
            }
        if (!known) return std::nullopt;
        rest.remove_prefix(plus + 1);
    }
    // After "ctrl+" the rest is empty; KeyOfName finds no name of size 1 and the whole chord is
    // refused.
    const auto key = KeyOfName(std::string(rest));
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

std::string Input::KeyName(KeyCode key) {
    // The first match wins, so Return is spelled "return" although "enter" parses to it as well.
    for (const Named& n : kNamed)
        if (n.key == key) return std::string(n.name);
    const int k = static_cast<int>(key);
    if (const auto d = Digit(key)) return std::string(1, static_cast<char>('0' + *d));
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('a' + (k - static_cast<int>(KeyCode::A))));
    return "?";
}

std::optional<int> Input::Digit(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k < static_cast<int>(KeyCode::Digit0) || k > static_cast<int>(KeyCode::Digit9))
        return std::nullopt;
    return k - static_cast<int>(KeyCode::Digit0);
}

}  // namespace engine
