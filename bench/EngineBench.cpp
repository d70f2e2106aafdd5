// Frame cost of the platform layer with a table's worth of moving cards, and the cost of a
// preference-store flush.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Sequence.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Keeps a card moving back and forth forever: a sequence that restarts a tween.
class Shuttle : public Component {
  public:
    // Each pass starts a 0.3 s move and waits the same 0.3 s of real time, then flips only the
    // sign of x, so a target of (300, -150) is followed by (-300, -150) at the same height.
    Sequence Run() {
        for (;;) {
            Tweens::MoveLocal(gameObject(), target_, 0.3f).SetEase(Ease::Linear).SetRealtime();
            co_await WaitRealtime(0.3);
            target_.x = -target_.x;
        }
    }
    // The target is stored before the sequence starts, because the first pass of Run already reads
    // it.
    void Begin(Vec3 target) {
        target_ = target;
        StartSequence(Run());
    }

  private:
    Vec3 target_;
};

void BuildCards(HeadlessApp& app) {
    auto& sprites = app.engine().resources().Sprites("Textures/GameScreen");
    // Without the sprite the widgets are still made, with a null face.
    const SpriteAsset* face = sprites.count("card_front") ? sprites.at("card_front") : nullptr;
    for (int i = 0; i < 104; ++i) {
        GameObject* go = GameObject::Create("card" + std::to_string(i), app.uiRoot());
        // Ten cards to a row, each row 8 lower: card 13 starts at x = -353 + 78.5 * 3 = -117.5, y
        // = 49 - 8 = 41.
        go->localPosition = {-353.f + 78.5f * (i % 10), 49.f - 8.f * (i / 10), 0};
        go->localScale = {0.88f, 0.85f, 1};
        auto* w = go->AddComponent<SpriteWidget>();
        w->sprite = face;
        w->depth = 5 * (i + 1);
        w->MakePixelPerfect();
        // Targets run from x = 300 for card 0 to -318 for card 103. Card 50 gets x = 0, so
        // flipping the sign leaves it where its first move ended.
        go->AddComponent<Shuttle>()->Begin({300.f - 6.f * i, -150.f, 0});
    }
    // Two frames run here, ahead of the timed loop.
    app.RunFrames(2);
}

void BM_FrameUpdate(benchmark::State& state) {
    HeadlessApp app(HeadlessApp::Options::Bare());
    BuildCards(app);
    for (auto _ : state)
        app.Frame();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMillisecond);

void BM_FrameUpdateAndSoftwareDraw(benchmark::State& state) {
    HeadlessApp app(HeadlessApp::Options::Bare());
    BuildCards(app);
    app.backend().DrawEveryFrame(true);
    // The first drawn frame is spent before timing starts.
    app.Frame();
    for (auto _ : state)
        app.Frame();
    app.backend().DrawEveryFrame(false);
}
BENCHMARK(BM_FrameUpdateAndSoftwareDraw)->Unit(benchmark::kMillisecond);

void BM_PrefsFlushThree30KBValues(benchmark::State& state) {
    const std::string dir = MakeTempDir("fennick-bench");
    {
        PrefStore store(dir + "/prefs.sqlite3");
        std::string value(30 * 1024, 'A');
        int n = 0;
        for (auto _ : state) {
            // The first letter steps through A to Z and starts over, so each pass stores values
            // that differ from those of the pass before.
            value[0] = static_cast<char>('A' + (n++ % 26));
            for (const char* key : {"GameData", "PlayerData", "CommonSetting"})
                store.SetString(key, value);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFlushThree30KBValues)->Unit(benchmark::kMillisecond);

}  // namespace
