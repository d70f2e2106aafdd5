// The music streams from its file and obeys its source like any clip: pause, resume where
// it was, stop; short clips still play whole from memory. Runs on SDL's dummy sound device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlAudio.h"

using engine::AudioClip;
using engine::SdlAudio;

TEST(SdlAudio, TheLoopingMusicPausesResumesAndStopsWithItsSource) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudio audio;
    if (!audio.ok()) GTEST_SKIP() << "no dummy sound device";
    const AudioClip music{"background", std::string(FENNICK_ASSETS_DIR) + "/Sounds/background.ogg"};
    const AudioClip click{"button_click",
                          std::string(FENNICK_ASSETS_DIR) + "/Sounds/button_click.ogg"};
    const int musicSource = 1, effects = 2;

    audio.Play(musicSource, music, true);
    EXPECT_TRUE(audio.IsPlaying(musicSource));
    audio.Play(effects, click, false);
    EXPECT_TRUE(audio.IsPlaying(effects));
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "an effect does not stop the music";

    audio.Pause(musicSource);
    EXPECT_FALSE(audio.IsPlaying(musicSource));
    audio.Play(musicSource, music, true);
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "played again after a pause: it resumes";

    audio.Stop(effects);
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "stopping another source leaves the music";
    audio.Stop(musicSource);
    EXPECT_FALSE(audio.IsPlaying(musicSource));

    const AudioClip missing{"nothing", "/no/such/music.ogg"};
    audio.Play(musicSource, missing, true);
    EXPECT_FALSE(audio.IsPlaying(musicSource)) << "a music file that cannot be read plays nothing";
}

// Once decoded whole (here at once, not after its usual while), the music plays on from
// memory and still obeys its source; the effects keep their own channels.
TEST(SdlAudio, TheMusicDecodedWholePlaysOnFromMemoryAndObeysItsSource) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudio audio;
    if (!audio.ok()) GTEST_SKIP() << "no dummy sound device";
    audio.decodeAfterSeconds = 0;
    const AudioClip music{"background", std::string(FENNICK_ASSETS_DIR) + "/Sounds/background.ogg"};
    const AudioClip click{"button_click",
                          std::string(FENNICK_ASSETS_DIR) + "/Sounds/button_click.ogg"};
    const int musicSource = 1, effects = 2;
    audio.Play(musicSource, music, true);
    for (int i = 0; i < 1000 && !audio.musicFromMemory(); ++i) {
        audio.Poll();
        SDL_Delay(2);
    }
    ASSERT_TRUE(audio.musicFromMemory());
    EXPECT_TRUE(audio.IsPlaying(musicSource));

    audio.Play(effects, click, false);
    EXPECT_TRUE(audio.IsPlaying(effects));
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "an effect does not take the music's channel";
    audio.Pause(musicSource);
    EXPECT_FALSE(audio.IsPlaying(musicSource));
    audio.Play(musicSource, music, true);
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "played again after a pause: it resumes";
    audio.Stop(musicSource);
    EXPECT_FALSE(audio.IsPlaying(musicSource));
    audio.Play(musicSource, music, true);
    EXPECT_TRUE(audio.IsPlaying(musicSource)) << "played again after a stop: from the start";
    EXPECT_TRUE(audio.musicFromMemory());
}

// The window opens the sound device after its first frame: music asked for before waits
// (and counts as playing), unless its source stops it meanwhile.
TEST(SdlAudio, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const AudioClip music{"background", std::string(FENNICK_ASSETS_DIR) + "/Sounds/background.ogg"};
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "stopped before" : "left playing");
        SdlAudio audio(false);
        EXPECT_FALSE(audio.ok());
        audio.Play(1, music, true);
        EXPECT_TRUE(audio.IsPlaying(1));
        if (stopFirst) audio.Stop(1);
        audio.Open();
        if (!audio.ok()) GTEST_SKIP() << "no dummy sound device";
        EXPECT_EQ(audio.IsPlaying(1), !stopFirst);
    }
}
