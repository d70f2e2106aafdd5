#pragma once
// A pop-up: a panel drawn above the pages. Pop-ups stack, the newest on top; while any is
// open only pop-ups take touches (the "POP" layer).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Panel.h"

class Pop : public engine::Component {
  public:
    static constexpr int kBaseRenderQueue = 6000;
    static constexpr int kBaseDepth = 10;
    // Pop-ups are laid out for a design height of 450 (16:9) or more; on wider screens
    // they are drawn smaller as a whole, so nothing runs off the screen or into its
    // neighbour. Full-screen masks and pictures stay anchored to the screen.
    static constexpr float kFitHeight = 450;
    static float FitScale();
    // Fits the pop-up, laid out for the screen it was built on, to the screen as it is now:
    // drawn smaller where that is shorter (its full-screen masks and pictures follow the
    // screen by their anchors). The open ones are fitted when the window changes, the
    // others when they open.
    void FitScreen();

    // The open pop-ups, oldest first.
    static std::vector<Pop*>& PopList();
    // True once per back-key press: when it went down in this frame and no screen has acted
    // on it yet. Ask only when about to act, so that a pop-up the press opens, or a page it
    // uncovers, does not act on the same press later in the frame.
    static bool TakeBackKey();

    bool IsInitialize = false;
    engine::Panel* Panel = nullptr;
    std::function<void()> DoCloseDelegate;

    virtual void Initialize();
    virtual void Show(bool autoClose = true);
    virtual void Showup(bool autoClose = true);
    virtual void Close();
    bool autoClose() const { return _autoClose; }
    // A pop-up opened by a back-key press in this frame must not close on that same press.
    bool ShownThisFrame() const;

    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }
    void OnDestroy() override;

  protected:
    bool _autoClose = true;
    float _layoutHeight = 0;                  // the design height the widgets were laid out for
    int _fittedWidth = 0, _fittedHeight = 0;  // the screen it is fitted to, in pixels
    std::uint64_t _shownFrame = 0;
};
