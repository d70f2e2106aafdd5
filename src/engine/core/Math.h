/*
 * Provides plain value types for vectors, colours and affine transforms, plus two conversions that
 * clamp to the int range. Transforms are built with FromTRS, chained with operator*, applied to
 * points with Apply and undone with Inverse. The equality operators compare floats exactly,
 * without a tolerance.
 */
#pragma once
// Small value types of the 2-D design space: units, colours and 2x3 affine transforms.
#include <cmath>
#include <limits>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    // The default is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is subtracted too, and nothing is clamped: White() - Black() has alpha 0, and
    // components can go negative.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Row-major 2x3 affine transform: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine {
    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

    // Scales first, then rotates, then translates; pos.z and scale.z are ignored. With 90 degrees
    // and scale (2, 1), the point (1, 0) lands at about (0, 2) plus pos.
    static Affine FromTRS(Vec3 pos, float rotZDegrees, Vec3 scale) {
        const float r = rotZDegrees * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, pos.x, sn * scale.x, cs * scale.y, pos.y};
    }
    // The right operand acts first, so a parent goes on the left. A shift by 10 times a scale by 2
    // takes x = 3 to 6 and then 16; swapped, it would give 26.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
                c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine Inverse() const {
        const float det = a * d - b * c;
        // A transform with no inverse, for instance one with a zero scale, yields the identity
        // through the member defaults, which also avoids dividing by zero.
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is carried back through the inverted matrix: for scale 2 and tx 10, ia
        // is 0.5 and the new tx is -5, so 16 returns to 3.
        return {ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
    }
};

// a + b held at the int limits: counters read from a stored record may already sit there.
constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// A float (a clock, a position) as an int, held at the int limits; NaN gives 0.
constexpr int SaturatingInt(float v) {
    // NaN is the one value unequal to itself; it must be caught here because both range checks
    // below are false for it and the cast would be undefined.
    if (!(v == v)) return 0;
    // Float cannot represent 2147483647, so the test uses 2^31 with >=. The lower bound -2^31 is
    // exact and fits an int, hence the strict < there.
    if (v >= 2147483648.f) return std::numeric_limits<int>::max();
    if (v < -2147483648.f) return std::numeric_limits<int>::min();
    // Truncates toward zero: -2.7 becomes -2.
    return static_cast<int>(v);
}

}  // namespace engine
