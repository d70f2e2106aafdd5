#pragma once
// Help: a full-screen tip picture, then the scrolling rules picture with the support mail
// button and the app version. The first-launch form shows only the rules and a menu button.
// It closes to the home page (or, opened over the table, back to the game) and is rebuilt at
// the next opening. Where there is a keyboard, its shortcuts follow the rules.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class HelpPop : public Pop {
  public:
    static HelpPop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnTips = nullptr;
    engine::GameObject* introductionPanelGo = nullptr;
    engine::Panel* introductionPanel = nullptr;
    engine::Vec2 introductionPanelPosition{0, 70};
    engine::Vec2 introductionPanelSize{800, 288};
    ButtonEle* btnMenu = nullptr;
    ButtonEle* btnBack = nullptr;
    ButtonEle* betEmail = nullptr;
    engine::Label* versionText = nullptr;
    bool OnlyShowHelp = false;

    // "V" and the version name (the text before the first "|").
    static std::string VersionLabel(const std::string& version);

    void Initialize() override;
    // Normal form: the tip picture first.
    void Show(bool dispaly = true) override;
    // With `onlyshowhelp`: the rules at once, with only the menu button.
    void Show(bool display, bool onlyshowhelp);
    // Normal form over a game in play (the help key): the table is hidden meanwhile and
    // shown again on closing.
    void ShowOverGame();
    void OnTipsRelease();
    // Closes to the home page (or the game it was opened over) and destroys the pop-up.
    void Close() override;
    void OnMenuRelease(engine::GameObject* go);
    void OnBackRelease(engine::GameObject* go);
    void OnEmailRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

    // The scroll position marker's thumb, inside the rules picture's right margin.
    engine::SpriteWidget* scrollThumb = nullptr;

  private:
    static constexpr float kMarkerX = 352, kMarkerInset = 24;
    // The keys' picture: its height, and the felt left between it and the rules.
    static constexpr float kKeysHeight = 340, kKeysGap = 12;
    bool overGame_ = false;
    void BuildPanelEdge(engine::GameObject* parent);
    void RefreshScrollMarker();
    static engine::ObjRef<HelpPop> _instance;
};
