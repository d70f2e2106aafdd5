#pragma once
// What the home page and the pop-ups build alike: full-screen pictures, screen masks,
// buttons, the support mail, a variant's statistics, and the game page behind a pop-up.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "shell/ButtonEle.h"

class Pop;

class ScreenParts {
  public:
    // The back key for `pop`: it is the pop-up on top, was not opened by this very press,
    // and the press is still untaken.
    static bool TakeBackKey(const Pop* pop);

    // The design height of the screen (Config::CalcWidth).
    static float H();
    // The height pop-ups lay themselves out for: the screen's, but at least the height they
    // are drawn smaller to fit (Pop::FitScale), so on wide screens they keep their 16:9 look.
    static float PopH();
    // Stretches `go` over the root's base panel, so it follows the screen.
    static void AnchorToBase(engine::GameObject* go);
    // A sprite sized 800 x H and anchored to the base panel.
    static engine::SpriteWidget* FullScreen(engine::GameObject* parent, const std::string& name,
                                            const std::string& dir, const std::string& sprite,
                                            int depth);
    // The dialog darkening: sliced "TRoot"/"white10_10", black at `alpha`, anchored to the
    // base panel so that it covers the screen at any size.
    static engine::SpriteWidget* ScreenMask(engine::GameObject* parent, const std::string& name,
                                            float alpha, int depth);
    // The darkening of a button that has no pressed picture, while it is held.
    static constexpr engine::Color kPressTint{0.8f, 0.8f, 0.8f, 1};
    // A ButtonEle on a new child `name`; no pressed sprite when `pressed` is empty.
    static ButtonEle* AddButton(engine::GameObject* parent, const std::string& name, int depth,
                                engine::Vec2 position, const std::string& dir,
                                const std::string& sprite, const std::string& pressed,
                                ButtonEle::Action onRelease, bool autoEffect = false,
                                engine::Color pressColor = engine::Color::Clear(),
                                const std::string& pressSound = "");

    // A clipped scroll area on a new child `name` of `parent`, drawn just above `pop`'s
    // own panel (depth and render queue + 14); no drag while its content fits.
    static engine::Panel* ScrollPanel(engine::GameObject* parent, const std::string& name,
                                      engine::Vec2 position, engine::Vec2 size, const Pop& pop);

    // "Fennick Solitaire Support-" + app version + "-" + OS, device type and model.
    static std::string SupportSubject();
    // Opens the support mail to Config::Email with an empty body.
    static void ContactSupport();

    // The statistics of one variant; every pointer null for a playMode outside 1-3.
    struct VariantStats {
        int* played = nullptr;
        int* won = nullptr;
        int* highScore = nullptr;
        int* bestTime = nullptr;
        int* streak = nullptr;
        explicit operator bool() const { return played != nullptr; }
    };
    static VariantStats Stats(int playMode);

    // The game page's object off (it stops and disappears) or back on (and marked shown).
    static void HideGamePage();
    static void ReactivateGamePage();
};
