#pragma once
// The win figure: every 3 seconds it flips through its three pictures two or three times
// in a row and comes to rest on the first.
#include <vector>

#include "engine/core/Object.h"

class FrameEle;
namespace engine {
struct SpriteAsset;
}

class StepGirlEle : public engine::Component {
  public:
    std::vector<const engine::SpriteAsset*> spriteList;
    FrameEle* winGirlFrameEle = nullptr;
    float twinkTimeDelay = 3;
    float twinkTimeDelayDefault = 3;
    int twinkCount = 0;

    void Initialize(int depth);
    // The flip-book passed its last picture.
    void FrameComplete();
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    void Replay();
};
