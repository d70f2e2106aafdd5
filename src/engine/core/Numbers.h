#pragma once
// Floating-point numbers to and from text, as std::to_chars (shortest form) and
// std::from_chars (general format) write and read them. The browser's standard library
// (libc++ 13) has neither for floating types; there the portable forms below stand in, built
// on printf and strtod. Elsewhere the standard ones run, so the desktop's texts stay what
// they were; a test holds the portable forms to the standard ones.
#include <charconv>

namespace engine {

// The shortest text that reads back as the same value, fixed or scientific as
// std::to_chars(first, last, value) chooses.
std::to_chars_result ToCharsShortest(char* first, char* last, float value);
std::to_chars_result ToCharsShortest(char* first, char* last, double value);
// As std::from_chars(first, last, value, std::chars_format::general).
std::from_chars_result FromCharsGeneral(const char* first, const char* last, float& value);
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value);

namespace portable {
std::to_chars_result ToCharsShortest(char* first, char* last, float value);
std::to_chars_result ToCharsShortest(char* first, char* last, double value);
std::from_chars_result FromCharsGeneral(const char* first, const char* last, float& value);
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace engine
