// Particle bursts: the presets, the emitter and the particle's own physics.
#include <gtest/gtest.h>

#include <cmath>

#include "data/PlayOptions.h"
#include "effects/ParticleEle.h"
#include "effects/ParticleEleContainer.h"
#include "effects/ParticleEleContainerData.h"
#include "shell/Extension.h"
#include "shell/Res.h"
#include "support/HeadlessApp.h"

using engine::GameObject;

namespace {

// Fires particle bursts from named presets and checks what each particle was given and how it then
// moves. SetUp fills the preset table before Emitter looks a preset up. AddParticles then draws a
// whole burst from the preset's ranges, while Still makes a single particle with fixed values so
// that its motion can be worked out by hand. Running frames moves the particles on until they die,
// and the emitter ends after its last one.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override { ParticleEleContainerData::Intial(); }

    ParticleEleContainer* Emitter(const std::string& preset) {
        GameObject* go = Extension::AddGo(app.uiRoot(), "Burst");
        auto* e = go->AddComponent<ParticleEleContainer>();
        const ParticleEleContainerData* data = ParticleEleContainerData::Find(preset);
        EXPECT_NE(data, nullptr) << preset;
        // An unknown preset is recorded as a failure but does not stop the helper, since a gtest
        // ASSERT cannot be used in a function that returns a value.
        if (data) e->Initialize(*data, {Res::SpriteGet("Supplement", "particle_star")});
        return e;
    }
    // One particle, at rest, shown from the start and living long.
    ParticleEle* Still(ParticleEleContainer* e) {
        // The drawn values are overwritten, and false leaves gravity out, so a test changes only
        // what it wants to see. A life of 100 seconds outlasts every run here.
        ParticleEle* p = e->InitializeParticle({0, 0, 0}, false);
        p->DelayTime = 0;
        p->Lifetime = 100;
        p->Position = {0, 0, 0};
        p->Velocity = p->Acceleration = {0, 0, 0};
        p->RotationSpeed = 0;
        p->Scale = 1;
        return p;
    }

    HeadlessApp app{HeadlessApp::Options::Bare()};
};

TEST_F(ParticleTest, EveryBurstDrawsItsParticlesFromItsPresetsRanges) {
    // Expected limits of a preset. maxCount is exclusive, so Dis gives 40 to 59 particles; offset
    // is the greatest distance from the burst point on each axis; the other limits are inclusive.
    struct Case {
        const char* preset;
        int minCount, maxCount;
        float delay, minLife, maxLife, offset, minSpeed, maxSpeed, minScale, maxScale;
    };
    for (const Case c :
         {Case{"Dis", 40, 60, 0.05f, 0.1f, 0.26f, 20, 0, 600, 0.1f, 0.3f},
          Case{"TargetClear", 260, 300, 0.4f, 0.4f, 0.9f, 20, 200, 1000, 0.06f, 0.4f},
          Case{"Effect", 260, 300, 0.4f, 0.4f, 0.9f, 20, 200, 1000, 0.06f, 0.4f},
          Case{"EffectLong", 260, 300, 2.6f, 3.6f, 6.6f, 20, 200, 1000, 0.06f, 0.4f},
          Case{"Pass", 100, 160, 0.39f, 2, 6, 0, 400, 1600, 0.1f, 0.4f},
          Case{"GameOverNewRecord", 100, 180, 0.2f, 1, 2, 10, 400, 1600, 0.1f, 0.4f}}) {
        SCOPED_TRACE(c.preset);
        int fewest = 1000, most = 0;
        for (int burst = 0; burst < 12; ++burst) {
            ParticleEleContainer* e = Emitter(c.preset);
            e->AddParticles({10, -20});
            const int n = static_cast<int>(e->ParticleEles.size());
            EXPECT_EQ(static_cast<int>(e->gameObject()->childCount()), n);
            fewest = std::min(fewest, n);
            most = std::max(most, n);
            for (const auto& ref : e->ParticleEles) {
                const ParticleEle* p = ref.Get();
                EXPECT_GE(p->DelayTime, 0);
                EXPECT_LE(p->DelayTime, c.delay);
                EXPECT_GE(p->Lifetime, c.minLife);
                EXPECT_LE(p->Lifetime, c.maxLife);
                EXPECT_LE(std::abs(p->Position.x - 10), c.offset + 1e-3f);
                EXPECT_LE(std::abs(p->Position.y + 20), c.offset + 1e-3f);
                // The range applies to the length of the velocity, which x or y alone would not
                // show. The margins absorb float rounding.
                const float speed = std::hypot(p->Velocity.x, p->Velocity.y);
                EXPECT_GE(speed, c.minSpeed - 1e-2f);
                EXPECT_LE(speed, c.maxSpeed + 1e-2f);
                EXPECT_GE(p->Scale, c.minScale);
                EXPECT_LE(p->Scale, c.maxScale);
                EXPECT_LE(std::abs(p->RotationSpeed), 0.785f);
                EXPECT_EQ(p->Depth, 60);
            }
            GameObject::Destroy(e->gameObject());
        }
        EXPECT_GE(fewest, c.minCount);
        EXPECT_LT(most, c.maxCount) << "the upper bound is never reached";
    }
    EXPECT_EQ(ParticleEleContainerData::Find("Sparkle"), nullptr);
}

