// NativeBridge's platform services (the class and its settings wrappers belong to the application
// part), and the host callbacks that act on them.

#include "src/app/native_bridge.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "src/app/screen_adaptation.h"
#include "src/host/host_activity.h"
#include "src/host/host_callbacks.h"
#include "src/host/native_services.h"

namespace {

constexpr float kMusicOn = 0.15f;
constexpr float kEffectsOn = 1.0f;
// Not 0: the music keeps playing, silently, and comes back where it is.
constexpr float kMuted = 0.0001f;

}  // namespace

bool NativeBridge::InternetConnected() {
    return host::InternetConnected();
}

void NativeBridge::InternetConnectedError() {
    engine::Log("Internet Connected Error");
    host::Host().CallVoid("internetConnectedError");
}

void NativeBridge::ShareMenuOpen(const char* text) {
    host::Host().CallWithText("gameImageShare", text ? text : "");
}

void NativeBridge::shareComplate() {}

void NativeBridge::ExitGame() {
    host::Host().CallVoid("exitGame");
}

void NativeBridge::SoundOff() {
    engine::Audio().SetMusicVolume(kMuted);
    engine::Audio().SetEffectsVolume(kMuted);
}

void NativeBridge::SoundOn() {
    if (MUSIC) engine::Audio().SetMusicVolume(kMusicOn);
    if (SOUND) engine::Audio().SetEffectsVolume(kEffectsOn);
}

namespace host::callbacks {

void shareComplate() {
    engine::MainQueue().Post([] {
        NativeBridge::getInstance();
        NativeBridge::shareComplate();
    });
}

void soundOn() {
    engine::MainQueue().Post([] {
        NativeBridge::getInstance();
        NativeBridge::SoundOn();
    });
}

void soundOff() {
    engine::MainQueue().Post([] {
        NativeBridge::getInstance();
        NativeBridge::SoundOff();
    });
}

}  // namespace host::callbacks
