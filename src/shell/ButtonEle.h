#pragma once
// A sprite button: pressed sprite, optional shrink, press tint and click sound; its action
// runs on release, and only if the finger never left the button.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Res.h"

class ButtonEle : public engine::Component {
  public:
    using Action = std::function<void(engine::GameObject*)>;

    bool _autoEffect = false;
    engine::GameObject* _buttonGo = nullptr;
    engine::SpriteWidget* _backSprite = nullptr;
    bool IsPlaySound = true;
    std::string _pressSound;
    engine::Color _pressColor = engine::Color::White();
    Action OnPress;
    std::function<void()> OnDragOut;
    bool OnReleaseCancel = false;
    Action OnRelease;

    Sprite GetSprite() const { return _sprite; }
    // Also shows it at once.
    void SetSprite(Sprite s);
    Sprite PressSprite() const { return _pressSprite; }
    void SetPressSprite(Sprite s) { _pressSprite = s; }

    void Initialize(int depth, engine::Vec2 position, Sprite sprite, Sprite pressSprite,
                    const std::string& pressSound, bool autoEffect = false,
                    engine::Color pressColor = engine::Color::Clear());

    void HandlePress();
    void HandleDragOut();
    void HandleRelease();

  private:
    void Rest();
    Sprite _sprite = nullptr;
    Sprite _pressSprite = nullptr;
};
