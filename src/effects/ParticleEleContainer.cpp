/*
 * Creates a burst of particles with randomly drawn properties and removes itself when they are
 * gone. Initialize copies the ranges from a preset, AddParticles draws the count, and
 * InitializeParticle sets up one child object per particle. From then on the particles move and
 * end by themselves; Update here just watches the child count.
 */
#include "effects/ParticleEleContainer.h"

#include <cmath>

#include "data/PlayOptions.h"
#include "effects/ParticleEle.h"
#include "engine/core/Random.h"
#include "shell/Extension.h"
#include "shell/Res.h"

using engine::GameObject;
using engine::Random;

void ParticleEleContainer::Initialize(const ParticleEleContainerData& d,
                                      const std::vector<const engine::SpriteAsset*>& sprites) {
    // An empty file name leaves Sprite as it was.
    if (!d.fileName.empty()) Sprite = Res::SpriteGet(d.directoryName, d.fileName);
    if (!sprites.empty()) Sprites = sprites;
    delaytime = d.delaytime;
    minNumParticles = d.minNumParticles;
    maxNumParticles = d.maxNumParticles;
    minLifetime = d.minLifetime;
    maxLifetime = d.maxLifetime;
    minInitialPosition = d.minInitialPosition;
    maxInitialPosition = d.maxInitialPosition;
    minInitialSpeed = d.minInitialSpeed;
    maxInitialSpeed = d.maxInitialSpeed;
    minAcceleration = d.minAcceleration;
    maxAcceleration = d.maxAcceleration;
    minRotationSpeed = d.minRotationSpeed;
    maxRotationSpeed = d.maxRotationSpeed;
    minScale = d.minScale;
    maxScale = d.maxScale;
    minColor = d.minColor;
    maxColor = d.maxColor;
    opactiy = d.opactiy;
    // Forgets the particles without destroying them: those still flying remain children and hold
    // back the end of the emitter.
    ParticleEles.clear();
}

void ParticleEleContainer::AddParticles(engine::Vec2 pos, bool isGEnable) {
    ClearParticleEles();
    // The upper bound is left out: 40 and 60 give 40 to 59 particles. The draw happens with
    // reduced motion too.
    const int count = Random::Range(minNumParticles, maxNumParticles);
    // Without motion a burst has no particles: the emitter ends on its next frame.
    if (PlayOptions::ReducedMotion()) return;
    for (int i = 0; i < count; ++i)
        InitializeParticle({pos.x, pos.y, 0}, isGEnable);
}

ParticleEle* ParticleEleContainer::InitializeParticle(engine::Vec3 pos, bool isGEnable) {
    GameObject* go = Extension::AddGo(gameObject(), "Particle");
    auto* p = go->AddComponent<ParticleEle>();
    // Depth has to be set before Initialize, which passes it on to the sprite widget.
    p->Depth = Depth;
    if (Sprite) {
        p->Initialize(Sprite, pos);
        if (p->curSprite) p->curSprite->color = minColor;
    }
    if (!Sprites.empty()) {
        // Picks one picture per particle; the index stays valid because the upper bound is
        // excluded.
        const int i = Random::Range(0, static_cast<int>(Sprites.size()));
        p->Initialize(Sprites[static_cast<std::size_t>(i)], pos);
        if (p->curSprite) p->curSprite->color = minColor;
    }
    // Particles destroy themselves, so the list holds references that are checked before use.
    ParticleEles.emplace_back(p);
    p->DelayTime = Random::Range(0.f, delaytime);
    p->Lifetime = Random::Range(minLifetime, maxLifetime);
    p->ElapseTime = 0;
    p->Position = pos + engine::Vec3{Random::Range(minInitialPosition.x, maxInitialPosition.x),
                                     Random::Range(minInitialPosition.y, maxInitialPosition.y),
                                     Random::Range(minInitialPosition.z, maxInitialPosition.z)};
    // A type that matches neither case keeps the zero direction, and the particle then gets no
    // speed or acceleration of its own.
    engine::Vec3 direction{0, 0, 0};
    if (ParticleEleContainerType.empty())
        direction = PickRandomDirection();
    else if (ParticleEleContainerType == PassLevel)
        direction = PickRandomDirection_PassLevel();
    p->Velocity = direction * Random::Range(minInitialSpeed, maxInitialSpeed);
    // Sharing the direction of flight makes a negative value a brake, which can in time reverse
    // the flight.
    p->Acceleration = direction * Random::Range(minAcceleration, maxAcceleration);
    p->Rotation = 0;
    p->IsGEnable = isGEnable;
    p->RotationSpeed = Random::Range(minRotationSpeed, maxRotationSpeed);
    p->Scale = Random::Range(minScale, maxScale);
    // Comes from the emitter's own field, which Initialize does not take from the preset.
    p->ScaleSpeed = scaleSpeed;
    p->Active = true;
    p->Opacity = 1;
    return p;
}

void ParticleEleContainer::ClearParticleEles() {
    for (auto& ref : ParticleEles)
        if (ParticleEle* p = ref.Get()) GameObject::Destroy(p->gameObject());
    ParticleEles.clear();
}

engine::Vec3 ParticleEleContainer::PickRandomDirection() const {
    // A full turn in radians; the result has length 1, so the drawn speed is the real speed.
    const float a = Random::Range(0.f, 6.2831855f);
    return {std::cos(a), std::sin(a), 0};
}

engine::Vec3 ParticleEleContainer::PickRandomDirection_PassLevel() const {
    // The larger bound comes first. Between 30 and 150 degrees the sine is at least 0.5, so y
    // stays positive.
    const float a = Random::Range(2.617994f, 0.5235987f);
    return {std::cos(a), std::sin(a), 0};
}

void ParticleEleContainer::Update() {
    if (gameObject()->childCount() > 0) return;
    // Runs while the emitter still exists, before it is switched off and destroyed.
    if (CompleteAction) CompleteAction();
    gameObject()->SetActive(false);
    GameObject::Destroy(gameObject());
}

double ParticleEleContainer::SecondsUntilUpdateDue() const {
    // While children remain no update is asked for; an empty emitter wants one at once to finish.
    return gameObject()->childCount() > 0 ? kNever : 0;
}
