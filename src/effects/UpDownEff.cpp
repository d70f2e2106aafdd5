/*
 * Moves an object's local y by frame time and flips the direction at the bounds. Intial supplies
 * the centre and the distance to either side.
 */
#include "effects/UpDownEff.h"

#include "engine/core/Time.h"

void UpDownEff::Intial(engine::Vec2 intialLocalPosition, float ySpeed, float yShiftSet,
                       float yShift, int yShiftDirection) {
    _intialLocalPosition = intialLocalPosition;
    _ySpeed = ySpeed;
    _yShiftSet = yShiftSet;
    _yShift = yShift;
    _yShiftDirection = yShiftDirection == -1 ? -1 : 1;
}

void UpDownEff::Update() {
    float& y = gameObject()->localPosition.y;
    const float step = _ySpeed * engine::Time::deltaTime();
    if (_yShiftDirection == 1) {
        // The bound is tested before the step, so y can pass it by up to one step; the next update
        // then just turns round.
        if (y < _intialLocalPosition.y + _yShiftSet)
            y += step;
        else
            _yShiftDirection = -1;
    } else {
        if (y > _intialLocalPosition.y - _yShiftSet)
            y -= step;
        else
            _yShiftDirection = 1;
    }
}

double UpDownEff::SecondsUntilUpdateDue() const {
    return 0;
}
