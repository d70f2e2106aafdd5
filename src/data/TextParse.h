#pragma once
// Number and boolean text as the record text forms and the legacy file write them: decimal,
// "." as the decimal point, surrounding white space allowed on reading.
#include <string>
#include <string_view>
#include <vector>

class TextParse {
  public:
    // A 32-bit decimal integer with an optional sign; false on anything else or overflow.
    static bool Int(std::string_view text, int& out);
    // "True" or "False" in any letter case.
    static bool Bool(std::string_view text, bool& out);
    // A finite decimal float, exponent allowed.
    static bool Float(std::string_view text, float& out);

    // Up to 7 significant digits, no trailing zeros ("-39", "-39.5", "1.234568E+07").
    static std::string FloatText(float value);
    static std::string BoolText(bool value) { return value ? "True" : "False"; }

    // Splits at every separator, keeping empty pieces ("a||b" gives three).
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::string_view Trim(std::string_view text);

    // The length of the well-formed UTF-8 sequence that starts `text` (no overlong form,
    // surrogate or code point beyond U+10FFFF), with its code point in `c`; 0 when there
    // is none.
    static std::size_t Utf8At(std::string_view text, char32_t& c);
};
