#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#ifdef FENNICK_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

#ifdef FENNICK_HAVE_VORBISFILE
// The Ogg Vorbis file at `path` decoded whole, in the device's format; empty when it cannot
// be. (SDL_mixer's own whole-file decoding holds the device's lock throughout: the sound
// would stop while it ran.)
std::vector<Uint8> DecodeWhole(const std::string& path, int freq, Uint16 format, int channels) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    const vorbis_info* info = ov_info(&file, -1);
    const int fromChannels = info ? info->channels : 0;
    const int fromRate = info ? static_cast<int>(info->rate) : 0;
    std::vector<Uint8> pcm;
    char part[16384];
    int section = 0;
    for (long n; (n = ov_read(&file, part, sizeof part, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                              &section)) != 0;) {
        if (n < 0) {
            pcm.clear();
            break;
        }
        pcm.insert(pcm.end(), part, part + n);
    }
    ov_clear(&file);
    SDL_AudioCVT cvt;
    const int need = pcm.empty()
                         ? -1
                         : SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fromChannels),
                                             fromRate, format, static_cast<Uint8>(channels), freq);
    if (need <= 0) return need == 0 ? pcm : std::vector<Uint8>();
    cvt.len = static_cast<int>(pcm.size());
    pcm.resize(pcm.size() * static_cast<std::size_t>(cvt.len_mult));
    cvt.buf = pcm.data();
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    return pcm;
}
#endif

// The channel the music plays on once it is in memory; one-shots never take it.
constexpr int kMusicChannel = 0;

double Seconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

}  // namespace

SdlAudio::SdlAudio(bool openNow) {
    opening_ = true;
    if (openNow) Open();
}

void SdlAudio::Open() {
    if (!opening_) return;
    opening_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        waitingMusic_.reset();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
#ifdef __EMSCRIPTEN__
    // The page mixes on its main thread, called back once per buffer: a longer buffer is
    // far fewer calls for the same sound, a little later.
    constexpr int kBufferSamples = 4096;
#else
    constexpr int kBufferSamples = 1024;
#endif
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        waitingMusic_.reset();
        return;
    }
    Mix_AllocateChannels(16);
    Mix_ReserveChannels(kMusicChannel + 1);
    ok_ = true;
    AssetsArrived();
}

