/*
 * Passes settings to the engine's store, small services to the host platform, and the host's sound
 * requests to GameHelper. It keeps no state of its own beyond the single instance.
 * AnswerHostRequests has to run before the host's requests can arrive here.
 */
#include "src/app/native_bridge.h"

#include <utility>

#include "engine/settings_store.h"
#include "src/app/game_helper.h"
#include "src/host/platform.h"

NativeBridge* NativeBridge::getInstance() {
    static NativeBridge* instance = new NativeBridge();  // never destroyed: host threads may still ask
    return instance;
}

// Each setter here flushes by itself. Code that writes many values can use the store directly and
// flush once, as PrepareForNamedScreen does.
void NativeBridge::SetUserDefaultInt(const std::string& key, int value) {
    engine::Settings().SetInt(key, value);
    engine::Settings().Flush();
}

void NativeBridge::SetUserDefaultBool(const std::string& key, bool value) {
    engine::Settings().SetBool(key, value);
    engine::Settings().Flush();
}

void NativeBridge::SetUserDefaultFloat(const std::string& key, float value) {
    engine::Settings().SetFloat(key, value);
    engine::Settings().Flush();
}

void NativeBridge::SetUserDefaultString(const std::string& key, const std::string& value) {
    engine::Settings().SetString(key, value);
    engine::Settings().Flush();
}

int NativeBridge::GetUserDefaultInt(const std::string& key) {
    return engine::Settings().GetInt(key);
}
bool NativeBridge::GetUserDefaultBool(const std::string& key) {
    return engine::Settings().GetBool(key);
}
float NativeBridge::GetUserDefaultFloat(const std::string& key) {
    return engine::Settings().GetFloat(key);
}
std::string NativeBridge::GetUserDefaultString(const std::string& key) {
    return engine::Settings().GetString(key);
}

bool NativeBridge::InternetConnected() {
    return host::Platform().Online();
}

void NativeBridge::InternetConnectedError() {
    host::Platform().ShowOfflineMessage();
}

void NativeBridge::ShareMenuOpen(const char* text) {
    // Null becomes an empty text, so no null pointer is passed on.
    host::Platform().Share(text ? text : "");
}

void NativeBridge::shareComplate() {}

void NativeBridge::ExitGame() {
    host::Platform().ExitGame();
}

// The host's mute and unmute use the levels of going to the background and coming back.
void NativeBridge::SoundOff() {
    GameHelper::QuietForBackground();
}

void NativeBridge::SoundOn() {
    GameHelper::RestoreFromBackground();
}

// The handlers capture nothing, so they do not depend on any screen being alive. Each makes sure
// the instance exists and then calls the static method.
void NativeBridge::AnswerHostRequests() {
    host::PlatformServices::Requests requests;
    requests.soundOn = [] {
        getInstance();
        SoundOn();
    };
    requests.soundOff = [] {
        getInstance();
        SoundOff();
    };
    requests.shareDone = [] {
        getInstance();
        shareComplate();
    };
    host::Platform().SetRequests(std::move(requests));
}
