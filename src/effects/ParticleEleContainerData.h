#pragma once
// One particle-burst preset, and the registry of named presets filled at start-up.
#include <map>
#include <string>

#include "engine/core/Math.h"

class ParticleEleContainerData {
  public:
    std::string directoryName;
    std::string fileName;  // empty: no single sprite
    float delaytime = 0;   // each particle waits up to this long before it shows
    int minNumParticles = 0, maxNumParticles = 0;  // [min, max)
    float minLifetime = 0, maxLifetime = 0;        // counted from the burst, delay included
    engine::Vec3 minInitialPosition, maxInitialPosition;
    float minInitialSpeed = 0, maxInitialSpeed = 0;
    float minAcceleration = 0, maxAcceleration = 0;  // along the direction of flight
    float minRotationSpeed = 0, maxRotationSpeed = 0;
    float minScale = 0, maxScale = 0;
    engine::Color minColor, maxColor;  // only minColor tints
    float opactiy = 1;                 // carried along, never applied

    static std::map<std::string, ParticleEleContainerData>& ParticleEleContainerDatas();
    // Registers the six presets ("Dis", "TargetClear", "Effect", "EffectLong", "Pass",
    // "GameOverNewRecord").
    static void Intial();
    // Null (logged) for a name that is not registered.
    static const ParticleEleContainerData* Find(const std::string& name);
};
