#pragma once
// A wiggle that draws the eye: every few seconds the object's scale is reset and it rocks
// to -20 degrees and back.
#include "engine/core/Object.h"

class ShakeEff : public engine::Component {
  public:
    int state = -1;  // -1: a new wait is to be drawn; 0: waiting, a wiggle follows
    float DelayMin = 4;
    float DelayMax = 6;
    float delay = 0;
    float ScaleIntial = 1;
    float ScaleTar = 1;
    bool IsRotate = true;

    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
