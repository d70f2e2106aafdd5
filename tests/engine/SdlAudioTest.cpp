// The music streams from its file and obeys its source like any clip: pause, resume where
// it was, stop; short clips still play whole from memory. Runs on SDL's dummy sound device,
// through the mixer's library loaded when the device opens.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::SdlAudio;

namespace {

// Whether the mixer's library is in the process (SdlAudio loads it when the device opens).
bool MixerLoaded() {
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (mixer) dlclose(mixer);
    return mixer != nullptr;
}

}  // namespace

TEST(SdlAudio, TheLoopingMusicPausesResumesAndStopsWithItsSource) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudio audio;
    ASSERT_TRUE(MixerLoaded()) << "the sound mixer's library was not loaded";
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
    ASSERT_TRUE(MixerLoaded()) << "the sound mixer's library was not loaded";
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
        ASSERT_TRUE(MixerLoaded()) << "the sound mixer's library was not loaded";
        if (!audio.ok()) GTEST_SKIP() << "no dummy sound device";
        EXPECT_EQ(audio.IsPlaying(1), !stopFirst);
    }
}

// Linked, the mixer and the libraries behind it would be loaded before the first frame; the
// device opens after it, and only then is the mixer loaded.
TEST(SdlAudio, TheMixerIsLoadedOnlyWhenTheDeviceOpens) {
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "Mix_OpenAudio"), nullptr)
        << "the mixer is linked: every start-up pays for it";
    // (An earlier test in this process may have loaded it; ctest runs each test alone.)
    if (MixerLoaded()) GTEST_SKIP() << "the mixer was loaded before";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudio audio(false);
    audio.Play(1, {"background", std::string(FENNICK_ASSETS_DIR) + "/Sounds/background.ogg"}, true);
    audio.PlayOneShot(
        2, {"button_click", std::string(FENNICK_ASSETS_DIR) + "/Sounds/button_click.ogg"});
    EXPECT_FALSE(MixerLoaded()) << "sound asked for before the device opens loads no mixer";
    audio.Open();
    ASSERT_TRUE(MixerLoaded()) << "the sound mixer's library was not loaded";
    if (!audio.ok()) GTEST_SKIP() << "no dummy sound device";
    EXPECT_TRUE(audio.IsPlaying(1)) << "the music asked for meanwhile plays";
}

// Without the mixer's library (or with a library that is not the mixer) the game plays
// silent: one error says so, the waiting music stops counting as playing, and nothing the
// game then asks of its sound breaks.
TEST(SdlAudio, WithoutTheMixerLibraryTheGamePlaysSilentAndSaysSoOnce) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const AudioClip music{"background", std::string(FENNICK_ASSETS_DIR) + "/Sounds/background.ogg"};
    const AudioClip click{"button_click",
                          std::string(FENNICK_ASSETS_DIR) + "/Sounds/button_click.ogg"};
    // A file that does not exist, and SDL itself: a library without the mixer's functions.
    for (const std::string library : {"libfennick-no-such-mixer.so.0", "libSDL2-2.0.so.0"}) {
        SCOPED_TRACE(library);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        {
            SdlAudio audio(false);
            audio.mixerLibrary = library;
            audio.Play(1, music, true);
            audio.Open();
            EXPECT_FALSE(audio.ok());
            EXPECT_FALSE(audio.IsPlaying(1)) << "the waiting music will not play";
            audio.Play(1, music, true);
            audio.Play(2, click, false);
            audio.PlayOneShot(3, click);
            audio.Poll();
            audio.Pause(1);
            audio.Play(1, music, true);
            audio.Stop(2);
            audio.Open();
            EXPECT_FALSE(audio.IsPlaying(1));
            EXPECT_FALSE(audio.IsPlaying(2));
        }
        engine::Log::SetEcho(true);
        const auto& lines = engine::Log::Lines();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back().text);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(lines[0].text.find("no sound"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(library), std::string::npos) << lines[0].text;
    }
}
