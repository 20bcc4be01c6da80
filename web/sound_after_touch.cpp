/*
 * Acts as the game's audio backend before a device exists, then forwards to a real one. Until
 * linkloop_start_sound runs, the SilentAudio base holds the track, its loop flag and the volumes.
 * That call finds the waiting object through g_waiting, and Open replays the held state on the new
 * device. From then on music and volume setters update both base and device, while getters ask the
 * device alone.
 */
#include "web/sound_after_touch.h"

#include <emscripten.h>

#include <utility>

namespace web {
namespace {

class SoundAfterTouch;
// Not an owner: the backend belongs to whoever holds the pointer from MakeSoundAfterTouch, so the
// destructor must clear this.
SoundAfterTouch* g_waiting = nullptr;

class SoundAfterTouch final : public engine::SilentAudio {
  public:
    explicit SoundAfterTouch(std::string folder) : folder_(std::move(folder)) { g_waiting = this; }
    ~SoundAfterTouch() override {
        // A newer instance may have taken the slot in its constructor; the check keeps an older
        // one's end from clearing it.
        if (g_waiting == this) g_waiting = nullptr;
    }

    // The first touch: the device opens, set as the game has asked so far.
    void Open() {
        // Cleared first, so a later touch finds null and cannot open a second device.
        g_waiting = nullptr;
        device_ = engine::OpenDeviceAudio(folder_);
        // Volumes go in before the music, so the track starts at the level the game set.
        device_->SetMusicVolume(musicVolume_);
        device_->SetEffectsVolume(effectsVolume_);
        if (!music_.empty()) device_->PlayMusic(music_, musicLoops_);
    }

    void PlayMusic(const std::string& file, bool loop) override {
        SilentAudio::PlayMusic(file, loop);
        if (device_) device_->PlayMusic(file, loop);
    }
    void StopMusic() override {
        SilentAudio::StopMusic();
        if (device_) device_->StopMusic();
    }
    bool IsMusicPlaying() const override {
        return device_ ? device_->IsMusicPlaying() : SilentAudio::IsMusicPlaying();
    }
    void SetMusicVolume(float volume) override {
        SilentAudio::SetMusicVolume(volume);
        if (device_) device_->SetMusicVolume(volume);
    }
    float MusicVolume() const override {
        return device_ ? device_->MusicVolume() : SilentAudio::MusicVolume();
    }
    // Effects before the first touch could not be heard anyway.
    void PlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        if (device_) device_->PlayEffect(file, loop, pitch, pan, gain);
    }
    void StopAllEffects() override {
        if (device_) device_->StopAllEffects();
    }
    void SetEffectsVolume(float volume) override {
        SilentAudio::SetEffectsVolume(volume);
        if (device_) device_->SetEffectsVolume(volume);
    }
    float EffectsVolume() const override {
        return device_ ? device_->EffectsVolume() : SilentAudio::EffectsVolume();
    }
    void Shutdown() override {
        if (device_) device_->Shutdown();
    }

  private:
    std::string folder_;
    // Null until Open, hence the check in each override.
    std::unique_ptr<engine::AudioBackend> device_;
};

}  // namespace

std::unique_ptr<engine::AudioBackend> MakeSoundAfterTouch(const std::string& assetFolder) {
    return std::make_unique<SoundAfterTouch>(assetFolder);
}

}  // namespace web

// The page's first touch or key (inside its handler, where the browser allows sound).
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_start_sound() {
    if (web::g_waiting) web::g_waiting->Open();
}
