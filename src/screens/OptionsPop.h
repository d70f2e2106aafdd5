#pragma once
// The options, opened from the settings: four-colour suits, large print, left-handed, the
// animation speed and one-tap moves, with a few cards that show the faces as chosen. Each
// choice is stored at once; closing returns to the settings.
#include <array>

#include "data/GameTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class OptionsPop : public Pop {
  public:
    static OptionsPop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnFourColour = nullptr;
    ButtonEle* btnLargePrint = nullptr;
    ButtonEle* btnLeftHanded = nullptr;
    ButtonEle* btnOneTap = nullptr;
    std::array<ButtonEle*, 3> btnSpeed{};  // normal, fast, reduced
    ButtonEle* btnBack = nullptr;

    void Initialize() override;
    void Show(bool autoClose = true) override;
    // The switches, the speed choice and the preview cards as the options stand.
    void Refresh();
    void OnFourColourRelease(engine::GameObject* go);
    void OnLargePrintRelease(engine::GameObject* go);
    void OnLeftHandedRelease(engine::GameObject* go);
    void OnOneTapRelease(engine::GameObject* go);
    void OnSpeedRelease(MotionSpeed speed);
    // Back to the settings.
    void OnBackRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    struct PreviewCard {
        Suit suit;
        int rank;
        engine::SpriteWidget* number = nullptr;
        engine::SpriteWidget* mark = nullptr;
    };
    void BuildPreview(engine::GameObject* parent);
    std::array<PreviewCard, 4> preview_{
        {{Suit::Club, 10}, {Suit::Diamond, 9}, {Suit::Spade, 8}, {Suit::Heart, 7}}};
    static engine::ObjRef<OptionsPop> _instance;
};
