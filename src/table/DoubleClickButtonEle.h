#pragma once
// The table's background touch surface: single taps (reported 0.3 s late, so that a second
// tap can make a double tap instead), double taps and drags. A second tap counts towards a
// double tap only within the touch slop of the first; farther away it is a tap of its own.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class DoubleClickButtonEle : public engine::Component {
  public:
    engine::SpriteWidget* DoubleClickSprite = nullptr;
    std::function<void(engine::SpriteWidget*)> OnBgDoubleClick;
    std::function<void(engine::Vec3)> OnClick;
    std::function<void(engine::Vec3)> OnBgDragStart;
    std::function<void(engine::Vec3)> OnBgDrag;
    std::function<void()> OnBgDragEnd;
    float delayTime = 0.3f;
    bool clickReady = false;
    engine::Vec3 bgDragStart;

    void Initialize(const std::string& directionName, const std::string& spritName, int depeh,
                    engine::Vec2 pos);
    void OnBtnClick();

    void Update() override;
    double SecondsUntilUpdateDue() const override;
    void OnDragStart() override;
    void OnDrag(engine::Vec2 delta) override;
    void OnDragEnd() override;

  private:
    void ReportClick(engine::Vec3 at);
    engine::Vec2 firstTapPixels_;
    // Screen pixels / the pointer in design units, the base panel's height as the vertical
    // extent.
    static engine::Vec2 ToDesign(engine::Vec2 pixels);
    static engine::Vec3 PointerDesign();
};
