#include "engine/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type codes of the `kind` column. Stored explicitly so that a bool written as true does not read
// back as the int 1 (and the other way round).
enum Kind : int { kInt = 0, kBool = 1, kFloat = 2, kString = 3 };

template <typename T>
T Read(const std::map<std::string, SettingValue>& values, const std::string& key, T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

// Values live in a map; Set* changes the map and remembers the key as pending. Both stores share
// this part.
class MapStore : public SettingsStore {
  public:
    int GetInt(const std::string& key) const override { return Read<int>(values_, key, 0); }
    bool GetBool(const std::string& key) const override { return Read<bool>(values_, key, false); }
    float GetFloat(const std::string& key) const override { return Read<float>(values_, key, 0.0f); }
    std::string GetString(const std::string& key) const override {
        return Read<std::string>(values_, key, {});
    }
    bool Has(const std::string& key) const override { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int value) override { Put(key, value); }
    void SetBool(const std::string& key, bool value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }

    void Flush() override { pending_.clear(); }
    std::map<std::string, SettingValue> All() const override { return values_; }

  protected:
    void Put(const std::string& key, SettingValue value) {
        values_[key] = value;
        pending_[key] = std::move(value);
    }

    std::map<std::string, SettingValue> values_;
    std::map<std::string, SettingValue> pending_;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves a damaged store (and its journal files, which belong to it) aside under a name that is
// not taken yet. Returns the new name of the main file, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log("settings: could not move the damaged store %s aside to %s: %s", path.c_str(), target.c_str(),
            ec.message().c_str());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

// A new or renamed file survives a power loss only once its folder's entry is on disk too.
void SyncFolder(const std::string& file) {
    std::string folder = fs::path(file).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

class SqliteStore : public MapStore {
  public:
    explicit SqliteStore(std::string path, bool readOnly = false)
        : path_(std::move(path)), readOnly_(readOnly) {}
    ~SqliteStore() override {
        if (!pending_.empty()) Flush();
        Close();
    }

    // Opens the file; false (with `fault` describing why) when it is not a usable store.
    bool Open(std::string& fault) {
        const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            fault = db_ ? sqlite3_errmsg(db_) : "cannot open";
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        if (readOnly_) {
            if (CheckIntegrity(fault) && CheckSchema(fault) && Load(fault)) return true;
            Close();
            return false;
        }
        // WAL with FULL sync: a commit is on disk (the log is synced) before Flush returns.
        if (!Exec("PRAGMA journal_mode=WAL", fault) || !Exec("PRAGMA synchronous=FULL", fault) ||
            !CheckIntegrity(fault) || !Exec(kSchema, fault) || !CheckSchema(fault) || !Load(fault)) {
            Close();
            return false;
        }
        return true;
    }

    void Flush() override {
        if (pending_.empty()) return;
        if (readOnly_) return;
        if (!db_) {
            Log("settings: %s is not open; %zu values stay unsaved", path_.c_str(), pending_.size());
            return;
        }
        std::string fault;
        if (!Exec("BEGIN IMMEDIATE", fault)) {
            Log("settings: could not save to %s: %s", path_.c_str(), fault.c_str());
            return;
        }
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)",
                                     -1, &st, nullptr) == SQLITE_OK;
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
            sqlite3_bind_text(st, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) {
                        sqlite3_bind_int(st, 2, kInt);
                        sqlite3_bind_int(st, 3, v);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        sqlite3_bind_int(st, 2, kBool);
                        sqlite3_bind_int(st, 3, v ? 1 : 0);
                    } else if constexpr (std::is_same_v<T, float>) {
                        sqlite3_bind_int(st, 2, kFloat);
                        sqlite3_bind_double(st, 3, static_cast<double>(v));
                    } else {
                        sqlite3_bind_int(st, 2, kString);
                        sqlite3_bind_text(st, 3, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                    }
                },
                it->second);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        if (!ok) fault = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        std::string commitFault;
        if (ok && Exec("COMMIT", commitFault)) {
            pending_.clear();
            return;
        }
        // Keep the values pending: the next flush tries again.
        Log("settings: could not save to %s: %s", path_.c_str(), (ok ? commitFault : fault).c_str());
        std::string ignored;
        Exec("ROLLBACK", ignored);
    }

  private:
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    bool Exec(const char* sql, std::string& fault) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        fault = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }

    bool CheckIntegrity(std::string& fault) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
            fault = sqlite3_errmsg(db_);
            return false;
        }
        bool ok = true;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!text || std::strcmp(text, "ok") != 0) {
                if (ok) fault = text ? text : "integrity check failed";
                ok = false;
            }
        }
        if (rc != SQLITE_DONE && ok) {
            fault = sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_finalize(st);
        return ok;
    }

    // The file may be a valid database of something else: it must hold our table, and only it.
    bool CheckSchema(std::string& fault) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", -1, &st,
                               nullptr) != SQLITE_OK) {
            fault = sqlite3_errmsg(db_);
            return false;
        }
        std::string columns;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            columns += text ? text : "?";
            columns += ' ';
        }
        sqlite3_finalize(st);
        if (columns != "key kind value ") {
            fault = "its settings table has the columns '" + columns + "'";
            return false;
        }
        return true;
    }

    bool Load(std::string& fault) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
            fault = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key = keyText ? keyText : "";
            switch (sqlite3_column_int(st, 1)) {
                case kInt:
                    values_[key] = sqlite3_column_int(st, 2);
                    break;
                case kBool:
                    values_[key] = sqlite3_column_int(st, 2) != 0;
                    break;
                case kFloat:
                    values_[key] = static_cast<float>(sqlite3_column_double(st, 2));
                    break;
                case kString: {
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    values_[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                    break;
                }
                default:
                    // One odd row is not worth throwing the rest away; it reads as absent.
                    Log("settings: %s holds key '%s' with unknown type %d; ignored", path_.c_str(),
                        key.c_str(), sqlite3_column_int(st, 1));
                    break;
            }
        }
        if (rc != SQLITE_DONE) fault = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    std::string path_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
};

