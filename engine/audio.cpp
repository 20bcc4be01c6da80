/*
 * Plays music and sound effects through one process-wide backend, which Audio() returns and
 * InstallAudio() replaces. The silent backend only keeps state: the music's name and loop flag,
 * and volumes limited to 0..1. The recording and device backends build on it, one adding a list of
 * the calls made, the other playing them through SDL_mixer. On the device, an effect goes from its
 * file through a cache of decoded and pitch-shifted sounds to a free mixer channel. The device
 * backend needs an open mixer when it is constructed, which OpenDeviceAudio sees to, and after
 * Shutdown it falls back to keeping state.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "engine/asset_reader.h"
#include "engine/log.h"

namespace engine {

namespace {
// NaN needs its own test because std::clamp would hand it back unchanged, and it would then reach
// the rounding to a mixer volume.
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// ---- silent ----

void SilentAudio::PlayMusic(const std::string& file, bool loop) {
    music_ = file;
    musicLoops_ = loop;
}
void SilentAudio::StopMusic() {
    music_.clear();
}
void SilentAudio::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
}
void SilentAudio::PlayEffect(const std::string&, bool, float, float, float) {}
void SilentAudio::SetEffectsVolume(float volume) {
    effectsVolume_ = Clamp01(volume);
}

// ---- recording ----

namespace {
RecordingAudio::Call Made(RecordingAudio::Op op) {
    RecordingAudio::Call c;
    c.op = op;
    return c;
}
}  // namespace

void RecordingAudio::PlayMusic(const std::string& file, bool loop) {
    SilentAudio::PlayMusic(file, loop);
    Call c = Made(Op::PlayMusic);
    c.file = file;
    c.loop = loop;
    calls_.push_back(c);
}
void RecordingAudio::StopMusic() {
    SilentAudio::StopMusic();
    calls_.push_back(Made(Op::StopMusic));
}
// The list keeps the volume exactly as the caller gave it, while the inherited state holds the
// limited one: 1.5 is recorded as 1.5 but stored as 1.
void RecordingAudio::SetMusicVolume(float volume) {
    SilentAudio::SetMusicVolume(volume);
    Call c = Made(Op::MusicVolume);
    c.volume = volume;
    calls_.push_back(c);
}
void RecordingAudio::PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call c = Made(Op::PlayEffect);
    c.file = file;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // The effects volume in force at this moment is stored with the call, so a later change of
    // volume does not alter what was recorded.
    c.effectsVolume = effectsVolume_;
    calls_.push_back(c);
}
void RecordingAudio::StopAllEffects() {
    calls_.push_back(Made(Op::StopAllEffects));
}
void RecordingAudio::SetEffectsVolume(float volume) {
    SilentAudio::SetEffectsVolume(volume);
    Call c = Made(Op::EffectsVolume);
    c.volume = volume;
    calls_.push_back(c);
}
void RecordingAudio::Shutdown() {
    calls_.push_back(Made(Op::Shutdown));
}

std::vector<RecordingAudio::Call> RecordingAudio::CallsOf(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

// ---- device ----

namespace {

constexpr int kChannels = 24;

// SDL_mixer volumes are 0..128. A small positive volume (the game's "near silence") would round
// to 0, which is what it is meant to sound like anyway.
int MixVolume(float v) {
    // Half volume gives 64. Anything below 1/256 rounds to 0, for example 0.003 * 128 = 0.38.
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}

class MixerAudio : public SilentAudio {
  public:
    explicit MixerAudio(std::string folder) : folder_(std::move(folder)) {
        Mix_AllocateChannels(kChannels);
        // Asks the mixer for the format it really runs in. Loaded sounds are converted to that
        // format, so Resampled relies on these values to read their bytes.
        Mix_QuerySpec(&rate_, &format_, &outChannels_);
        gains_.assign(kChannels, 1.0f);
    }
    ~MixerAudio() override { Shutdown(); }

    void PlayMusic(const std::string& file, bool loop) override {
        // The name and loop flag are kept even when the device is closed or the file fails to
        // load.
        SilentAudio::PlayMusic(file, loop);
        if (!open_) return;
        // The old track stops before the new one is tried, so a failed load leaves silence and not
        // the previous music.
        Mix_HaltMusic();
        if (music_track_) Mix_FreeMusic(music_track_);
        // The music streams from its file while it plays; the track owns the file from here on.
        SDL_RWops* source = OpenAsset(Path(file), "music");
        // The 1 makes the mixer close the source, also when loading fails. The pointer is
        // overwritten on either path, so it cannot keep pointing at the track just freed.
        music_track_ = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
        if (!music_track_) {
            if (source) Log("audio: cannot load music %s: %s", Path(file).c_str(), Mix_GetError());
            return;
        }
        Mix_VolumeMusic(MixVolume(musicVolume_));
        // Music counts total plays, so 1 means once; Mix_PlayChannel counts extra repeats, so
        // there 0 means once. In both, -1 repeats without end.
        if (Mix_PlayMusic(music_track_, loop ? -1 : 1) != 0)
            Log("audio: cannot play music %s: %s", Path(file).c_str(), Mix_GetError());
    }

    void StopMusic() override {
        SilentAudio::StopMusic();
        if (open_) Mix_HaltMusic();
    }

    void SetMusicVolume(float volume) override {
        SilentAudio::SetMusicVolume(volume);
        if (open_) Mix_VolumeMusic(MixVolume(musicVolume_));
    }

    void PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        if (!open_) return;
        Mix_Chunk* chunk = Chunk(file, pitch);
        if (!chunk) return;
        // The mixer picks the channel, so its volume and panning can only be set after this call.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return;  // all channels busy: this one is dropped
        // The sound's own gain is remembered per channel so that SetEffectsVolume can work out the
        // product again. Gain 0.5 at effects volume 0.5 gives 0.25, a mixer volume of 32.
        gains_[static_cast<size_t>(channel)] = Clamp01(gain);
        Mix_Volume(channel, MixVolume(gains_[static_cast<size_t>(channel)] * effectsVolume_));
        const float p = std::clamp(std::isnan(pan) ? 0.0f : pan, -1.0f, 1.0f);
        // Equal loudness in the middle; one side fades out as the other side is favoured.
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
        // A pan of 0.5 gives left 128 and right 255; a pan of 0 leaves both at 255.
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(channel, left, right);
    }

    void StopAllEffects() override {
        if (open_) Mix_HaltChannel(-1);
    }

    void SetEffectsVolume(float volume) override {
        SilentAudio::SetEffectsVolume(volume);
        if (!open_) return;
        // Effects already sounding follow the new volume too.
        for (int c = 0; c < kChannels; ++c)
            Mix_Volume(c, MixVolume(gains_[static_cast<size_t>(c)] * effectsVolume_));
    }

    void Shutdown() override {
        if (!open_) return;
        // Clearing the flag first makes a second call return at once, as when the destructor runs
        // after an explicit Shutdown. Playback is then halted before its data is freed, and the
        // data is freed while the mixer is still open.
        open_ = false;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_track_) Mix_FreeMusic(music_track_);
        music_track_ = nullptr;
        for (auto& entry : chunks_)
            if (entry.second) Mix_FreeChunk(entry.second);
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

  private:
    std::string Path(const std::string& file) const { return folder_.empty() ? file : folder_ + "/" + file; }

    // Returns a sound owned by the cache, or null on failure; callers must not free it. A pitch
    // that is zero, negative, NaN or infinite counts as 1.
    Mix_Chunk* Chunk(const std::string& file, float pitch) {
        if (!(pitch > 0.0f) || !std::isfinite(pitch)) pitch = 1.0f;
        // Pitches are cached at a hundredth, so a game that varies pitch cannot grow the cache much.
        pitch = std::clamp(std::round(pitch * 100.0f) / 100.0f, 0.25f, 4.0f);
        auto key = std::make_pair(file, pitch);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        // The exact comparison works because rounding comes first: 1.004 becomes 100 / 100. Other
        // pitches are made from the cached original, so the recursion goes one level deep and the
        // file is decoded once.
        if (pitch == 1.0f) {
            SDL_RWops* source = OpenAsset(Path(file), "sound");
            chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
            if (!chunk && source) Log("audio: cannot load sound %s: %s", Path(file).c_str(), Mix_GetError());
        } else if (Mix_Chunk* base = Chunk(file, 1.0f)) {
            chunk = Resampled(*base, pitch);
        }
        chunks_[key] = chunk;  // a failure is remembered too, so the log says it once
        return chunk;
    }

    // A higher pitch plays the samples faster: read the original at `pitch` frames per frame.
    Mix_Chunk* Resampled(const Mix_Chunk& base, float pitch) const {
        // The loop below reads 16-bit samples in native byte order, so any other output format
        // gives no sound for shifted pitches.
        if (format_ != AUDIO_S16SYS || outChannels_ <= 0) return nullptr;
        const auto channels = static_cast<size_t>(outChannels_);
        const size_t frames = base.alen / (sizeof(Sint16) * channels);
        const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / static_cast<double>(pitch));
        // Interpolation needs two neighbouring frames, and with fewer than two the unsigned
        // `frames - 2` below would wrap round.
        if (frames < 2 || outFrames == 0) return nullptr;
        auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
        auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (!out || !chunk) {
            SDL_free(out);
            SDL_free(chunk);
            return nullptr;
        }
        // The sample buffer is the mixer's bytes: each sample is read out of them, whatever their
        // alignment.
        const auto in = [&base](size_t k) {
            Sint16 sample = 0;
            std::memcpy(&sample, base.abuf + k * sizeof sample, sizeof sample);
            return sample;
        };
        for (size_t f = 0; f < outFrames; ++f) {
            const double at = static_cast<double>(f) * static_cast<double>(pitch);
            // Frame 3 at pitch 1.5 reads position 4.5, halfway between frames 4 and 5. Near the
            // end both limits matter: with 100 frames at pitch 0.25, output frame 399 reads 99.75,
            // so i is held at 98 and t at 1, which yields the last frame and never reads past it.
            const size_t i = std::min(static_cast<size_t>(at), frames - 2);
            const double t = std::min(1.0, at - static_cast<double>(i));
            for (size_t c = 0; c < channels; ++c) {
                const double a = in(i * channels + c);
                const double b = in((i + 1) * channels + c);
                out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
            }
        }
        chunk->allocated = 1;  // Mix_FreeChunk releases our buffer too
        chunk->abuf = reinterpret_cast<Uint8*>(out);
        chunk->alen = static_cast<Uint32>(outFrames * channels * sizeof(Sint16));
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }

    std::string folder_;
    bool open_ = true;
    int rate_ = 0;
    Uint16 format_ = 0;
    int outChannels_ = 0;
    Mix_Music* music_track_ = nullptr;
    std::map<std::pair<std::string, float>, Mix_Chunk*> chunks_;
    std::vector<float> gains_;
};

std::unique_ptr<AudioBackend>& Installed() {
    // Starting with the silent backend means Audio() has something to return before any backend is
    // installed.
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
    return backend;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenDeviceAudio(const std::string& assetFolder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log("audio: no audio device (%s); the game runs without sound", SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log("audio: cannot open the audio device (%s); the game runs without sound", Mix_GetError());
        // Undoes the earlier steps in reverse, since the silent backend returned here has no
        // Shutdown work that would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    return std::make_unique<MixerAudio>(assetFolder);
}

AudioBackend& Audio() {
    return *Installed();
}

void InstallAudio(std::unique_ptr<AudioBackend> backend) {
    // Null is ignored, so a backend is always present. Replacing one destroys it, so a reference
    // taken from Audio() must not be kept across this call.
    if (backend) Installed() = std::move(backend);
}

}  // namespace engine
