#include "src/app/native_bridge.h"

#include "engine/settings_store.h"

NativeBridge* NativeBridge::getInstance() {
    static NativeBridge* instance = new NativeBridge();  // never destroyed: host threads may still ask
    return instance;
}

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
