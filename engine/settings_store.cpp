#include "engine/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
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

    // A value that is not a change (read from somewhere): nothing to save.
    void SetValue(const std::string& key, SettingValue value) { values_[key] = std::move(value); }

  protected:
    // A store may refuse a change (see FileStore); the value then stays as it was.
    virtual bool Accepts(const std::string&) { return true; }

    void Put(const std::string& key, SettingValue value) {
        if (!Accepts(key)) return;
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

// How a file may be opened. Writable is the game's normal way (WAL, full sync); the read-only
// ways never create or change a file, and Immutable also works where SQLite could not create its
// shared-memory file beside a WAL store (a read-only folder, a full disk).
enum class Access { Writable, ReadOnly, Immutable };

// What opening found. Damaged and Foreign files may be moved aside; Trouble never moves anything.
enum class Outcome { Ok, Damaged, Foreign, Trouble };

struct Opened {
    Outcome outcome = Outcome::Trouble;
    int code = SQLITE_OK;  // SQLite's (extended) result code behind a fault
    std::string fault;
    sqlite3* db = nullptr;  // open only when outcome is Ok and the access is Writable
    std::map<std::string, SettingValue> values;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite reads "file:" names as URIs; everything that could end or bend the path is escaped.
std::string FileUri(const std::string& path, Access access) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += access == Access::Immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

// SQLite's own file layer takes names of at most 512 bytes, which a data folder deep in a home
// may pass. Such a folder is opened once, and the store named through its descriptor:
// /proc/self/fd/N/settings.db is short however long the folder is, and the kernel follows it to
// the folder (the journal, WAL and lock files beside the store too). The default layer would turn
// that name back into the long one, so these names go through a copy of it that takes an
// absolute name as it is.
constexpr const char* kShortNamesVfs = "linkloop-short-names";

int KeepName(sqlite3_vfs*, const char* name, int size, char* out) {
    const std::size_t length = std::strlen(name);
    if (name[0] != '/' || length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

const char* ShortNamesVfs() {
    static const bool registered = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base) return false;
        static sqlite3_vfs copy = *base;
        copy.zName = kShortNamesVfs;
        copy.xFullPathname = &KeepName;
        copy.pNext = nullptr;
        return sqlite3_vfs_register(&copy, 0) == SQLITE_OK;
    }();
    return registered ? kShortNamesVfs : nullptr;
}

// The name SQLite is given for `path`, and the file layer that reads it (null: the default).
struct SqliteName {
    std::string name;
    const char* vfs = nullptr;
};

SqliteName NameFor(const std::string& path) {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    // Room for the longest name SQLite makes beside the store ("-journal").
    if (!base || path.size() + 16 < static_cast<std::size_t>(base->mxPathname)) return {path, nullptr};
    const fs::path full = fs::absolute(fs::path(path));
    const std::string folder = full.parent_path().string();
    // One descriptor per folder for the run; opened again when the folder was replaced.
    static std::mutex mutex;
    static std::map<std::string, int> folders;
    std::lock_guard<std::mutex> lock(mutex);
    int& fd = folders.try_emplace(folder, -1).first->second;
    struct stat now {
    }, held{};
    if (fd >= 0 && (::stat(folder.c_str(), &now) != 0 || ::fstat(fd, &held) != 0 ||
                    now.st_ino != held.st_ino || now.st_dev != held.st_dev)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const char* vfs = ShortNamesVfs();
    if (fd < 0 || !vfs) return {path, nullptr};
    return {"/proc/self/fd/" + std::to_string(fd) + "/" + full.filename().string(), vfs};
}

class Connection {
  public:
    explicit Connection(sqlite3* db = nullptr) : db_(db) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    sqlite3** out() { return &db_; }
    sqlite3* release() {
        sqlite3* db = db_;
        db_ = nullptr;
        return db;
    }
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Runs `sql`; on failure fills `opened` with the fault and its code.
bool Exec(sqlite3* db, const char* sql, Opened& opened) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    opened.code = sqlite3_extended_errcode(db);
    if ((opened.code & 0xff) == SQLITE_OK) opened.code = rc;
    opened.fault = message ? message : sqlite3_errmsg(db);
    opened.outcome = IsDamage(opened.code) ? Outcome::Damaged : Outcome::Trouble;
    sqlite3_free(message);
    return false;
}

bool Fail(sqlite3* db, Opened& opened) {
    opened.code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    opened.fault = db ? sqlite3_errmsg(db) : "cannot open";
    opened.outcome = IsDamage(opened.code) ? Outcome::Damaged : Outcome::Trouble;
    return false;
}

bool CheckIntegrity(sqlite3* db, Opened& opened) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return Fail(db, opened);
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!text || std::strcmp(text, "ok") != 0) {
            if (ok) {
                // The check's answer may span lines; a log line is one line.
                opened.fault = text ? text : "integrity check failed";
                for (char& c : opened.fault)
                    if (c == '\n' || c == '\r') c = ' ';
                opened.code = SQLITE_CORRUPT;
                opened.outcome = Outcome::Damaged;
            }
            ok = false;
        }
    }
    if (rc != SQLITE_DONE && ok) ok = Fail(db, opened);
    sqlite3_finalize(st);
    return ok;
}

