#pragma once
// One particle of a burst: waits out its delay hidden, then flies with its own velocity,
// acceleration, optional gravity, spin and growth until its lifetime (counted from the
// burst) has run out.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {
struct SpriteAsset;
}

class ParticleEle : public engine::Component {
  public:
    // Degrees per unit of Rotation: 360 / pi, twice the radian factor, as the effect was tuned.
    static constexpr double kDegreesPerRotation = 114.59155902616465;

    engine::SpriteWidget* curSprite = nullptr;
    const engine::SpriteAsset* Sprite = nullptr;
    float DelayTime = 0;
    float Lifetime = 0;
    float ElapseTime = 0;
    engine::Vec3 Position;
    engine::Vec3 Velocity;
    engine::Vec3 Acceleration;
    bool IsGEnable = false;
    float G = 960;
    float Rotation = 0;
    float RotationSpeed = 0;
    float Scale = 1;
    float ScaleSpeed = 0;
    float Opacity = 1;
    bool Active = true;
    int Depth = 60;

    // A hidden sprite widget "UISprite" at (pos.x, pos.y) inside the particle's object.
    void Initialize(const engine::SpriteAsset* sprite, engine::Vec3 pos);
    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