std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store = MakeMemorySettings();
    return store;
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSettingsFile(const std::string& path) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    const bool existed = fs::exists(path, ec);
    auto store = std::make_unique<SqliteStore>(path);
    std::string fault;
    if (store->Open(fault)) {
        if (!existed) SyncFolder(path);
        return store;
    }

    // Only a file that exists can be damaged; anything else (no permission, no folder) stays as it is.
    if (!fs::exists(path, ec)) {
        Log("settings: cannot create the store %s: %s; settings will not be saved", path.c_str(),
            fault.c_str());
        return MakeMemorySettings();
    }
    store.reset();
    const std::string aside = MoveAside(path);
    if (aside.empty()) return MakeMemorySettings();
    Log("settings: %s is not a valid settings store (%s); moved it to %s and starting with fresh settings",
        path.c_str(), fault.c_str(), aside.c_str());
    auto fresh = std::make_unique<SqliteStore>(path);
    if (fresh->Open(fault)) {
        SyncFolder(path);  // both the new store and the moved-aside name
        return fresh;
    }
    Log("settings: cannot create the store %s: %s; settings will not be saved", path.c_str(), fault.c_str());
    return MakeMemorySettings();
}

std::unique_ptr<SettingsStore> ReadSettingsFile(const std::string& path, std::string& fault) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        fault = "no such file";
        return nullptr;
    }
    auto store = std::make_unique<SqliteStore>(path, true);
    if (!store->Open(fault)) return nullptr;
    return store;
}

std::unique_ptr<SettingsStore> MakeMemorySettings() {
    return std::make_unique<MapStore>();
}

SettingsStore& Settings() {
    return *Installed();
}

void InstallSettings(std::unique_ptr<SettingsStore> store) {
    if (store) Installed() = std::move(store);
}

}  // namespace engine
