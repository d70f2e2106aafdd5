#pragma once
// Measures the frame rate once a second; while ShowFps is set it shows
// "width,height,fps" in black inside ShowPosition (screen pixels).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class FpsShow : public engine::Component {
  public:
    struct PixelRect {
        float x = 50, y = 50, width = 100, height = 100;
    };

    static FpsShow* Instance() { return instance_; }

    float LastTime = 0;
    int frame = 0;
    float FpsFrame = 0;
    bool ShowFps = false;
    PixelRect ShowPosition;

    // For example "1280,720,59.94".
    std::string Text() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    double SecondsUntilUpdateDue() const override;
    void OnDestroy() override;

  private:
    void Draw();
    static inline FpsShow* instance_ = nullptr;
    engine::Label* label_ = nullptr;
};
