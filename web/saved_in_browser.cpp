#include "web/saved_in_browser.h"

#include <emscripten.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "src/app/replay_hooks.h"
#include "src/app/settings_keys.h"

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
// 1 when this page writes the saves (loaded, and no other tab holds the game).
EM_JS(int, PageKeepsCopy, (), { return Module.linkloopSaves && Module.linkloopSaves.writes() ? 1 : 0; });
// The quick copy of the saves in the page's local storage (see pre.js): written at once, so it
// outlives a browser closed before IndexedDB took the last write.
EM_JS(void, PageWriteCopy, (const char* text), { Module.linkloopSaves.writeCopy(UTF8ToString(text)); });
// The copy's length in bytes (UTF-8), or -1 when there is none.
EM_JS(int, PageCopyBytes, (), {
    var text = Module.linkloopSaves.readCopy();
    return text == null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, PageReadCopy, (char* out, int size),
      { stringToUTF8(Module.linkloopSaves.readCopy() || "", out, size); });

constexpr const char* kCopyFormat = "linkloop saves copy";
constexpr int kCopyVersion = 1;
// How many flushes the save folder has seen, kept beside the SQLite file: the copy carries the
// count of the flush that wrote it, so the next start can tell which of the two is newer.
const std::string kFlushCountFile = std::string(kSaveFolder) + "/flushes";

std::uint64_t ReadFlushCount() {
    std::ifstream in(kFlushCountFile);
    std::uint64_t count = 0;
    if (!(in >> count)) return 0;
    return count;
}

void WriteFlushCount(std::uint64_t count) {
    std::ofstream out(kFlushCountFile, std::ios::trunc);
    out << count << "\n";
}

nlohmann::json CopyOf(const std::map<std::string, engine::SettingValue>& values, std::uint64_t flushes) {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) kept[key] = {{"int", *i}};
        if (const bool* b = std::get_if<bool>(&value)) kept[key] = {{"bool", *b}};
        if (const float* f = std::get_if<float>(&value)) kept[key] = {{"float", *f}};
        if (const std::string* s = std::get_if<std::string>(&value)) kept[key] = {{"string", *s}};
    }
    return {{"format", kCopyFormat}, {"version", kCopyVersion}, {"flushes", flushes}, {"values", kept}};
}

// A level reached (the game's, a level pack's): never taken back by a copy.
bool IsProgress(const std::string& key) {
    constexpr std::string_view head = "Pack_", tail = "_LevelNumber";
    return key == keys::LevelNumber || (key.size() > head.size() + tail.size() && key.rfind(head, 0) == 0 &&
                                        key.compare(key.size() - tail.size(), tail.size(), tail) == 0);
}

// The values of a copy, checked whole before any is used (each of the type the save holds it with):
// "" and `values` filled, or why the copy cannot be used (`foreign` when it is not a copy of ours).
std::string ReadCopy(const std::string& text, const std::map<std::string, engine::SettingValue>& saved,
                     std::uint64_t& flushes, std::map<std::string, engine::SettingValue>& values,
                     bool& foreign) {
    foreign = false;
    const nlohmann::json copy = nlohmann::json::parse(text, nullptr, false);
    if (copy.is_discarded()) return "not JSON";
    if (!copy.is_object() || !copy.contains("format") || copy["format"] != kCopyFormat) {
        foreign = true;
        return "not this game's copy";
    }
    if (!copy.contains("version") || copy["version"] != kCopyVersion) {
        foreign = true;
        return "a version this page does not read";
    }
    if (!copy.contains("flushes") || !copy["flushes"].is_number_unsigned()) return "no flush count";
    if (!copy.contains("values") || !copy["values"].is_object()) return "no values";
    flushes = copy["flushes"].get<std::uint64_t>();
    for (const auto& [key, entry] : copy["values"].items()) {
        if (!entry.is_object() || entry.size() != 1) return "the value of " + key + " has no type";
        const auto& [type, value] = *entry.items().begin();
        if (type == "int" && value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max())
            values[key] = value.get<int>();
        else if (type == "bool" && value.is_boolean())
            values[key] = value.get<bool>();
        else if (type == "float" && value.is_number())
            values[key] = value.get<float>();
        else if (type == "string" && value.is_string())
            values[key] = value.get<std::string>();
        else
            return "the value of " + key + " does not fit its type";
        // A key's type is fixed: a copy that gives another one was not written by this game.
        const auto held = saved.find(key);
        if (held != saved.end() && held->second.index() != values[key].index())
            return key + " has another type than the save's";
    }
    return "";
}

