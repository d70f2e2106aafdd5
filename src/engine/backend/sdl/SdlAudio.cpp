/*
 * Plays looping music and one-shot sounds through SDL_mixer, whose functions are called through a
 * table of pointers. Open loads that table and opens the device; music asked for earlier waits in
 * waitingMusic_ and starts then. Music begins as a stream, and Poll, which has to be called
 * repeatedly, has a thread decode the piece and then moves it to a channel playing from memory.
 * From then on musicChunk_ is set and music_ is null, and the methods that control music choose
 * their mixer call by that. Other sounds are cached by path, and channels_ remembers which source
 * uses which channel.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <map>

#ifdef FENNICK_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

#include "engine/backend/sdl/SoundDevice.h"
#include "engine/core/Log.h"

namespace engine {

// The mixer's functions the sound uses, by their names without "Mix_". (Mix_LoadWAV,
// Mix_PlayChannel and Mix_GetError are macros in older headers: LoadWAV_RW, PlayChannelTimed
// and SDL_GetError stand for them.)
#define FENNICK_MIXER_FUNCTIONS(X) \
    X(Init)                        \
    X(Quit)                        \
    X(OpenAudio)                   \
    X(CloseAudio)                  \
    X(QuerySpec)                   \
    X(AllocateChannels)            \
    X(ReserveChannels)             \
    X(LoadWAV_RW)                  \
    X(QuickLoad_RAW)               \
    X(FreeChunk)                   \
    X(PlayChannelTimed)            \
    X(Pause)                       \
    X(Resume)                      \
    X(HaltChannel)                 \
    X(Playing)                     \
    X(Paused)                      \
    X(LoadMUS)                     \
    X(FreeMusic)                   \
    X(PlayMusic)                   \
    X(PauseMusic)                  \
    X(ResumeMusic)                 \
    X(HaltMusic)                   \
    X(PlayingMusic)                \
    X(PausedMusic)                 \
    X(GetMusicPosition)

// One pointer for each name in the list above, typed from the mixer's own declaration. A mixer
// function has to be in that list before it can be called through mix_.
struct MixerFunctions {
#define FENNICK_MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    FENNICK_MIXER_FUNCTIONS(FENNICK_MIXER_POINTER)
#undef FENNICK_MIXER_POINTER
};

namespace {

// The mixer in the library `file`, loaded once for the process and never unloaded (the
// libraries behind it keep threads and handlers of their own); null with `error` set when
// it cannot be. Where the game links the mixer (Android), its own functions.
const MixerFunctions* LoadMixer(const std::string& file, std::string& error) {
#ifdef FENNICK_MIXER_LINKED
    (void)file;
    (void)error;
// The addresses come from the same list as the members, so their order matches the struct's.
#define FENNICK_MIXER_LINK(name) &Mix_##name,
    static const MixerFunctions linked{FENNICK_MIXER_FUNCTIONS(FENNICK_MIXER_LINK)};
#undef FENNICK_MIXER_LINK
    return &linked;
#else
    // Entries of a std::map stay where they are when others are added, so the returned pointers
    // remain valid. A failed load is not stored and is tried again on the next call.
    static std::map<std::string, MixerFunctions> loaded;
    if (auto it = loaded.find(file); it != loaded.end()) return &it->second;
    void* library = SDL_LoadObject(file.c_str());
    if (!library) {
        error = SDL_GetError();
        return nullptr;
    }
    MixerFunctions mix;
    const char* missing = nullptr;
    int missingCount = 0;
// Remembers the first missing name and counts the rest: with three missing, the error names one
// and adds "nor 2 more".
#define FENNICK_MIXER_FIND(name)                                                              \
    mix.name = reinterpret_cast<decltype(mix.name)>(SDL_LoadFunction(library, "Mix_" #name)); \
    if (!mix.name && missingCount++ == 0) missing = "Mix_" #name;
    FENNICK_MIXER_FUNCTIONS(FENNICK_MIXER_FIND)
#undef FENNICK_MIXER_FIND
    if (missing) {
        // None of the library's functions has been called yet, so it can still be unloaded here.
        SDL_UnloadObject(library);
        error = std::string("it has no ") + missing;
        if (missingCount > 1)
            error += " nor " + std::to_string(missingCount - 1) + " more of the mixer's functions";
        return nullptr;
    }
    return &loaded.emplace(file, mix).first->second;
#endif
}

#ifdef FENNICK_HAVE_VORBISFILE
// The Ogg Vorbis file at `path` decoded whole, in the device's format; empty when it cannot
// be. (SDL_mixer's own whole-file decoding holds the device's lock throughout: the sound
// would stop while it ran.)
std::vector<Uint8> DecodeWhole(const std::string& path, int freq, Uint16 format, int channels) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    // The rate and channel count are copied now because `info` points into data that ov_clear
    // releases.
    const vorbis_info* info = ov_info(&file, -1);
    const int fromChannels = info ? info->channels : 0;
    const int fromRate = info ? static_cast<int>(info->rate) : 0;
    std::vector<Uint8> pcm;
    char part[16384];
    int section = 0;
    // ov_read gives 0 at the end and a negative number for damaged data. The arguments ask for
    // signed 16-bit samples in the machine's byte order, which is the AUDIO_S16SYS named as the
    // source format below.
    for (long n; (n = ov_read(&file, part, sizeof part, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                              &section)) != 0;) {
        if (n < 0) {
            // One damaged part discards the whole decode, and the caller then keeps streaming.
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
    // 0 means the samples already have the device's format; a negative value means an empty decode
    // or a conversion SDL cannot do.
    if (need <= 0) return need == 0 ? pcm : std::vector<Uint8>();
    cvt.len = static_cast<int>(pcm.size());
    // SDL converts in place and may need len * len_mult bytes while it works. The buffer has to
    // grow before its address is taken, as resizing can move it.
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
    // Has to be cleared before PlayMusic is called below, which would otherwise put the music back
    // in waiting.
    opening_ = false;
    std::string error;
    mix_ = LoadMixer(mixerLibrary, error);
    if (!mix_) {
        Log::Error("no sound: cannot load the sound mixer " + mixerLibrary + " (" + error +
                   "); the game plays silent");
        // Without this, IsPlaying would go on reporting the waiting source as playing although no
        // sound can come.
        waitingMusic_.reset();
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        waitingMusic_.reset();
        return;
    }
    // Kept apart from ok_ because the device may still fail to open, and the destructor must shut
    // the subsystem down in that case too.
    audioSubsystem_ = true;
    mix_->Init(MIX_INIT_OGG);
    if (mix_->OpenAudio(kSoundRate, kSoundFormat, kSoundChannels, kSoundBufferSamples) != 0) {
        Log::Warning(std::string("no audio device: ") + SDL_GetError());
        waitingMusic_.reset();
        return;
    }
    mix_->AllocateChannels(16);
    // Keeps channel 0 out of the choice when a sound asks for any free channel with -1.
    mix_->ReserveChannels(kMusicChannel + 1);
    ok_ = true;
    if (!waitingMusic_) return;
    // Copies the pair, since the reset on the next line destroys the original.
    const auto [source, clip] = *waitingMusic_;
    waitingMusic_.reset();
    PlayMusic(source, clip);
}

SdlAudio::~SdlAudio() {
    // The thread writes to this object's members, and destroying a std::thread that is still
    // joinable ends the program.
    if (decoder_.joinable()) decoder_.join();
    if (ok_) {
        // Everything is silenced before the chunks are freed and the device is closed.
        mix_->HaltChannel(-1);
        FreeMusic();
        for (auto& [path, chunk] : chunks_)
            if (chunk) mix_->FreeChunk(chunk);
        mix_->CloseAudio();
    }
    if (audioSubsystem_) {
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::FreeMusic() {
    mix_->HaltMusic();
    if (music_) mix_->FreeMusic(music_);
    music_ = nullptr;
    if (musicChunk_) {
        // The channel reads musicPcm_ directly, so it stops first, then the chunk goes, and the
        // samples last.
        mix_->HaltChannel(kMusicChannel);
        mix_->FreeChunk(musicChunk_);
    }
    musicChunk_ = nullptr;
    musicPcm_ = {};
    // Waits for a running decode to finish. Clearing the result before the join could let the old
    // piece's samples turn up under the next one.
    if (decoder_.joinable()) decoder_.join();
    decodedPcm_ = {};
    decoded_ = false;
    streamedSince_ = -1;
    musicPath_.clear();
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_->LoadWAV_RW(SDL_RWFromFile(clip.path.c_str(), "rb"), 1);
    if (!c) Log::Warning("cannot load sound " + clip.path + ": " + SDL_GetError());
    // A failed load is stored as null as well, so a broken file is warned about once and not
    // opened again.
    chunks_[clip.path] = c;
    return c;
}

void SdlAudio::PlayMusic(int source, const AudioClip& clip) {
    if (!ok_ && !opening_) return;
    // The same source asking for the same piece while it is paused goes on from where it was; any
    // other request starts from the beginning.
    if (source == musicSource_ && clip.path == musicPath_) {
        if (musicChunk_ && mix_->Paused(kMusicChannel) && mix_->Playing(kMusicChannel))
            return mix_->Resume(kMusicChannel);
        if (!musicChunk_ && mix_->PausedMusic()) return mix_->ResumeMusic();
    }
    Stop(source);
    if (opening_) {
        // It starts when the device is open (Open); until then the source counts as playing.
        waitingMusic_ = {source, clip};
        return;
    }
    // A piece that is already loaded is kept, whether as a stream or as samples, when it is
    // started again or by another source.
    if (clip.path != musicPath_) {
        FreeMusic();
        music_ = mix_->LoadMUS(clip.path.c_str());
        // The path is recorded only on success, so a piece that failed to load is tried again next
        // time.
        if (music_) musicPath_ = clip.path;
        if (!music_) Log::Warning("cannot load music " + clip.path + ": " + SDL_GetError());
    }
    if (musicChunk_) {
        // From memory, from the start of the piece (its samples turned back).
        mix_->HaltChannel(kMusicChannel);
        // Undoes the turn made in TakeDecoded. With 100 bytes turned by 30, the piece's start lies
        // at index 70, and rotating there brings it back to the front.
        std::rotate(musicPcm_.begin(),
                    musicPcm_.begin() + static_cast<std::ptrdiff_t>(musicPcm_.size() - turnedBy_),
                    musicPcm_.end());
        turnedBy_ = 0;
        if (mix_->PlayChannelTimed(kMusicChannel, musicChunk_, -1, -1) >= 0) musicSource_ = source;
        return;
    }
    if (music_ && mix_->PlayMusic(music_, -1) == 0) {
        musicSource_ = source;
        // Only the first start sets the time, so restarting the same stream does not put off its
        // decoding.
        if (streamedSince_ < 0) streamedSince_ = Seconds();
    }
}

void SdlAudio::Poll() {
#ifdef FENNICK_HAVE_VORBISFILE
    // (Without libvorbisfile, as in a page, which has no threads, the music streams.)
    if (!ok_ || !music_ || musicChunk_) return;
    const bool playing = musicSource_ != 0 && mix_->PlayingMusic();
    // One decode at a time: a finished thread stays joinable until TakeDecoded or FreeMusic joins
    // it, so neither a running nor an uncollected decode is started twice.
    if (!decoder_.joinable() && !decoded_ && playing && !mix_->PausedMusic() &&
        streamedSince_ >= 0 && Seconds() - streamedSince_ >= decodeAfterSeconds) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        mix_->QuerySpec(&freq, &format, &channels);
        // The thread works on copies of the path and format and writes only decodedPcm_ and then
        // decoded_. The flag comes last, so once Poll sees it the samples are complete.
        decoder_ = std::thread([this, path = musicPath_, freq, format, channels] {
            decodedPcm_ = DecodeWhole(path, freq, format, channels);
            decoded_ = true;
        });
        return;
    }
    // Paused, it waits to be played again (a paused channel could sound a moment).
    if (decoded_ && !(playing && mix_->PausedMusic())) TakeDecoded();
#endif
}

void SdlAudio::TakeDecoded() {
    // Returns almost at once, as setting decoded_ is the last thing the thread does.
    decoder_.join();
    decoded_ = false;
    musicPcm_ = std::move(decodedPcm_);
    decodedPcm_ = {};
    streamedSince_ = -1;  // never again
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix_->QuerySpec(&freq, &format, &channels);
    // Bytes for one sample of every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // QuickLoad_RAW makes a chunk that points at the samples without copying them. While it
    // exists, musicPcm_ may be rotated but not resized.
    Mix_Chunk* c =
        musicPcm_.empty() || frame == 0
            ? nullptr
            : mix_->QuickLoad_RAW(musicPcm_.data(), static_cast<Uint32>(musicPcm_.size()));
    // music_ has not been touched yet, so the stream simply keeps playing.
    if (!c) {
        musicPcm_ = {};
        return Log::Warning("cannot decode the music " + musicPath_ + "; it streams on");
    }
    // Where the stream has got to; the samples are turned to begin there, which leaves the
    // loop the same loop.
    const bool playing = musicSource_ != 0 && mix_->PlayingMusic();
    const double at = playing ? mix_->GetMusicPosition(music_) : 0;
    // Cuts to whole frames before multiplying, so that the turn never splits a sample: 2.5 s at
    // 48000 Hz with 4-byte frames is 120000 * 4 = 480000 bytes. A position that is not above 0
    // starts at the beginning.
    std::size_t offset = at > 0 ? static_cast<std::size_t>(at * freq) * frame : 0;
    if (offset >= musicPcm_.size()) offset = 0;
    std::rotate(musicPcm_.begin(), musicPcm_.begin() + static_cast<std::ptrdiff_t>(offset),
                musicPcm_.end());
    turnedBy_ = offset;
    musicChunk_ = c;
    // The stream stops before the channel starts, so the piece is not heard twice at once.
    mix_->HaltMusic();
    mix_->FreeMusic(music_);
    music_ = nullptr;
    // If nothing was playing, the chunk just waits for PlayMusic. If the channel cannot start, the
    // source is cleared, as nothing sounds any more.
    if (playing && mix_->PlayChannelTimed(kMusicChannel, musicChunk_, -1, -1) < 0) musicSource_ = 0;
}

void SdlAudio::Play(int source, const AudioClip& clip, bool loop) {
    if (loop) return PlayMusic(source, clip);
    if (!ok_) return;
    auto it = channels_.find(source);
    // A paused source resumes the sound it had, without looking at `clip`. The mixer counts a
    // paused channel as playing, so both tests together tell it from a finished one.
    if (it != channels_.end() && mix_->Paused(it->second) && mix_->Playing(it->second)) {
        mix_->Resume(it->second);
        return;
    }
    Stop(source);
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    // -1 takes any free unreserved channel and 0 means no repeats. When none is free the result is
    // negative and nothing is recorded.
    const int ch = mix_->PlayChannelTimed(-1, c, 0, -1);
    if (ch >= 0) channels_[source] = ch;
}

void SdlAudio::Pause(int source) {
    // Music paused before the device opens is dropped from waiting, so Open will not start it.
    if (waitingMusic_ && waitingMusic_->first == source) waitingMusic_.reset();
    if (!ok_) return;
    if (source == musicSource_) musicChunk_ ? mix_->Pause(kMusicChannel) : mix_->PauseMusic();
    if (auto it = channels_.find(source); it != channels_.end()) mix_->Pause(it->second);
}

void SdlAudio::Stop(int source) {
    if (waitingMusic_ && waitingMusic_->first == source) waitingMusic_.reset();
    if (!ok_) return;
    if (source == musicSource_) {
        // Only halts: the piece stays loaded, so PlayMusic can start it again without opening the
        // file.
        musicChunk_ ? mix_->HaltChannel(kMusicChannel) : mix_->HaltMusic();
        musicSource_ = 0;
    }
    if (auto it = channels_.find(source); it != channels_.end()) {
        mix_->HaltChannel(it->second);
        channels_.erase(it);
    }
}

bool SdlAudio::IsPlaying(int source) const {
    // Comes before the ok_ test because music can wait only while the device is not open yet.
    if (waitingMusic_ && waitingMusic_->first == source) return true;
    if (!ok_) return false;
    if (source == musicSource_) {
        if (musicChunk_) return mix_->Playing(kMusicChannel) && !mix_->Paused(kMusicChannel);
        return mix_->PlayingMusic() && !mix_->PausedMusic();
    }
    auto it = channels_.find(source);
    return it != channels_.end() && mix_->Playing(it->second) && !mix_->Paused(it->second);
}

// The source is ignored and no channel recorded, so Pause and Stop cannot reach this sound; it
// plays to its end, or not at all if no channel is free.
void SdlAudio::PlayOneShot(int, const AudioClip& clip) {
    if (!ok_) return;
    if (Mix_Chunk* c = Chunk(clip)) mix_->PlayChannelTimed(-1, c, 0, -1);
}

}  // namespace engine