// Ours is a file with exactly one table, `settings(key, kind, value)`, or a new file with none.
// Anything else is another program's database and is never written into. `empty` says which.
bool CheckSchema(sqlite3* db, Opened& opened, bool& empty) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1, &st,
                           nullptr) != SQLITE_OK)
        return Fail(db, opened);
    std::string others;
    bool ours = false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string typeText = type ? type : "?";
        const std::string nameText = name ? name : "?";
        if (typeText == "table" && nameText == "settings") {
            ours = true;
        } else {
            if (!others.empty()) others += ", ";
            others += typeText + " '" + nameText + "'";
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(db, opened);
    empty = !ours && others.empty();
    if (!others.empty()) {
        opened.outcome = Outcome::Foreign;
        opened.fault = "it is another program's database (it holds " + others.substr(0, 200) + ")";
        return false;
    }
    if (empty) return true;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", -1, &st,
                           nullptr) != SQLITE_OK)
        return Fail(db, opened);
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += text ? text : "?";
        columns += ' ';
    }
    sqlite3_finalize(st);
    if (columns != "key kind value ") {
        opened.outcome = Outcome::Foreign;
        opened.fault = "its settings table has the columns '" + columns.substr(0, 200) + "'";
        return false;
    }
    return true;
}

bool Load(sqlite3* db, const std::string& path, Opened& opened) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK)
        return Fail(db, opened);
    auto& values = opened.values;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key = keyText ? keyText : "";
        switch (sqlite3_column_int(st, 1)) {
            case kInt:
                values[key] = sqlite3_column_int(st, 2);
                break;
            case kBool:
                values[key] = sqlite3_column_int(st, 2) != 0;
                break;
            case kFloat:
                values[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case kString: {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                values[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                break;
            }
            default:
                // One odd row is not worth throwing the rest away; it reads as absent.
                Log("settings: %s holds key '%s' with unknown type %d; ignored", path.c_str(), key.c_str(),
                    sqlite3_column_int(st, 1));
                break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        values.clear();
        return Fail(db, opened);
    }
    return true;
}

// Opens, checks and reads the store. Writable access keeps the connection open in `db`; it
// creates the file (and our table) when there is none.
Opened OpenStore(const std::string& path, Access access, int waitMs) {
    Opened opened;
    Connection db;
    const SqliteName name = NameFor(path);
    const int rc = access == Access::Writable
                       ? sqlite3_open_v2(name.name.c_str(), db.out(),
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, name.vfs)
                       : sqlite3_open_v2(FileUri(name.name, access).c_str(), db.out(),
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, name.vfs);
    if (rc != SQLITE_OK) {
        Fail(db.get(), opened);
        if ((opened.code & 0xff) == SQLITE_OK) opened.code = rc;
        return opened;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), waitMs);
    bool empty = false;
    if (access == Access::Writable) {
        // SQLite quietly opens a file it may not write for reading only; that is not a store
        // the game can save into.
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            opened.code = SQLITE_READONLY;
            opened.fault = "the file is read-only";
            return opened;
        }
    }
    // Checked before anything is changed: a file moved aside must be the file as it was.
    if (!CheckIntegrity(db.get(), opened) || !CheckSchema(db.get(), opened, empty)) return opened;
    // WAL with FULL sync: a commit is on disk (the log is synced) before Flush returns.
    if (access == Access::Writable && (!Exec(db.get(), "PRAGMA journal_mode=WAL", opened) ||
                                       !Exec(db.get(), "PRAGMA synchronous=FULL", opened)))
        return opened;
    if (empty && access == Access::Writable && !Exec(db.get(), kSchema, opened)) return opened;
    if (!empty && !Load(db.get(), path, opened)) return opened;
    opened.outcome = Outcome::Ok;
    if (access == Access::Writable) opened.db = db.release();
    return opened;
}

// Reads the store without creating or changing anything. Without a WAL file beside it, the file
// alone holds every committed value and is read as immutable (SQLite would otherwise create its
// shared-memory file, with the main file's permissions, which outlives a read-only spell).
Opened ReadStore(const std::string& path, int waitMs) {
    std::error_code ec;
    if (!fs::exists(path + "-wal", ec)) return OpenStore(path, Access::Immutable, waitMs);
    Opened opened = OpenStore(path, Access::ReadOnly, waitMs);
    if (opened.outcome != Outcome::Trouble) return opened;
    const int primary = opened.code & 0xff;
    if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_IOERR &&
        primary != SQLITE_FULL)
        return opened;
    Opened immutable = OpenStore(path, Access::Immutable, waitMs);
    return immutable.outcome == Outcome::Trouble ? opened : immutable;
}

