// The browser's number texts (printf and strtod) against the standard library's: the same
// characters out and the same values, ends and errors in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Numbers.h"

namespace {

// The reference text: to_chars without a precision gives the fewest digits that read back as the
// same value. It writes no terminating zero, so the string is built from the returned end pointer.
template <class T>
std::string Standard(T v) {
    char buf[64];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

template <class T>
std::string Portable(T v) {
    char buf[64];
    return {buf, engine::portable::ToCharsShortest(buf, buf + sizeof buf, v).ptr};
}

// Reinterprets an integer's bits as a floating-point value. Bits must be as wide as T, since
// sizeof v bytes are read from it; memcpy does this without breaking the aliasing rules.
template <class T, class Bits>
T FromBits(Bits b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

template <class T>
void ExpectSameParse(const std::string& text) {
    // Both start from the same odd value because from_chars leaves its output alone on failure.
    // For "" or an out-of-range "1e40" as float, both must still hold 7 afterwards.
    T a = 7, b = 7;
    const char* f = text.data();
    const char* l = f + text.size();
    const auto ra = std::from_chars(f, l, a, std::chars_format::general);
    const auto rb = engine::portable::FromCharsGeneral(f, l, b);
    ASSERT_EQ(ra.ec, rb.ec) << '"' << text << '"';
    // Compares how much text was consumed: "1.5e+3x" must stop before the x, and "1e+" right after
    // the 1.
    ASSERT_EQ(ra.ptr - f, rb.ptr - f) << '"' << text << '"';
    // NaNs are matched by kind only, as their bits may differ. Everything else is compared by
    // bytes, which tells -0 from 0 where == would not.
    if (std::isnan(a))
        EXPECT_TRUE(std::isnan(b)) << text;
    else
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << '"' << text << "\" " << a << " " << b;
}

TEST(NumbersTest, ShortestTextOfFloatsIsTheStandardOne) {
    std::vector<float> values{0.f,         -0.f,  1.f,          -1.f,    0.1f,      1e-7f,
                              123456789.f, 1e10f, 1e21f,        3.4e38f, 1.17e-38f, 1e-45f,
                              0.3f,        2.5f,  100.f,        1e-5f,   1e-4f,     12345.67f,
                              33.f,        1e16f, 9.999999e15f, 0.0001f, 65536.f};
    values.push_back(std::numeric_limits<float>::infinity());
    values.push_back(-std::numeric_limits<float>::infinity());
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    values.push_back(std::numeric_limits<float>::denorm_min());
    values.push_back(std::numeric_limits<float>::max());
    // Powers of two, where the gap below a value is half the gap above it.
    for (int e = -149; e <= 127; ++e)
        values.push_back(std::ldexp(1.f, e));
    // A fixed seed makes a failure repeatable. Random bit patterns, unlike random values, spread
    // over all exponents, subnormals included.
    std::mt19937 rng(11);
    for (int i = 0; i < 40000; ++i) {
        const float f = FromBits<float>(static_cast<std::uint32_t>(rng()));
        // A NaN is already in the list above, so the random ones are skipped.
        if (!std::isnan(f)) values.push_back(f);
    }
    // Numbers as the game has them: positions, scales and times with a few decimals.
    for (int i = -20000; i <= 20000; ++i)
        values.push_back(static_cast<float>(i) / 100.f);
    for (float v : values)
        ASSERT_EQ(Standard(v), Portable(v)) << v;
}

TEST(NumbersTest, ShortestTextOfDoublesIsTheStandardOne) {
    std::vector<double> values{0.0,  -0.0, 0.1, 1.0 / 3, 1e300, 5e-324, 123456789012345678.0,
                               1e22, 1e23, 2.5, 1e-7};
    // Steps of 7 keep this short: 300 powers from 2^-1074, the smallest subnormal, up to 2^1019.
    for (int e = -1074; e <= 1023; e += 7)
        values.push_back(std::ldexp(1.0, e));
    // The 64-bit generator fills all the bits of a double, where mt19937 would fill only half.
    std::mt19937_64 rng(12);
    for (int i = 0; i < 20000; ++i) {
        const double d = FromBits<double>(static_cast<std::uint64_t>(rng()));
        if (!std::isnan(d)) values.push_back(d);
    }
    // Thousandths from -5 to 5, most of which have no exact binary form, so the shortest digits
    // must be found by rounding.
    for (int i = -5000; i <= 5000; ++i)
        values.push_back(i / 1000.0);
    for (double v : values)
        ASSERT_EQ(Standard(v), Portable(v)) << v;
}

TEST(NumbersTest, ParsingAgreesWithTheStandardOne) {
    // Many of these are valid only in part or not at all. from_chars takes no leading space or
    // plus, reads "0x1p3" as 0 and stops at the x, and takes just "inf" from "infin". The long and
    // extreme ones lie at the limits of float or double.
    const std::vector<std::string> texts{"0",
                                         "-0",
                                         "1",
                                         "+1",
                                         " 1",
                                         "1 ",
                                         "1.",
                                         ".5",
                                         "-.5",
                                         "5.25",
                                         "1e5",
                                         "1E5",
                                         "1e",
                                         "1e+",
                                         "1e-2",
                                         "1.5e+3x",
                                         "0x1p3",
                                         "inf",
                                         "-INF",
                                         "Infinity",
                                         "infin",
                                         "nan",
                                         "NaN(abc)",
                                         "nan(",
                                         "",
                                         "-",
                                         ".",
                                         "e5",
                                         "1e40",
                                         "-1e40",
                                         "1e-50",
                                         "1e-40",
                                         "3.4028235e38",
                                         "3.4028236e38",
                                         "1.17549435e-38",
                                         "007",
                                         "1..2",
                                         "1,5",
                                         "0.000000000000000000000000000000000000000000001",
                                         "123456789012345678901234567890",
                                         "4.9e-324",
                                         "1e-400",
                                         "1.7976931348623157e308",
                                         "1e309"};
    // Each text is read as both types since the outcome can differ: "1e40" overflows a float but
    // is an ordinary double.
    for (const auto& t : texts) {
        ExpectSameParse<float>(t);
        ExpectSameParse<double>(t);
    }
    std::mt19937 rng(13);
    for (int i = 0; i < 50000; ++i) {
        const float f = FromBits<float>(static_cast<std::uint32_t>(rng()));
        if (std::isnan(f)) continue;
        // The shortest text, with no digit to spare.
        ExpectSameParse<float>(Standard(f));
        char buf[64];
        // Twelve significant digits are more than the nine that identify a float, so the parser
        // must round a longer text back to f. Read as a double, the same text usually names a
        // value slightly off f, which gives the double parser fresh input as well.
        std::snprintf(buf, sizeof buf, "%.12g", static_cast<double>(f));
        ExpectSameParse<float>(buf);
        ExpectSameParse<double>(buf);
    }
}

}  // namespace
