#pragma once

// Float comparisons: the strict forms are false for equal values, the OrEquals forms true.
class ExtensionMethods {
  public:
    static bool GreaterThan(float a, float b) { return a > b; }
    static bool GreaterThanOrEquals(float a, float b) { return a >= b; }
    static bool LessThan(float a, float b) { return a < b; }
    static bool LessThanOrEquals(float a, float b) { return a <= b; }
};
