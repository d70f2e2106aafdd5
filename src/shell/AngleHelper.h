#pragma once
// A step of `distance` at `angle` radians.
#include <cmath>

class AngleHelper {
  public:
    struct DeltaXY {
        double X = 0, Y = 0;
    };
    static DeltaXY DeltaXYFromAngle(double distance, double angle) {
        return {std::cos(angle) * distance, std::sin(angle) * distance};
    }
};
