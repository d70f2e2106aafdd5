#pragma once
// Screen constants of the layout code. Vertical positions that follow the screen's aspect
// are written k x CalcWidth / 480.
#include <string>

class Config {
  public:
    static constexpr int ScreenWidth = 800;
    static constexpr int ScreenHeight = 480;
    // Design height for the screen: height x 800 / width in integer division. It follows the
    // screen: the screens lay themselves out again when the window changes shape.
    static float CalcWidth();
    // The support address of the contact buttons (a build setting).
    static std::string Email();
};
