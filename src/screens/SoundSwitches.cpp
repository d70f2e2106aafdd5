/*
 * Draws and flips the music and sound settings for whichever pop-up owns the buttons; the state is
 * in CommonSetting, and the caller runs Refresh after a toggle to show it.
 */
#include "screens/SoundSwitches.h"

#include "data/CommonSetting.h"
#include "shell/ButtonEle.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"

void SoundSwitches::Refresh(ButtonEle* music, ButtonEle* sound) {
    const CommonSetting& s = CommonSetting::Instance();
    // Either button may be null and is then skipped. SetSprite also replaces the resting picture,
    // so the next release does not bring the old one back.
    if (music)
        music->SetSprite(Res::SpriteGet("Setting", s.IsMusic ? "btn_music" : "btn_music_off"));
    if (sound)
        sound->SetSprite(Res::SpriteGet("Setting", s.IsSound ? "btn_sound" : "btn_sound_off"));
}

void SoundSwitches::ToggleMusic(engine::GameObject* pressed) {
    if (pressed) pressed->localScale = {1, 1, 1};
    CommonSetting& s = CommonSetting::Instance();
    s.IsMusic = !s.IsMusic;
    // PlayMusic gets no argument, so the setting must already be flipped when it is called.
    if (GameRoot* root = GameRoot::Instance()) root->PlayMusic();
}

void SoundSwitches::ToggleSound(engine::GameObject* pressed) {
    if (pressed) pressed->localScale = {1, 1, 1};
    CommonSetting& s = CommonSetting::Instance();
    // ButtonEle reads IsSound on press and this runs on release, so switching the sound off still
    // clicks and switching it on is silent.
    s.IsSound = !s.IsSound;
}
