#include "web/saved_in_browser.h"

#include <emscripten.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "src/app/replay_hooks.h"

namespace web {
namespace {

// 1 when the page loaded the saved folder from IndexedDB (pre.js), else 0.
EM_JS(int, PageSavesLoaded, (), { return Module.linkloopSaves && Module.linkloopSaves.loaded ? 1 : 0; });
EM_JS(void, PageSavesFault, (char* out, int size),
      { stringToUTF8((Module.linkloopSaves && Module.linkloopSaves.fault) || "unknown", out, size); });
// Writes the folder back to IndexedDB (asynchronously; pre.js queues writes that overlap and
// tries failed ones again).
EM_JS(void, PagePersistSaves, (), { Module.linkloopSaves.persist(); });
// 1 while what is set reaches IndexedDB: the folder was loaded, no other tab holds the game and
// the last write landed.
EM_JS(int, PageKeepsSaves, (), { return Module.linkloopSaves && Module.linkloopSaves.keeping() ? 1 : 0; });

// The SQLite store with one more step: a flush also writes the folder back to the browser. It is
// saving only while the browser keeps what it writes, so the home screen says when it does not.
class StoreKeptInBrowser final : public engine::SettingsStore {
  public:
    explicit StoreKeptInBrowser(std::unique_ptr<engine::SettingsStore> store) : store_(std::move(store)) {}

    int GetInt(const std::string& key) const override { return store_->GetInt(key); }
    bool GetBool(const std::string& key) const override { return store_->GetBool(key); }
    float GetFloat(const std::string& key) const override { return store_->GetFloat(key); }
    std::string GetString(const std::string& key) const override { return store_->GetString(key); }
    bool Has(const std::string& key) const override { return store_->Has(key); }
    void SetInt(const std::string& key, int value) override { store_->SetInt(key, value); }
    void SetBool(const std::string& key, bool value) override { store_->SetBool(key, value); }
    void SetFloat(const std::string& key, float value) override { store_->SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        store_->SetString(key, value);
    }
    std::map<std::string, engine::SettingValue> All() const override { return store_->All(); }

    void Flush() override {
        store_->Flush();
        PagePersistSaves();
    }
    bool Saving() const override { return store_->Saving() && PageKeepsSaves(); }
    // Changes kept while the file could not take them reach the browser once it can.
    void Retry() override {
        if (store_->Saving()) return;
        store_->Retry();
        if (store_->Saving()) PagePersistSaves();
    }

  private:
    std::unique_ptr<engine::SettingsStore> store_;
};

}  // namespace

void OpenSavesInBrowser() {
    if (!PageSavesLoaded()) {
        char fault[256] = {};
        PageSavesFault(fault, sizeof fault);
        // Nothing is written back either: a later write could replace saves the browser still
        // holds but would not give us this time.
        engine::Log(
            "settings: the browser's storage (IndexedDB) cannot be opened (%s); settings will not be saved",
            fault);
        engine::InstallSettings(std::make_unique<StoreKeptInBrowser>(engine::MakeMemorySettings()));
        return;
    }
    const std::string path = std::string(kSaveFolder) + "/settings.db";
    engine::Log("linkloop: settings in %s (kept in the browser's IndexedDB)", path.c_str());
    engine::InstallSettings(std::make_unique<StoreKeptInBrowser>(engine::OpenSettingsFile(path)));
    // The replays of the levels played, beside the save as on the desktop (the last 20).
    linkloop::SetReplayFolder(std::string(kSaveFolder) + "/replays");
}

}  // namespace web

// The page is being hidden or closed: what is set goes to the browser's storage now.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_write_saves() {
    engine::Settings().Flush();
}
