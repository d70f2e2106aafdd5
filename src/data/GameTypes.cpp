/*
 * Converts the shared enumerations to and from the names that records store. Each enumeration has
 * one name table, used in both directions by two templates, with a name's index serving as the
 * enumerator's value.
 */
#include "data/GameTypes.h"

#include <array>

namespace {

template <class E, std::size_t N>
std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<int>(value);
    // The sign is tested before the cast to an unsigned index, so a negative value gives "" and
    // doesn't read outside the table.
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : "";
}

template <class E, std::size_t N>
bool Parse(std::string_view name, E& value, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            // The same name can mean different values: "Blue" gives 2 from the backgrounds but 3
            // from the card backs.
            value = static_cast<E>(i);
            return true;
        }
    return false;
}

// These tables must follow the enumerators' numeric order. A new enumerator needs its name at the
// matching index, or stored names will read back as other values.
constexpr std::array<std::string_view, 4> kSuits{"Spade", "Heart", "Club", "Diamond"};
constexpr std::array<std::string_view, 3> kStates{"Start", "Playing", "LevelClear"};
constexpr std::array<std::string_view, 4> kBackgrounds{"Green", "Red", "Blue", "Gray"};
constexpr std::array<std::string_view, 4> kCardBacks{"Yellow", "Red", "Black", "Blue"};
constexpr std::array<std::string_view, 3> kMotionSpeeds{"Normal", "Fast", "Reduced"};

}  // namespace

std::string_view ToString(Suit value) {
    return NameOf(value, kSuits);
}
std::string_view ToString(GameState value) {
    return NameOf(value, kStates);
}
std::string_view ToString(GamePageBackground value) {
    return NameOf(value, kBackgrounds);
}
std::string_view ToString(GamePageCardBack value) {
    return NameOf(value, kCardBacks);
}
std::string_view ToString(MotionSpeed value) {
    return NameOf(value, kMotionSpeeds);
}

bool TryParse(std::string_view name, Suit& value) {
    return Parse(name, value, kSuits);
}
bool TryParse(std::string_view name, GameState& value) {
    return Parse(name, value, kStates);
}
bool TryParse(std::string_view name, GamePageBackground& value) {
    return Parse(name, value, kBackgrounds);
}
bool TryParse(std::string_view name, GamePageCardBack& value) {
    return Parse(name, value, kCardBacks);
}
bool TryParse(std::string_view name, MotionSpeed& value) {
    return Parse(name, value, kMotionSpeeds);
}
