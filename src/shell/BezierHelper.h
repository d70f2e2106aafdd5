#pragma once
// Bezier curves of any degree over 2-D control points.
#include <vector>

#include "engine/core/Math.h"

class BezierHelper {
  public:
    // The point at t (0..1) by the Bernstein form; the origin for no points.
    static engine::Vec2 Bezier(const std::vector<engine::Vec2>& points, float t);
    // The slope angle, in radians, between the curves of the first n - 1 and the last n - 1
    // points at t; 0 with fewer than two points.
    static float BezierSlope(const std::vector<engine::Vec2>& points, float t);
    static float Radian(engine::Vec2 v);
    static float Angle(engine::Vec2 v);
};
