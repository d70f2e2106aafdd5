/*
 * Evaluates a curve as a weighted sum of its control points, and its direction from two curves of
 * one degree less.
 */
#include "shell/BezierHelper.h"

#include <cmath>

namespace {
double Binomial(int n, int k) {
    double r = 1;
    // Multiplying before dividing keeps each intermediate a whole number: for n = 4, k = 2 it goes
    // 1, 3, 6.
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}
}  // namespace

engine::Vec2 BezierHelper::Bezier(const std::vector<engine::Vec2>& points, float t) {
    const int n = static_cast<int>(points.size()) - 1;
    if (n < 0) return {};
    double x = 0, y = 0;
    for (int i = 0; i <= n; ++i) {
        // The weights add up to 1. For (0,0), (1,2), (2,0) at t = 0.5 they are 0.25, 0.5 and 0.25,
        // which gives (1,1).
        const double b = Binomial(n, i) * std::pow(t, i) * std::pow(1.0 - t, n - i);
        x += b * points[i].x;
        y += b * points[i].y;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

float BezierHelper::BezierSlope(const std::vector<engine::Vec2>& points, float t) {
    if (points.size() < 2) return 0;
    const std::vector<engine::Vec2> first(points.begin(), points.end() - 1);
    const std::vector<engine::Vec2> last(points.begin() + 1, points.end());
    // The true derivative is this difference times the degree; a positive factor does not turn the
    // vector, so it is left out.
    return Radian(Bezier(last, t) - Bezier(first, t));
}

float BezierHelper::Radian(engine::Vec2 v) {
    return std::atan2(v.y, v.x);
}

// Degrees from -180 to 180, counter-clockwise from the x axis: (0,1) gives 90.
float BezierHelper::Angle(engine::Vec2 v) {
    return Radian(v) * 180.f / 3.14159265358979f;
}
