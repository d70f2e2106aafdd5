#pragma once
// The UI root scales the design space so that `manualWidth` (800) units fill the screen's
// width, with the origin at the screen centre and y up. Its design height is
// screen height x 800 / screen width in integer division.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class UIRoot : public Component {
  public:
    static constexpr int kManualWidth = 800;
    int manualWidth = kManualWidth;

    UIRoot();
    ~UIRoot() override;
    static UIRoot* First();

    static int DesignHeight();
    // Design units per screen pixel.
    static float PixelSizeAdjustment();
    // Screen pixels (origin top-left, y down) to design units relative to the screen centre;
    // `baseHeight` is the base panel's height (design height when 0).
    static Vec2 ScreenToDesign(Vec2 px, float baseHeight = 0);
    static Vec2 DesignToScreen(Vec2 design);
};

}  // namespace engine
