/*
 * Keeps the named burst presets in one shared map. Intial fills it from compact rows that Make
 * expands, and has to run before Find can return a preset.
 */
#include "effects/ParticleEleContainerData.h"

#include "device/Debugger.h"

std::map<std::string, ParticleEleContainerData>&
ParticleEleContainerData::ParticleEleContainerDatas() {
    // Created at the first call and returned by reference, so filling and lookup work on the same
    // map.
    static std::map<std::string, ParticleEleContainerData> datas;
    return datas;
}

namespace {

// The rows in Intial fill these fields by position, so reordering them would silently shift the
// numbers.
struct Ranges {
    float delay;
    int minCount, maxCount;
    float minLife, maxLife;
    float offset;
    float minSpeed, maxSpeed;
    float minAcc, maxAcc;
    float minScale, maxScale;
};

ParticleEleContainerData Make(const Ranges& r) {
    ParticleEleContainerData d;
    d.directoryName = "TRoot";
    d.delaytime = r.delay;
    d.minNumParticles = r.minCount;
    d.maxNumParticles = r.maxCount;
    d.minLifetime = r.minLife;
    d.maxLifetime = r.maxLife;
    // One offset spans a square around the burst point: 20 means -20 to 20 on both axes.
    d.minInitialPosition = {-r.offset, -r.offset, 0};
    d.maxInitialPosition = {r.offset, r.offset, 0};
    d.minInitialSpeed = r.minSpeed;
    d.maxInitialSpeed = r.maxSpeed;
    d.minAcceleration = r.minAcc;
    d.maxAcceleration = r.maxAcc;
    // With ParticleEle's factor of about 114.59 degrees per unit, 0.785 is close to 90 degrees a
    // second.
    d.minRotationSpeed = -0.785f;
    d.maxRotationSpeed = 0.785f;
    d.minScale = r.minScale;
    d.maxScale = r.maxScale;
    d.minColor = engine::Color::White();
    d.maxColor = engine::Color::White();
    d.opactiy = 1;
    return d;
}

}  // namespace

void ParticleEleContainerData::Intial() {
    auto& datas = ParticleEleContainerDatas();
    // Clearing makes pointers obtained earlier from Find invalid.
    datas.clear();
    datas["Dis"] = Make({0.05f, 40, 60, 0.1f, 0.26f, 20, 0, 600, -100, -400, 0.1f, 0.3f});
    datas["TargetClear"] =
        Make({0.4f, 260, 300, 0.4f, 0.9f, 20, 200, 1000, -100, -400, 0.06f, 0.4f});
    datas["Effect"] = Make({0.4f, 260, 300, 0.4f, 0.9f, 20, 200, 1000, -100, -400, 0.06f, 0.4f});
    // Long lives let the brake show: a speed of 200 slowed by 40 a second reaches zero after 5
    // seconds.
    datas["EffectLong"] = Make({2.6f, 260, 300, 3.6f, 6.6f, 20, 200, 1000, -10, -40, 0.06f, 0.4f});
    datas["Pass"] = Make({0.39f, 100, 160, 2, 6, 0, 400, 1600, 0, 0, 0.1f, 0.4f});
    datas["GameOverNewRecord"] = Make({0.2f, 100, 180, 1, 2, 10, 400, 1600, 0, 0, 0.1f, 0.4f});
}

const ParticleEleContainerData* ParticleEleContainerData::Find(const std::string& name) {
    const auto& datas = ParticleEleContainerDatas();
    // Points into the map; a lookup by find adds no entry for an unknown name.
    if (auto it = datas.find(name); it != datas.end()) return &it->second;
    Debugger::Error("no particle preset named {0}", name);
    return nullptr;
}