// What the last visit set after IndexedDB's last write, from the copy: used when the copy is newer
// than the folder (the browser closed before its write landed). Progress is never lowered. A copy
// that is damaged or not ours is left alone with one line. The flush count to go on from.
std::uint64_t MergeNewerCopy(engine::SettingsStore& store, std::uint64_t folderFlushes) {
    const int bytes = PageCopyBytes();
    if (bytes < 0) return folderFlushes;
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
    PageReadCopy(text.data(), bytes + 1);
    text.resize(static_cast<std::size_t>(bytes));
    std::uint64_t flushes = 0;
    std::map<std::string, engine::SettingValue> values;
    bool foreign = false;
    const std::string fault = ReadCopy(text, store.All(), flushes, values, foreign);
    if (!fault.empty()) {
        engine::Log("settings: the copy of the saves in the browser's local storage is %s (%s); ignored",
                    foreign ? "not this game's" : "damaged", fault.c_str());
        return folderFlushes;
    }
    if (flushes <= folderFlushes) return folderFlushes;
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            if (!IsProgress(key) || *i > store.GetInt(key)) store.SetInt(key, *i);
        } else if (const bool* b = std::get_if<bool>(&value)) {
            store.SetBool(key, *b);
        } else if (const float* f = std::get_if<float>(&value)) {
            store.SetFloat(key, *f);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            store.SetString(key, *s);
        }
    }
    engine::Log(
        "settings: the browser closed before its storage took the last changes (the folder holds flush "
        "%llu, the copy in its local storage flush %llu); they are taken from the copy",
        static_cast<unsigned long long>(folderFlushes), static_cast<unsigned long long>(flushes));
    return flushes;
}

// The SQLite store with one more step: a flush also writes the folder back to the browser. It is
// saving only while the browser keeps what it writes, so the home screen says when it does not.
class StoreKeptInBrowser final : public engine::SettingsStore {
  public:
    StoreKeptInBrowser(std::unique_ptr<engine::SettingsStore> store, std::uint64_t flushes)
        : store_(std::move(store)), flushes_(flushes) {}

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

    // The folder and the copy both say which flush they hold; the copy is written first, in this
    // same turn, since the folder's write may not land before the browser closes.
    void Flush() override {
        store_->Flush();
        if (!PageKeepsCopy()) return PagePersistSaves();
        ++flushes_;
        WriteFlushCount(flushes_);
        PageWriteCopy(CopyOf(store_->All(), flushes_).dump().c_str());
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
    std::uint64_t flushes_;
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
        engine::InstallSettings(std::make_unique<StoreKeptInBrowser>(engine::MakeMemorySettings(), 0));
        return;
    }
    const std::string path = std::string(kSaveFolder) + "/settings.db";
    engine::Log("linkloop: settings in %s (kept in the browser's IndexedDB)", path.c_str());
    std::unique_ptr<engine::SettingsStore> file = engine::OpenSettingsFile(path);
    const std::uint64_t flushes = MergeNewerCopy(*file, ReadFlushCount());
    engine::InstallSettings(std::make_unique<StoreKeptInBrowser>(std::move(file), flushes));
    engine::Settings().Flush();
    // The replays of the levels played, beside the save as on the desktop (the last 20).
    linkloop::SetReplayFolder(std::string(kSaveFolder) + "/replays");
}

}  // namespace web

// The page is being hidden or closed: what is set goes to the browser's storage now.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_write_saves() {
    engine::Settings().Flush();
}
