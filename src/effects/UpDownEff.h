#pragma once
// Moves its object up and down between two heights at a constant speed, pausing one frame
// at each turn.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class UpDownEff : public engine::Component {
  public:
    engine::Vec2 _intialLocalPosition{0, 0};
    float _ySpeed = 100;
    float _yShiftSet = 100;  // half the travel
    float _yShift = 0;
    int _yShiftDirection = 1;  // +1 up, -1 down

    // Stores the values (a direction other than -1 or +1 becomes +1); does not move.
    void Intial(engine::Vec2 intialLocalPosition, float ySpeed, float yShiftSet, float yShift,
                int yShiftDirection);
    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