TEST_F(ParticleTest, APassLevelBurstFansUpwards) {
    ParticleEleContainer* e = Emitter("Pass");
    // The type must be set before AddParticles, which gives the particles their directions.
    e->ParticleEleContainerType = ParticleEleContainer::PassLevel;
    e->AddParticles({0, 0});
    for (const auto& ref : e->ParticleEles) {
        const engine::Vec3 v = ref.Get()->Velocity;
        // atan2 gives 90 for straight up and a negative angle for downwards, so the limits 30 and
        // 150 allow 60 degrees to either side of up.
        const double degrees = std::atan2(v.y, v.x) * 180 / 3.14159265358979;
        EXPECT_GE(degrees, 30 - 1e-3);
        EXPECT_LE(degrees, 150 + 1e-3);
    }
}

TEST_F(ParticleTest, AParticleDyingBeforeItsDelayIsNeverShown) {
    ParticleEleContainer* e = Emitter("Dis");
    ParticleEle* p = Still(e);
    // Life ends after 6 frames and the delay after 12, so the particle dies while still hidden.
    // Its sprite is read only through the ref, as the particle may go in the frame just run.
    p->Lifetime = 0.1f;
    p->DelayTime = 0.2f;
    engine::ObjRef<ParticleEle> ref(p);
    bool everShown = false;
    for (int f = 0; f < 30 && ref.Get(); ++f) {
        app.RunFrames(1);
        if (ParticleEle* q = ref.Get())
            everShown = everShown || q->curSprite->gameObject()->activeSelf();
    }
    EXPECT_FALSE(everShown);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ParticleTest, SpinTurnsAtTwiceTheRadianRate) {
    ParticleEle* p = Still(Emitter("Dis"));
    p->RotationSpeed = 0.785f;
    app.RunSeconds(1);
    // 0.785 radians are about 44.98 degrees, and twice that is 89.95. One frame turns 1.5 degrees,
    // which is why 1.6 is allowed.
    EXPECT_NEAR(p->gameObject()->localEulerAngles.z, 89.95, 1.6) << "one frame either way";
    EXPECT_TRUE(p->curSprite->gameObject()->activeSelf());
}

TEST_F(ParticleTest, ADecelerationStopsTheParticleAndThenSendsItBack) {
    ParticleEle* p = Still(Emitter("Dis"));
    p->Velocity = {600, 0, 0};
    p->Acceleration = {-400, 0, 0};
    app.RunSeconds(1.5);
    // Velocity is 600 - 400 * 1.5 = 0 and distance 600 * 1.5 - 200 * 1.5 * 1.5 = 450. Half a
    // second later velocity is about -200 and position about 400.
    EXPECT_NEAR(p->Velocity.x, 0, 7);
    const float farthest = p->Position.x;
    EXPECT_NEAR(farthest, 450, 10);
    app.RunSeconds(0.5);
    EXPECT_LT(p->Velocity.x, 0);
    EXPECT_LT(p->Position.x, farthest);
}

TEST_F(ParticleTest, GravityPullsDownAndGrowthScales) {
    ParticleEleContainer* e = Emitter("Dis");
    ParticleEle* p = e->InitializeParticle({0, 0, 0}, true);
    p->DelayTime = 0;
    p->Lifetime = 100;
    p->Velocity = p->Acceleration = {0, 0, 0};
    p->Scale = 1;
    p->ScaleSpeed = 0.5f;
    app.RunSeconds(1);
    // With acceleration cleared, gravity alone gives -960 in a second, 16 a frame. Scale grows
    // from 1 by 0.5 to 1.5.
    EXPECT_NEAR(p->Velocity.y, -960, 20);
    EXPECT_NEAR(p->gameObject()->localScale.x, 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(p->gameObject()->localScale.z, 1);
}

TEST_F(ParticleTest, TheEmitterRemovesItselfOnceItsLastParticleIsGone) {
    int done = 0;
    ParticleEleContainer* idle = Emitter("Dis");
    idle->CompleteAction = [&done] { ++done; };
    engine::ObjRef<ParticleEleContainer> idleRef(idle);
    app.RunFrames(2);
    EXPECT_EQ(done, 1) << "no burst: it ends on its first frame";
    EXPECT_EQ(idleRef.Get(), nullptr);

    ParticleEleContainer* e = Emitter("Dis");
    e->CompleteAction = [&done] { ++done; };
    e->AddParticles({0, 0});
    engine::ObjRef<ParticleEleContainer> ref(e);
    // At 0.2 s some of the 40 or more particles should still live, since lives reach 0.26 s; after
    // 0.4 s none can. Until then the count stays at the 1 left by the idle emitter.
    app.RunSeconds(0.2);
    EXPECT_NE(ref.Get(), nullptr);
    EXPECT_EQ(done, 1);
    app.RunSeconds(0.2);
    EXPECT_EQ(ref.Get(), nullptr) << "a Dis burst lives at most 0.26 s";
    EXPECT_EQ(done, 2);
}

TEST_F(ParticleTest, WithoutMotionABurstHasNoParticlesAndEndsAtOnce) {
    PlayOptions::Instance().AnimationSpeed = MotionSpeed::Reduced;
    int done = 0;
    ParticleEleContainer* e = Emitter("TargetClear");
    e->CompleteAction = [&done] { ++done; };
    e->AddParticles({0, 0});
    EXPECT_TRUE(e->ParticleEles.empty());
    app.RunFrames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(ParticleTest, ANewBurstReplacesTheParticlesOfTheLastOne) {
    ParticleEleContainer* e = Emitter("Dis");
    e->AddParticles({0, 0});
    // The list is copied because the second AddParticles refills it; the copied refs then show
    // whether the old particles went.
    std::vector<engine::ObjRef<ParticleEle>> old = e->ParticleEles;
    e->AddParticles({0, 0});
    app.RunFrames(1);
    for (const auto& ref : old)
        EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(e->gameObject()->childCount(), e->ParticleEles.size());
}

}  // namespace
