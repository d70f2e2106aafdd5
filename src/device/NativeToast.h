#pragma once
#include <string>

// A short system message over the game, shown on the Android interface thread.
class NativeToast {
  public:
    static constexpr const char* ClassName = "com.tesselkit.AndroidNativeToast";
    // False when the Android side cannot be reached (logged).
    static bool Show(const std::string& message);
};
