/*
 * SetScaleToScale rewinds updateCount to 0; two updates then run, and none is due after that.
 */
#include "table/ScaleSpecial.h"

void ScaleSpecial::Update() {
    if (updateCount == 0) {
        gameObject()->localScale = localScale * 1.01f;
        updateCount = 1;
    } else if (updateCount == 1) {
        gameObject()->localScale = localScale;
        updateCount = 2;
    }
}

double ScaleSpecial::SecondsUntilUpdateDue() const {
    return updateCount < 2 ? 0 : kNever;
}
