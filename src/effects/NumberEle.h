#pragma once
// A number label that counts towards its target: big steps while far away, the last few
// units one at a time.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class NumberEle : public engine::Component {
  public:
    float DelaySet = 0;
    float Delay = 0;
    float ChangeDelaySet = 0.1f;
    float ChangeDelay = 0;
    engine::Label* numberLabel = nullptr;
    std::string FrontString;
    int curNumber = 0;
    int tarNumber = 0;  // setting it alone starts the counting

    void Initialize();
    // Shows `number` at once, without counting.
    void SetNumber(int number);
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    void ShowCurrent();
};
