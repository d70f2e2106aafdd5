#pragma once
// Screen constants of the layout code. Vertical positions that follow the screen's aspect
// are written k x CalcWidth / 480.
#include <string>

class Config {
  public:
    static constexpr int ScreenWidth = 800;
    static constexpr int ScreenHeight = 480;
    // Design height for the screen: height x 800 / width in integer division. Computed at
    // its first use in an engine's life; later window changes do not move it.
    static float CalcWidth();
    // The support address of the contact buttons (a build setting).
    static std::string Email();
};
