#pragma once
// The music and sound switches shared by the pause and settings pop-ups.
#include "engine/core/Object.h"

class ButtonEle;

class SoundSwitches {
  public:
    // Pictures "btn_music"/"btn_music_off" and "btn_sound"/"btn_sound_off" for the settings.
    static void Refresh(ButtonEle* music, ButtonEle* sound);
    // Each resets the pressed button's scale, flips its setting (in memory only) and applies it.
    static void ToggleMusic(engine::GameObject* pressed);
    static void ToggleSound(engine::GameObject* pressed);
};