// In plain words for the log, from SQLite's code.
const char* TroubleName(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds its lock";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return "the disk reports an error (or is full)";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "it is read-only";
        case SQLITE_CANTOPEN:
            return "it cannot be opened";
        default:
            return "it cannot be used";
    }
}

bool Same(const std::map<std::string, SettingValue>& a, const std::map<std::string, SettingValue>& b,
          const std::string& key) {
    const auto x = a.find(key);
    const auto y = b.find(key);
    if (x == a.end() || y == b.end()) return (x == a.end()) == (y == b.end());
    return x->second == y->second;
}

// The game's store. Normally a writable connection; when the file cannot take writes it runs
// on what it could read (or on nothing) and keeps what the game sets pending until it can.
class FileStore : public MapStore {
  public:
    // `read` is what was read from the file (it becomes the values); `db` null means not saving,
    // for the reason `trouble` (logged here, once).
    FileStore(std::string path, Opened read, const std::string& trouble) : path_(std::move(path)) {
        db_ = read.db;
        values_ = std::move(read.values);
        onFile_ = values_;
        if (!db_) Degrade(trouble);
    }
    ~FileStore() override {
        if (!pending_.empty()) Flush();
        if (db_) sqlite3_close_v2(db_);
    }

    bool Saving() const override { return db_ != nullptr; }

    // Reading a key is what makes the game's next change of it trustworthy (see Accepts).
    int GetInt(const std::string& key) const override {
        Seen(key);
        return MapStore::GetInt(key);
    }
    bool GetBool(const std::string& key) const override {
        Seen(key);
        return MapStore::GetBool(key);
    }
    float GetFloat(const std::string& key) const override {
        Seen(key);
        return MapStore::GetFloat(key);
    }
    std::string GetString(const std::string& key) const override {
        Seen(key);
        return MapStore::GetString(key);
    }

    void Retry() override {
        if (db_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTry_) return;
        nextTry_ = now + std::chrono::seconds(2);
        Reconnect();
    }

    void Flush() override {
        if (!db_) {
            // Every flush tries once more, without waiting: a freed disk or a released lock
            // is used at the next save.
            Reconnect();
            return;
        }
        if (pending_.empty()) return;
        std::string fault;
        int code = SQLITE_OK;
        if (Write(fault, code)) return;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        Degrade(std::string(TroubleName(code)) + " (" + fault + ")");
    }

  private:
    void Seen(const std::string& key) const {
        if (!stale_.empty()) stale_.erase(key);
    }

    // A key whose value in the file won when the file came back is held by the game as an older
    // value (a play screen that knows it plays level 1 while the file says 7): its changes are
    // not taken until the game has read the key again.
    bool Accepts(const std::string& key) override {
        if (stale_.count(key) == 0) return true;
        Log("settings: a change of '%s' was made from a value older than the file's; the file's value is "
            "kept",
            key.c_str());
        return false;
    }

    void Degrade(const std::string& trouble) {
        nextTry_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        if (loggedTrouble_) return;
        loggedTrouble_ = true;
        Log("settings: cannot save to %s: %s; playing on with %zu saved values, progress is not being "
            "saved until it can be",
            path_.c_str(), trouble.c_str(), values_.size());
    }

    // The file is opened anew and read first: what it holds now wins over every pending change
    // whose key holds something else than when the game read it. A run that started without the
    // file therefore never writes its first-launch values over a real save.
    void Reconnect() {
        std::error_code ec;
        if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) return;
        const fs::path folder = fs::path(path_).parent_path();
        if (!folder.empty() && !fs::exists(folder, ec)) fs::create_directories(folder, ec);
        const bool existed = fs::exists(path_, ec);
        Opened opened = OpenStore(path_, Access::Writable, 0);
        if (opened.outcome != Outcome::Ok) return;
        if (!existed) SyncFolder(path_);
        int dropped = 0;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (Same(onFile_, opened.values, it->first)) {
                ++it;
            } else {
                stale_.insert(it->first);
                it = pending_.erase(it);
                ++dropped;
            }
        }
        onFile_ = opened.values;
        values_ = std::move(opened.values);
        for (const auto& [key, value] : pending_) values_[key] = value;
        db_ = opened.db;
        std::string fault;
        int code = SQLITE_OK;
        const size_t changes = pending_.size();
        if (!pending_.empty() && !Write(fault, code)) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            nextTry_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            return;
        }
        loggedTrouble_ = false;
        Log("settings: %s can be saved again; saved %zu changes, kept the file's value of %d others",
            path_.c_str(), changes, dropped);
    }

    bool Write(std::string& fault, int& code) {
        sqlite3_busy_timeout(db_, 250);
        Opened step;
        if (!Exec(db_, "BEGIN IMMEDIATE", step)) {
            fault = step.fault;
            code = step.code;
            return false;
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
        if (!ok) {
            fault = sqlite3_errmsg(db_);
            code = sqlite3_extended_errcode(db_);
        }
        sqlite3_finalize(st);
        if (ok && Exec(db_, "COMMIT", step)) {
            for (auto& [key, value] : pending_) onFile_[key] = std::move(value);
            pending_.clear();
            return true;
        }
        if (ok) {
            fault = step.fault;
            code = step.code;
        }
        // The values stay pending: the next flush tries again.
        Opened ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    // What the file holds, as far as this store knows: read from it, or written into it.
    std::map<std::string, SettingValue> onFile_;
    bool loggedTrouble_ = false;
    mutable std::set<std::string> stale_;
    std::chrono::steady_clock::time_point nextTry_{};
};

std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store = MakeMemorySettings();
    return store;
}

