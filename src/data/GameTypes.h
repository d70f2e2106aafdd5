#pragma once
// Enumerations shared by the rules, the table, the screens and the stored records. Records
// store them by name; the card text forms store a suit by number.
#include <string_view>

enum class Suit { Spade = 0, Heart = 1, Club = 2, Diamond = 3 };

enum class GameState { Start = 0, Playing = 1, LevelClear = 2 };

enum class GamePageBackground { Green = 0, Red = 1, Blue = 2, Gray = 3 };

enum class GamePageCardBack { Yellow = 0, Red = 1, Black = 2, Blue = 3 };

// How fast the table moves: the usual times, half of them, or no motion at all.
enum class MotionSpeed { Normal = 0, Fast = 1, Reduced = 2 };

// The enumerator name, or "" for a value outside the enumeration.
std::string_view ToString(Suit value);
std::string_view ToString(GameState value);
std::string_view ToString(GamePageBackground value);
std::string_view ToString(GamePageCardBack value);
std::string_view ToString(MotionSpeed value);

// Exact, case-sensitive enumerator names; false (value untouched) for anything else.
bool TryParse(std::string_view name, Suit& value);
bool TryParse(std::string_view name, GameState& value);
bool TryParse(std::string_view name, GamePageBackground& value);
bool TryParse(std::string_view name, GamePageCardBack& value);
bool TryParse(std::string_view name, MotionSpeed& value);
