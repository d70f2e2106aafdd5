#pragma once
// The keyboard of a desktop or a browser: on the table Ctrl+Z or Backspace undo, H hints,
// Space or D deal, P pauses, N asks for a new game, the digits pick and drop columns; P in
// the pause pop-up resumes; F1 opens the help from the home page or the table. Each key does
// what its button or tap does, and only when that button or tap would be taken. Escape, the
// back key, is read by the pages and pop-ups themselves. Nothing happens on a phone.
#include "engine/core/Object.h"

class KeyboardShortcuts : public engine::Component {
  public:
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }
};