SdlAudio::~SdlAudio() {
    if (decoder_.joinable()) decoder_.join();
    if (ok_) {
        Mix_HaltChannel(-1);
        FreeMusic();
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (!opening_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::FreeMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    if (musicChunk_) {
        Mix_HaltChannel(kMusicChannel);
        Mix_FreeChunk(musicChunk_);
    }
    musicChunk_ = nullptr;
    musicPcm_ = {};
    if (decoder_.joinable()) decoder_.join();
    decodedPcm_ = {};
    decoded_ = false;
    streamedSince_ = -1;
    musicPath_.clear();
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    if (!AssetReady(clip.path)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
    if (!c) Log::Warning("cannot load sound " + clip.path + ": " + Mix_GetError());
    chunks_[clip.path] = c;
    return c;
}

void SdlAudio::PlayMusic(int source, const AudioClip& clip) {
    if (!ok_ && !opening_) return;
    if (source == musicSource_ && clip.path == musicPath_) {
        if (musicChunk_ && Mix_Paused(kMusicChannel) && Mix_Playing(kMusicChannel))
            return Mix_Resume(kMusicChannel);
        if (!musicChunk_ && Mix_PausedMusic()) return Mix_ResumeMusic();
    }
    Stop(source);
    if (opening_ || !AssetReady(clip.path)) {
        // It starts when the device is open and the file is there (Open, AssetsArrived);
        // until then the source counts as playing.
        waitingMusic_ = {source, clip};
        return;
    }
    if (clip.path != musicPath_) {
        FreeMusic();
        music_ = Mix_LoadMUS(clip.path.c_str());
        if (music_) musicPath_ = clip.path;
        if (!music_) Log::Warning("cannot load music " + clip.path + ": " + Mix_GetError());
    }
    if (musicChunk_) {
        // From memory, from the start of the piece (its samples turned back).
        Mix_HaltChannel(kMusicChannel);
        std::rotate(musicPcm_.begin(),
                    musicPcm_.begin() + static_cast<std::ptrdiff_t>(musicPcm_.size() - turnedBy_),
                    musicPcm_.end());
        turnedBy_ = 0;
        if (Mix_PlayChannel(kMusicChannel, musicChunk_, -1) >= 0) musicSource_ = source;
        return;
    }
    if (music_ && Mix_PlayMusic(music_, -1) == 0) {
        musicSource_ = source;
        if (streamedSince_ < 0) streamedSince_ = Seconds();
    }
}

void SdlAudio::Poll() {
#ifdef FENNICK_HAVE_VORBISFILE
    // (Without libvorbisfile, as in a page, which has no threads, the music streams.)
    if (!ok_ || !music_ || musicChunk_) return;
    const bool playing = musicSource_ != 0 && Mix_PlayingMusic();
    if (!decoder_.joinable() && !decoded_ && playing && !Mix_PausedMusic() && streamedSince_ >= 0 &&
        Seconds() - streamedSince_ >= decodeAfterSeconds) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        decoder_ = std::thread([this, path = musicPath_, freq, format, channels] {
            decodedPcm_ = DecodeWhole(path, freq, format, channels);
            decoded_ = true;
        });
        return;
    }
    // Paused, it waits to be played again (a paused channel could sound a moment).
    if (decoded_ && !(playing && Mix_PausedMusic())) TakeDecoded();
#endif
}

void SdlAudio::TakeDecoded() {
    decoder_.join();
    decoded_ = false;
    musicPcm_ = std::move(decodedPcm_);
    decodedPcm_ = {};
    streamedSince_ = -1;  // never again
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    Mix_Chunk* c = musicPcm_.empty() || frame == 0
                       ? nullptr
                       : Mix_QuickLoad_RAW(musicPcm_.data(), static_cast<Uint32>(musicPcm_.size()));
    if (!c) {
        musicPcm_ = {};
        return Log::Warning("cannot decode the music " + musicPath_ + "; it streams on");
    }
    // Where the stream has got to; the samples are turned to begin there, which leaves the
    // loop the same loop.
    const bool playing = musicSource_ != 0 && Mix_PlayingMusic();
    const double at = playing ? Mix_GetMusicPosition(music_) : 0;
    std::size_t offset = at > 0 ? static_cast<std::size_t>(at * freq) * frame : 0;
    if (offset >= musicPcm_.size()) offset = 0;
    std::rotate(musicPcm_.begin(), musicPcm_.begin() + static_cast<std::ptrdiff_t>(offset),
                musicPcm_.end());
    turnedBy_ = offset;
    musicChunk_ = c;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    if (playing && Mix_PlayChannel(kMusicChannel, musicChunk_, -1) < 0) musicSource_ = 0;
}

void SdlAudio::Play(int source, const AudioClip& clip, bool loop) {
    if (loop) return PlayMusic(source, clip);
    if (!ok_) return;
    auto it = channels_.find(source);
    if (it != channels_.end() && Mix_Paused(it->second) && Mix_Playing(it->second)) {
        Mix_Resume(it->second);
        return;
    }
    Stop(source);
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) channels_[source] = ch;
}

void SdlAudio::AssetsArrived() {
    if (opening_ || !ok_ || !waitingMusic_ || !AssetReady(waitingMusic_->second.path)) return;
    const auto [source, clip] = *waitingMusic_;
    waitingMusic_.reset();
    PlayMusic(source, clip);
}

void SdlAudio::Pause(int source) {
    if (waitingMusic_ && waitingMusic_->first == source) waitingMusic_.reset();
    if (!ok_) return;
    if (source == musicSource_) musicChunk_ ? Mix_Pause(kMusicChannel) : Mix_PauseMusic();
    if (auto it = channels_.find(source); it != channels_.end()) Mix_Pause(it->second);
}

void SdlAudio::Stop(int source) {
    if (waitingMusic_ && waitingMusic_->first == source) waitingMusic_.reset();
    if (!ok_) return;
    if (source == musicSource_) {
        musicChunk_ ? Mix_HaltChannel(kMusicChannel) : Mix_HaltMusic();
        musicSource_ = 0;
    }
    if (auto it = channels_.find(source); it != channels_.end()) {
        Mix_HaltChannel(it->second);
        channels_.erase(it);
    }
}

bool SdlAudio::IsPlaying(int source) const {
    if (waitingMusic_ && waitingMusic_->first == source) return true;
    if (!ok_) return false;
    if (source == musicSource_) {
        if (musicChunk_) return Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
        return Mix_PlayingMusic() && !Mix_PausedMusic();
    }
    auto it = channels_.find(source);
    return it != channels_.end() && Mix_Playing(it->second) && !Mix_Paused(it->second);
}

void SdlAudio::PlayOneShot(int, const AudioClip& clip) {
    if (!ok_) return;
    if (Mix_Chunk* c = Chunk(clip)) Mix_PlayChannel(-1, c, 0);
}

}  // namespace engine
