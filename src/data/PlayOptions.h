#pragma once
// The player's ways of playing: the card faces, the hand the table is laid out for, how fast
// it moves and one-tap moves. Stored under "PlayOptions", apart from the three records, so
// their stored form stays the one older builds read. Every member starts at the game as it
// plays without options.
#include "data/GameTypes.h"

class PlayOptions {
  public:
    static constexpr const char* TypeName = "PlayOptions";

    bool FourColourSuits = false;  // clubs green and diamonds blue
    bool LargePrint = false;       // card corners about 1.4 times as tall
    bool LeftHanded = false;       // stock and foundation left, the round buttons right
    MotionSpeed AnimationSpeed = MotionSpeed::Normal;
    bool OneTapMove = false;  // a tap on a card sends its run where a double tap would

    // The stored record, loaded at first use; defaults when none can be read. A value that
    // does not parse (damaged, or written by a newer build) keeps its default, logged.
    static PlayOptions& Instance();
    // Writes this record to the store (not flushed).
    void Save() const;

    // What every time of the table's motion, and of each wait on it, is multiplied by:
    // 1, 0.5, or 0 when motion is reduced.
    float MotionFactor() const;
    // `seconds` at the chosen speed.
    static float MotionTime(float seconds) { return seconds * Instance().MotionFactor(); }
    static bool ReducedMotion() { return Instance().AnimationSpeed == MotionSpeed::Reduced; }

    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("FourColourSuits", s.FourColourSuits);
        v("LargePrint", s.LargePrint);
        v("LeftHanded", s.LeftHanded);
        v("AnimationSpeed", s.AnimationSpeed);
        v("OneTapMove", s.OneTapMove);
    }
};
