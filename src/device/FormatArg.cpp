/*
 * Turns one format argument into text. Text first settles strings and booleans, then reduces a
 * number to sign, magnitude and double, and tries the letter specs before the digit patterns.
 * Padded writes integers, Fixed writes a set number of decimals, and Shortest writes floating
 * values without a spec. A spec that does not apply to a number gives its plain text, so nothing
 * here reports an error.
 */
#include "device/FormatArg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Numbers.h"

namespace {

std::string Shortest(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // A float is shortened as a float: widened to double, 0.1f would show as 0.10000000149011612.
    const auto r = isFloat ? engine::ToCharsShortest(buf, buf + sizeof buf, static_cast<float>(v))
                           : engine::ToCharsShortest(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Digits of |v| with at least `minDigits` digits, zero-padded.
std::string Padded(std::uint64_t magnitude, bool negative, int minDigits, int base = 10,
                   bool upper = true) {
    // Enough for 64 bits in the bases used here: 20 decimal or 16 hexadecimal digits.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, r.ptr);
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    // The sign is not counted as a digit: -5 with three digits is "-005".
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string Fixed(double v, int decimals, int minIntDigits) {
    // Holds the longest case: a sign, 309 integer digits, the point and 99 decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 99), v);
    std::string s = buf;
    const bool negative = !s.empty() && s[0] == '-';
    std::string body = negative ? s.substr(1) : s;
    const auto dot = body.find('.');
    const auto intLen = static_cast<int>(dot == std::string::npos ? body.size() : dot);
    if (intLen < minIntDigits) body.insert(0, static_cast<std::size_t>(minIntDigits - intLen), '0');
    // With no integer digit required, 0.5 under "#.00" becomes ".50".
    if (minIntDigits == 0 && body.rfind("0.", 0) == 0) body.erase(0, 1);
    // "-0" and "-0.00" read as zero.
    const bool allZero = body.find_first_not_of("0.") == std::string::npos;
    return negative && !allZero ? "-" + body : body;
}

// Reads the number after a spec's letter: "F3" gives 3, a lone letter gives `fallback`, and
// trailing text or a value over 99 gives -1.
int SpecDigits(std::string_view spec, int fallback) {
    if (spec.size() <= 1) return fallback;
    int n = 0;
    const auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), n);
    return r.ec == std::errc{} && r.ptr == spec.data() + spec.size() && n <= 99 ? n : -1;
}

// Custom patterns made of '0', '#' and one '.', such as "00" or "0.00".
bool CustomPattern(std::string_view spec, int& minInt, int& decimals) {
    if (spec.empty()) return false;
    const auto dot = spec.find('.');
    const std::string_view intPart = spec.substr(0, dot);
    const std::string_view fracPart =
        dot == std::string_view::npos ? std::string_view{} : spec.substr(dot + 1);
    auto valid = [](std::string_view p) {
        return p.find_first_not_of("0#") == std::string_view::npos;
    };
    // A second '.' ends up in fracPart and is refused here.
    if (!valid(intPart) || !valid(fracPart)) return false;
    // "00.00" gives minInt 2 and decimals 2.
    minInt = static_cast<int>(std::count(intPart.begin(), intPart.end(), '0'));
    decimals = static_cast<int>(fracPart.size());
    return true;
}

}  // namespace

std::string FormatArg::Text(std::string_view spec) const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";

    const bool isInt = std::holds_alternative<std::int64_t>(value_) ||
                       std::holds_alternative<std::uint64_t>(value_);
    const bool isFloat = std::holds_alternative<float>(value_);
    double number = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        negative = *i < 0;
        // Negated as unsigned because the lowest int64 has no positive counterpart; its magnitude
        // comes out as 9223372036854775808.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        number = static_cast<double>(*i);
    } else if (const auto* u = std::get_if<std::uint64_t>(&value_)) {
        magnitude = *u;
        number = static_cast<double>(*u);
    } else if (const auto* f = std::get_if<float>(&value_)) {
        number = *f;
    } else {
        number = std::get<double>(value_);
    }
    auto plain = [&] { return isInt ? Padded(magnitude, negative, 1) : Shortest(number, isFloat); };
    if (spec.empty()) return plain();

    const char kind = spec[0];
    // Both a lone letter and a malformed number give -1, so the tests below use the spec's size to
    // tell them apart.
    const int digits = SpecDigits(spec, -1);
    // 7 under "D3" is "007"; a floating value skips this and ends as plain text.
    if (isInt && (kind == 'D' || kind == 'd') && (digits >= 0 || spec.size() == 1))
        return Padded(magnitude, negative, std::max(digits, 1));
    if (isInt && (kind == 'X' || kind == 'x') && (digits >= 0 || spec.size() == 1)) {
        // Hexadecimal shows the two's complement of a negative value, as 32 bits when it fits.
        std::uint64_t bits = magnitude;
        // -1 becomes FFFFFFFF, while -2147483649 no longer fits 32 bits and becomes
        // FFFFFFFF7FFFFFFF.
        if (negative) {
            const auto v = std::get<std::int64_t>(value_);
            bits = v >= INT32_MIN ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
        }
        return Padded(bits, false, std::max(digits, 1), 16, kind == 'X');
    }
    // A bare "F" means two decimals, so 3 gives "3.00"; infinities and NaN keep their words.
    if ((kind == 'F' || kind == 'f') && (digits >= 0 || spec.size() == 1))
        return std::isfinite(number) ? Fixed(number, digits < 0 ? 2 : digits, 1) : plain();
    int minInt = 0, decimals = 0;
    if (CustomPattern(spec, minInt, decimals) && std::isfinite(number)) {
        // Integers stay off the double path here, so large values keep every digit; 5 under "00"
        // is "05".
        if (isInt && decimals == 0) return Padded(magnitude, negative, std::max(minInt, 0));
        return Fixed(number, decimals, minInt);
    }
    return plain();
}