std::unique_ptr<SettingsStore> NotSaving(const std::string& path, Opened read, const std::string& trouble) {
    if (read.db) sqlite3_close_v2(read.db);
    read.db = nullptr;
    return std::make_unique<FileStore>(path, std::move(read), trouble);
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSettingsFile(const std::string& path, int lockWaitMs) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        return NotSaving(path, {}, "something that is not a file stands at its path; it is left as it is");

    const bool existed = fs::exists(path, ec);
    Opened opened = OpenStore(path, Access::Writable, lockWaitMs);
    if (opened.outcome == Outcome::Ok) {
        if (!existed) SyncFolder(path);
        return std::make_unique<FileStore>(path, std::move(opened), "");
    }
    if (opened.outcome == Outcome::Trouble) {
        // Not damage: play from what can be read, write nothing, move nothing.
        const std::string trouble = std::string(TroubleName(opened.code)) + " (" + opened.fault + ")";
        if (!fs::exists(path, ec)) return NotSaving(path, {}, trouble);
        Opened read = ReadStore(path, lockWaitMs / 4);
        if (read.outcome == Outcome::Ok) return NotSaving(path, std::move(read), trouble);
        // A file read without its lock may look damaged while another program writes it: it is
        // never moved on such a reading.
        if (read.outcome == Outcome::Trouble)
            return NotSaving(path, {}, trouble + "; it could not be read either");
        return NotSaving(path, {}, trouble + "; reading it found " + read.fault + "; it is left as it is");
    }

    const std::string aside = MoveAside(path);
    if (aside.empty())
        return NotSaving(path, {}, "it is damaged (" + opened.fault + ") and could not be moved aside");
    Log("settings: %s is not a valid settings store (%s); moved it to %s and starting with fresh settings",
        path.c_str(), opened.fault.c_str(), aside.c_str());
    Opened fresh = OpenStore(path, Access::Writable, lockWaitMs);
    if (fresh.outcome == Outcome::Ok) {
        SyncFolder(path);  // both the new store and the moved-aside name
        return std::make_unique<FileStore>(path, std::move(fresh), "");
    }
    return NotSaving(path, {}, std::string(TroubleName(fresh.code)) + " (" + fresh.fault + ")");
}

std::unique_ptr<SettingsStore> ReadSettingsFile(const std::string& path, std::string& fault) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        fault = fs::exists(path, ec) ? "not a file" : "no such file";
        return nullptr;
    }
    Opened read = ReadStore(path, 2000);
    if (read.outcome != Outcome::Ok) {
        fault = read.outcome == Outcome::Trouble
                    ? std::string(TroubleName(read.code)) + " (" + read.fault + ")"
                    : read.fault;
        return nullptr;
    }
    auto store = std::make_unique<MapStore>();
    for (const auto& [key, value] : read.values) store->SetValue(key, value);
    return store;
}

std::unique_ptr<SettingsStore> MakeMemorySettings() {
    return std::make_unique<MapStore>();
}

std::unique_ptr<SettingsStore> MakeMemoryCopy(const SettingsStore& store) {
    auto copy = std::make_unique<MapStore>();
    for (const auto& [key, value] : store.All()) copy->SetValue(key, value);
    return copy;
}

SettingsStore& Settings() {
    return *Installed();
}

void InstallSettings(std::unique_ptr<SettingsStore> store) {
    if (store) Installed() = std::move(store);
}

std::unique_ptr<SettingsStore> SwapSettings(std::unique_ptr<SettingsStore> store) {
    if (!store) return nullptr;
    std::swap(Installed(), store);
    return store;
}

}  // namespace engine
