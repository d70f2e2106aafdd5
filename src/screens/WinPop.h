#pragma once
// The win screen, a full-screen page: records the win in the statistics, shows score and
// time, may offer the rating, and leads to a new game or the home page. Each of its buttons
// destroys it; the next win builds it again.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/PageBase.h"

class ButtonEle;
class StepGirlEle;

class WinPop : public PageBase {
  public:
    static WinPop* Instance();

    engine::SpriteWidget* bgMask = nullptr;
    engine::SpriteWidget* bg = nullptr;
    StepGirlEle* winGirlEle = nullptr;
    engine::SpriteWidget* newRecordSprite = nullptr;
    engine::Label* scoreUILabel = nullptr;
    engine::Label* totalTimeUILabel = nullptr;
    ButtonEle* btnNewGame = nullptr;
    ButtonEle* btnMenu = nullptr;
    ButtonEle* btnRateUs = nullptr;

    void Initialize() override;
    // true: shows the page and records the win; false: only hides it.
    void Show(bool autoClose) override;
    void OnNewGameRelease(engine::GameObject* go);
    void OnMenuRelease(engine::GameObject* go);
    void OnRateUsRelease(engine::GameObject* go);
    // Destroys the page at once.
    void Close();
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    void RecordWin();
    static engine::ObjRef<WinPop> _instance;
    float layoutHeight = 480;               // the design height its widgets were laid out for
    int fittedWidth = 0, fittedHeight = 0;  // the screen it is drawn for, in pixels
};
