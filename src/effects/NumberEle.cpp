/*
 * Counts a shown number towards tarNumber in steps, with pauses between them. Update does the
 * stepping and ShowCurrent writes the text; SetNumber makes both numbers equal, which ends a
 * running count.
 */
#include "effects/NumberEle.h"

#include <cstdlib>

#include "engine/core/Time.h"
#include "shell/Extension.h"

using engine::Pivot;

void NumberEle::Initialize() {
    numberLabel = Extension::AddTTLabel(gameObject(), "numberLabel", Res::Arial(), 20, {0, 0}, 100,
                                        Extension::Overflow::ResizeFreely,
                                        Extension::Alignment::Automatic, Pivot::Center);
    if (!numberLabel) return;
    numberLabel->SetText("0");
    numberLabel->color = engine::Color::White();
    numberLabel->SetBold(true);
    numberLabel->effect = engine::Label::Effect::Shadow;
}

void NumberEle::SetNumber(int number) {
    tarNumber = curNumber = number;
    ShowCurrent();
}

void NumberEle::ShowCurrent() {
    if (numberLabel) numberLabel->SetText(FrontString + std::to_string(curNumber));
}

void NumberEle::Update() {
    if (curNumber == tarNumber) return;
    const float dt = engine::Time::deltaTime();
    // The two waits run one after the other, so their lengths add up.
    if (Delay > 0) {
        Delay -= dt;
        return;
    }
    if (ChangeDelay > 0) {
        ChangeDelay -= dt;
        return;
    }
    const int sign = tarNumber > curNumber ? 1 : -1;
    const float d = std::abs(static_cast<float>(tarNumber) - static_cast<float>(curNumber));
    // Below a distance of 5 a fifth would round down to 0 and the count would stall, so it goes by
    // ones. From 0 to 100 the first steps are 20, 16 and 12.
    if (d / 5 < 1) {
        curNumber += sign;
        ChangeDelay = ChangeDelaySet * 1.6f;
    } else {
        curNumber += sign * (std::abs(tarNumber - curNumber) / 5);
        ChangeDelay = ChangeDelaySet * 0.1f;
    }
    ShowCurrent();
    Delay = DelaySet;
}

double NumberEle::SecondsUntilUpdateDue() const {
    if (curNumber == tarNumber) return kNever;
    // Gives the wait now running; ChangeDelay gets its turn once Delay is used up.
    return engine::Time::Until(Delay > 0 ? Delay : ChangeDelay);
}
