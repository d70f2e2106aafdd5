/*
 * Moves, turns and scales one particle by frame time, then destroys its object. Initialize makes
 * the hidden picture; Update shows it after the delay and works from the motion fields, which the
 * creator fills in.
 */
#include "effects/ParticleEle.h"

#include "engine/core/Time.h"
#include "shell/Extension.h"

using engine::GameObject;

void ParticleEle::Initialize(const engine::SpriteAsset* sprite, engine::Vec3 pos) {
    Sprite = sprite;
    curSprite = Extension::AddUISprite(gameObject(), "UISprite", sprite, Depth, {pos.x, pos.y});
    if (curSprite) curSprite->gameObject()->SetActive(false);
}

void ParticleEle::Update() {
    const float dt = engine::Time::deltaTime();
    GameObject* go = gameObject();
    // ElapseTime includes the delay, so a particle whose DelayTime exceeds its Lifetime ends
    // without being shown.
    if (Lifetime < ElapseTime) {
        Active = false;
        go->SetActive(false);
        GameObject::Destroy(go);
        return;
    }
    GameObject* spriteGo = curSprite ? curSprite->gameObject() : nullptr;
    if (ElapseTime > DelayTime) {
        if (spriteGo && !spriteGo->activeSelf()) spriteGo->SetActive(true);
        // Velocity changes before Position, so a frame's acceleration already counts in that
        // frame's move.
        Velocity += Acceleration * dt;
        if (IsGEnable) {
            Velocity.y -= G * dt;
            // Gravity keeps the flight flat: z speed is dropped each frame.
            Velocity.z = 0;
        }
        Position += Velocity * dt;
        Rotation += RotationSpeed * dt;
        Scale += ScaleSpeed * dt;
        go->localPosition = Position;
        go->localEulerAngles = {0, 0, static_cast<float>(Rotation * kDegreesPerRotation)};
        go->localScale = {Scale, Scale, 1};
    } else if (spriteGo && spriteGo->activeSelf()) {
        spriteGo->SetActive(false);
    }
    ElapseTime += dt;
}

double ParticleEle::SecondsUntilUpdateDue() const {
    return 0;
}
