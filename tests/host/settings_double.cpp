// A memory-only settings store for the host tests, used only while the engine provides none.

#include <memory>

#include "engine/settings_store.h"

namespace engine {
namespace {

// Keeps one value per key, in the type of its last write: a setter replaces both the value and its
// type.
class MapSettings final : public SettingsStore {
  public:
    int GetInt(const std::string& key) const override { return Get<int>(key, 0); }
    bool GetBool(const std::string& key) const override { return Get<bool>(key, false); }
    float GetFloat(const std::string& key) const override { return Get<float>(key, 0.0f); }
    std::string GetString(const std::string& key) const override { return Get<std::string>(key, {}); }
    // True for a stored value of whatever type, even where a getter of another type returns its
    // default.
    bool Has(const std::string& key) const override { return values_.count(key) != 0; }
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetBool(const std::string& key, bool value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void Flush() override {}
    std::map<std::string, SettingValue> All() const override { return values_; }

  private:
    // A missing key and a value of another type both give the default. After SetFloat("v", 0.5f),
    // GetInt("v") is 0: nothing is converted and nothing throws.
    template <typename T>
    T Get(const std::string& key, T absent) const {
        auto found = values_.find(key);
        if (found == values_.end()) return absent;
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : absent;
    }
    std::map<std::string, SettingValue> values_;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store = std::make_unique<MapSettings>();
    return store;
}

}  // namespace

std::unique_ptr<SettingsStore> MakeMemorySettings() {
    return std::make_unique<MapSettings>();
}
SettingsStore& Settings() {
    return *Installed();
}
// The previous store is destroyed here, so references obtained earlier from Settings() dangle. The
// new one must not be null, because Settings() dereferences it unchecked.
void InstallSettings(std::unique_ptr<SettingsStore> store) {
    Installed() = std::move(store);
}

}  // namespace engine
