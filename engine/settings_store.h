#pragma once
// The persistent key-value store behind every saved setting: typed values in one SQLite file.
// A Set* is visible to Get* at once; Flush() makes everything set so far durable (it survives a
// crash or a power loss from then on).
//
// Only a damaged file is moved aside (SQLite calls it corrupt or not a database, or it is another
// program's database): with a log line naming both paths, and the store starts empty, as on a
// first launch. Trouble that is not damage (the file is locked by another program, the disk is
// full or failing, the file or its folder is read-only, a folder stands at its path) never moves
// anything: the game plays from whatever could be read, keeps its changes, says once in the log
// that progress is not being saved, and keeps trying. When the file can be written again, what
// it holds wins: a change is written only over the value the game had read from the file.

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, bool, float, std::string>;

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Absent keys (or keys holding another type) read as 0, false, 0.0f or "".
    virtual int GetInt(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual float GetFloat(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool Has(const std::string& key) const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual void Flush() = 0;
    virtual std::map<std::string, SettingValue> All() const = 0;

    // False while changes cannot reach the file (see above); they are kept and saved once it can.
    virtual bool Saving() const { return true; }
    // A store that cannot save tries its file again, without waiting, at most every two seconds.
    // Cheap otherwise: the frame loop calls it every frame.
    virtual void Retry() {}
};

// The SQLite store at `path` (its folder is created when missing). Never null. Another program's
// lock is waited for up to `lockWaitMs` before the game goes on without it.
std::unique_ptr<SettingsStore> OpenSettingsFile(const std::string& path, int lockWaitMs = 2000);
// The store at `path` for reading only (tools): nothing is created, moved or written, also in a
// read-only folder. Null, with `fault` saying why, when the file is missing or not a valid store.
std::unique_ptr<SettingsStore> ReadSettingsFile(const std::string& path, std::string& fault);
// A store that lives in memory only, for tests and tools.
std::unique_ptr<SettingsStore> MakeMemorySettings();
// A memory store holding what `store` holds now; its changes never reach `store`.
std::unique_ptr<SettingsStore> MakeMemoryCopy(const SettingsStore& store);

// The process-wide store, installed at launch. Before that (in tests) it is a memory store.
SettingsStore& Settings();
void InstallSettings(std::unique_ptr<SettingsStore> store);
// Installs `store` (never null) and hands back the one it replaces.
std::unique_ptr<SettingsStore> SwapSettings(std::unique_ptr<SettingsStore> store);

}  // namespace engine
