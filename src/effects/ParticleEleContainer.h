#pragma once
// The emitter of one particle burst. Give it its burst in the frame it is created: once its
// object has no particles left it runs CompleteAction and removes itself.
#include <functional>
#include <string>
#include <vector>

#include "effects/ParticleEleContainerData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ParticleEle;
namespace engine {
struct SpriteAsset;
}

class ParticleEleContainer : public engine::Component {
  public:
    static constexpr const char* PassLevel = "PassLevel";

    int Depth = 60;
    // Empty: every direction; "PassLevel": an upward fan between 30 and 150 degrees.
    std::string ParticleEleContainerType;
    std::vector<const engine::SpriteAsset*> Sprites;
    const engine::SpriteAsset* Sprite = nullptr;
    float delaytime = 0;
    int minNumParticles = 0, maxNumParticles = 0;
    float minLifetime = 0, maxLifetime = 0;
    engine::Vec3 minInitialPosition, maxInitialPosition;
    float minInitialSpeed = 0, maxInitialSpeed = 0;
    float minAcceleration = 0, maxAcceleration = 0;
    float minRotationSpeed = 0, maxRotationSpeed = 0;
    float minScale = 0, maxScale = 0;
    float scaleSpeed = 0;
    engine::Color minColor, maxColor;
    float opactiy = 1;
    std::vector<engine::ObjRef<ParticleEle>> ParticleEles;
    std::function<void()> CompleteAction;

    // An empty `sprites` list leaves Sprites as it was.
    virtual void Initialize(const ParticleEleContainerData& particleEleContainerData,
                            const std::vector<const engine::SpriteAsset*>& sprites = {});
    void AddParticles(engine::Vec2 pos, bool isGEnable = false);
    ParticleEle* InitializeParticle(engine::Vec3 pos, bool isGEnable);
    void ClearParticleEles();
    engine::Vec3 PickRandomDirection() const;
    engine::Vec3 PickRandomDirection_PassLevel() const;

    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
