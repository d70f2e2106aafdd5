#pragma once
// Card scales and the default gaps of a column, all derived from the resting scale and
// the card's unscaled height of 114 units.
#include "engine/core/Math.h"

class GameConfig {
  public:
    static constexpr float CardHeight = 114;
    static constexpr engine::Vec3 CardCommonScale{0.88f, 0.85f, 1};
    static constexpr engine::Vec3 CardSelectScale{1.1f, 1.1f, 1.1f};

    // Gap below a face-down card.
    static constexpr float DealNotShowSpace = CardCommonScale.y * CardHeight / 20;
    // Gap below a face-up card above the movable run.
    static constexpr float DealShowSpace = CardCommonScale.y * 25.08f;
    // Gap between two cards of the movable run.
    static constexpr float DealDescendingShowSpace = CardCommonScale.y * CardHeight * 0.5f;

    // The top of a resting card that shows its rank and corner suit mark: a face-up card
    // is readable while at least this much of it shows (scaled with the card).
    static constexpr float CardCornerHeight = 12;
    // Large print draws the corner's rank and suit mark this much taller (and the column
    // layout keeps that much more of each face-up card in view).
    static constexpr float LargeCornerScale = 1.4f;
    // The least a face-down card shows of itself in a crowded column (scaled with the card).
    static constexpr float CardThinEdge = 2;
};
