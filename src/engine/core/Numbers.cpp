#include "engine/core/Numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
    return portable::ToCharsShortest(first, last, value);
}
std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
    return portable::ToCharsShortest(first, last, value);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, float& value) {
    return portable::FromCharsGeneral(first, last, value);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value) {
    return portable::FromCharsGeneral(first, last, value);
}
#endif

namespace portable {

namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size()))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Digits d1 d2 ... dn as a number and the decimal exponent of d1: the value d1.d2...dn x 10^e.
struct Decimal {
    std::uint64_t digits;
    int count;
    int exponent;
};

std::string Spell(const Decimal& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", d.count, static_cast<unsigned long long>(d.digits));
    return buf;
}

template <class T>
T Value(const Decimal& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(d.digits),
                  d.exponent - d.count + 1);
    return ReadBack<T>(buf);
}

// The fewest significant digits that read back as `value`, the nearest such digits when
// several do; then whichever of the fixed and the scientific spelling is shorter, the fixed
// one on a tie: what std::to_chars writes without a format.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return Put(first, last, negative ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, negative ? "-inf" : "inf");
    if (value == 0) return Put(first, last, negative ? "-0" : "0");
    const T magnitude = std::fabs(value);
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    Decimal found{0, 0, 0};
    for (int count = 1; count <= kMaxDigits && found.count == 0; ++count) {
        char sci[64];
        // printf rounds to the nearest `count` digits: "d.ddde+XX".
        std::snprintf(sci, sizeof sci, "%.*e", count - 1, static_cast<double>(magnitude));
        const char* e = std::strchr(sci, 'e');
        Decimal d{0, count, std::atoi(e + 1)};
        for (const char* c = sci; c < e; ++c)
            if (*c != '.') d.digits = d.digits * 10 + static_cast<std::uint64_t>(*c - '0');
        const T nearest = Value<T>(d);
        if (nearest == magnitude) {
            found = d;
            break;
        }
        // Next to a power of two the gap below a value is half the one above: the nearest
        // digits can miss while their neighbour on the value's other side still reads back.
        Decimal other = d;
        std::uint64_t top = 1;
        for (int i = 1; i < count; ++i)
            top *= 10;
        if (nearest < magnitude) {
            if (++other.digits == top * 10) other = {top, count, d.exponent + 1};
        } else {
            if (--other.digits < top) continue;
        }
        if (Value<T>(other) == magnitude) found = other;
    }
    while (found.count > 1 && found.digits % 10 == 0) {
        found.digits /= 10;
        --found.count;
    }
    const std::string mantissa = Spell(found);
    const int exponent = found.exponent;

    std::string scientific(1, mantissa[0]);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += expText;

    std::string fixed;
    const int n = static_cast<int>(mantissa.size());
    if (exponent >= n - 1) {
        // Every digit is before the point, so the value is a whole number; of the spellings
        // of that length the exact one is the nearest.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    const std::string& chosen = fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, (negative ? "-" : "") + chosen);
}

bool NoCaseStartsWith(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) return false;
    return true;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The pattern std::from_chars reads in the general format: an optional minus, digits with an
// optional point (at least one digit), an optional exponent; or inf, infinity, nan, nan(...).
template <class T>
std::from_chars_result General(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (NoCaseStartsWith(p, last, "inf")) {
        const char* end = p + (NoCaseStartsWith(p, last, "infinity") ? 8 : 3);
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {end, std::errc{}};
    }
    if (NoCaseStartsWith(p, last, "nan")) {
        const char* end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') end = q + 1;
        }
        value =
            negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {end, std::errc{}};
    }
    const char* q = p;
    bool anyDigit = false, nonZero = false;
    while (q < last && Digit(*q)) {
        anyDigit = true;
        nonZero = nonZero || *q != '0';
        ++q;
    }
    if (q < last && *q == '.') {
        ++q;
        while (q < last && Digit(*q)) {
            anyDigit = true;
            nonZero = nonZero || *q != '0';
            ++q;
        }
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* x = q + 1;
        if (x < last && (*x == '+' || *x == '-')) ++x;
        if (x < last && Digit(*x)) {
            while (x < last && Digit(*x))
                ++x;
            q = x;
        }
    }
    const std::string text(first, q);
    errno = 0;
    const T parsed = ReadBack<T>(text.c_str());
    // Out of range: too large for the type, or a non-zero number that reads as zero.
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {q, std::errc::result_out_of_range};
    value = parsed;
    return {q, std::errc{}};
}

}  // namespace

std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
    return Shortest(first, last, value);
}
std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
    return Shortest(first, last, value);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, float& value) {
    return General(first, last, value);
}
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value) {
    return General(first, last, value);
}

}  // namespace portable

}  // namespace engine
