#pragma once
// Sound: one looping music track with its own volume, and one-shot effects with a gain, a pitch,
// a pan and one global effects volume over all of them. Volumes and gains are 0..1.
//
// The process-wide backend is reached through Audio(). The device backend plays through
// SDL2_mixer; without an audio device (headless runs, machines without sound) the game uses the
// silent backend, which keeps the same state but makes no sound. Tests install the recording
// backend and read back every call.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts `file` (a name in the asset folder) as the music track, replacing any other.
    virtual void PlayMusic(const std::string& file, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;

    // Plays `file` once (or looping); pitch 1 is the recorded speed, pan -1 left .. 1 right.
    // The heard loudness is gain times the effects volume.
    virtual void PlayEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) = 0;
    virtual void StopAllEffects() = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    virtual float EffectsVolume() const = 0;

    // Releases the device; later calls only change state.
    virtual void Shutdown() = 0;
};

// Keeps the state of the calls (music name, volumes) and plays nothing.
class SilentAudio : public AudioBackend {
  public:
    void PlayMusic(const std::string& file, bool loop) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return !music_.empty(); }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    void PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void StopAllEffects() override {}
    void SetEffectsVolume(float volume) override;
    float EffectsVolume() const override { return effectsVolume_; }
    void Shutdown() override {}

    const std::string& Music() const { return music_; }
    bool MusicLoops() const { return musicLoops_; }

  protected:
    std::string music_;
    bool musicLoops_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// The silent backend that also lists every call, in order.
class RecordingAudio : public SilentAudio {
  public:
    enum class Op { PlayMusic, StopMusic, MusicVolume, PlayEffect, StopAllEffects, EffectsVolume, Shutdown };
    struct Call {
        Op op;
        std::string file;  // PlayMusic, PlayEffect
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;  // MusicVolume, EffectsVolume
        // Effects only: the effects volume in force when the effect started.
        float effectsVolume = 1.0f;
    };

    void PlayMusic(const std::string& file, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void StopAllEffects() override;
    void SetEffectsVolume(float volume) override;
    void Shutdown() override;

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(Op op) const;
    void Clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
};

// The device backend over SDL2_mixer, or, when no audio device can be opened, a SilentAudio (with
// one log line saying so). Files are looked up in `assetFolder`.
std::unique_ptr<AudioBackend> OpenDeviceAudio(const std::string& assetFolder);

// The process-wide backend. Before one is installed it is a SilentAudio.
AudioBackend& Audio();
void InstallAudio(std::unique_ptr<AudioBackend> backend);

}  // namespace engine
