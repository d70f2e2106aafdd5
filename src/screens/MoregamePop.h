#pragma once
// A horizontally scrolling strip of the maker's other games; a tap on an icon opens its
// store link. It closes to the home page and is rebuilt, scrolled to its start, next time.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class MoregamePop : public Pop {
  public:
    struct Entry {
        std::string icon;  // sprite of "Moregame", and the entry's object name
        std::string url;   // store link
    };
    // The ten entries, left to right (build settings).
    static const std::vector<Entry>& Entries();

    static MoregamePop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnMenu = nullptr;
    engine::GameObject* introductionPanelGo = nullptr;
    engine::Panel* introductionPanel = nullptr;
    engine::Vec2 introductionPanelPosition{0, 97};
    engine::Vec2 introductionPanelSize{800, 288};

    void Initialize() override;
    // Also hides any game page.
    void Show(bool autoClose = true) override;
    void OnMoregameRelease(engine::GameObject* entry);
    void OnMenuRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<MoregamePop> _instance;
};
