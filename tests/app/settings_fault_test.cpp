// What the store does with each fault a player's save can meet. Every case starts from a real file
// (a good save at level 7 with 350 coins, or the odd file itself), plays like the game does (the
// first-launch block, a play screen reading its level, coins won), frees the fault, wins that
// level and the next, and reads the file back: a good save ends at level 9. A good save is
// never moved aside and never loses its level; only damaged or foreign files are set aside.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/settings_store.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using apptest::LogHas;

// Each case runs in a child process: file-size limits and a dropped root (so that a read-only
// file really is read-only) must not leak into other tests.
constexpr uid_t kNobody = 65534;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Another program's connection holding the store's lock until it is released.
class Lock {
  public:
    // `readersToo`: the exclusive locking mode also keeps readers out.
    bool Take(const std::string& path, bool readersToo) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) return false;
        if (readersToo &&
            sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        return sqlite3_exec(db_, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO settings VALUES('held', 0, 1)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    ~Lock() { Release(); }

  private:
    sqlite3* db_ = nullptr;
};

// A disk that is full: no file of ours may grow past `bytes`.
void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending us
    rlimit limit{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}
void FreeDisk() {
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

struct Env {
    std::string dir;
    std::string store;
    Lock lock;
};

struct FaultCase {
    const char* name;
    bool goodSave;                       // the case starts from the good level-7 save
    std::function<void(Env&)> atLaunch;  // the fault before the game starts (may be empty)
    std::function<void(Env&)> inPlay;    // the fault after the store opened (may be empty)
    std::function<void(Env&)> free;      // takes the fault away
    bool setAside;                       // the file is expected beside, under the damaged name
    bool savingAtFirst;                  // whether the store can save while the fault lasts
    int levelAfter;                      // LevelNumber in the file once the fault is gone
    const char* logged;                  // a part of the line that names the fault; null: no line
};

int Count(const std::string& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

// The case in the child; returns "" or the first thing that went wrong.
std::string Play(const FaultCase& c, Env& env) {
    std::string bytesBefore;
    if (c.goodSave) {
        auto s = engine::OpenSettingsFile(env.store);
        s->SetBool("isGameLaunchFirstTime", true);
        s->SetInt("LevelNumber", 7);
        s->SetInt("TotalCoins", 350);
        s->Flush();
    }
    if (c.atLaunch) c.atLaunch(env);
    if (fs::is_regular_file(env.store)) bytesBefore = ReadAll(env.store);
    apptest::CapturedLog().clear();

    auto s = engine::OpenSettingsFile(env.store, 100);
    if (c.inPlay) {
        s->SetInt("TotalCoins", s->GetInt("TotalCoins") + 1);  // a save before the fault
        s->Flush();
        c.inPlay(env);
    }
    // The game's first-launch block, then a play screen that reads its level.
    if (!s->GetBool("isGameLaunchFirstTime")) {
        s->SetBool("isGameLaunchFirstTime", true);
        s->SetInt("TotalCoins", 200);
        s->SetInt("LevelNumber", 1);
    }
    s->Flush();
    const int playLevel = s->GetInt("LevelNumber");
    s->SetInt("TotalCoins", s->GetInt("TotalCoins") + 5);  // coins won while the fault lasts
    s->Flush();
    if (s->Saving() != c.savingAtFirst)
        return std::string("Saving() while the fault lasts is ") + (s->Saving() ? "true" : "false");
    if (c.logged && !LogHas({c.logged})) return std::string("no log line with '") + c.logged + "'";
    if (!c.logged && LogHas({"settings:"})) return "a log line for a file without fault";
    const size_t linesDuringFault = apptest::CapturedLog().size();
    s->SetInt("Demo_Play", 0);
    s->Flush();
    if (apptest::CapturedLog().size() != linesDuringFault) return "a second log line while the fault lasts";

    c.free(env);
    s->Flush();
    if (!s->Saving()) {
        std::string lines;
        for (const std::string& l : apptest::CapturedLog()) lines += "\n  " + l;
        return "not saving after the fault was freed; the log:" + lines;
    }
    // The level begun while the fault lasted is won, then the next one (read afresh) too.
    s->SetInt("LevelNumber", playLevel + 1);
    s->Flush();
    s->SetInt("LevelNumber", s->GetInt("LevelNumber") + 1);
    s->Flush();
    s.reset();

    const int aside = Count(env.dir, "settings.db.damaged-");
    if (aside != (c.setAside ? 1 : 0)) return "files set aside: " + std::to_string(aside);
    if (c.setAside) {
        for (const auto& e : fs::directory_iterator(env.dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("settings.db.damaged-", 0) == 0 && ReadAll(e.path().string()) != bytesBefore)
                return "the file set aside is not the file as it was";
        }
    }
    std::string fault;
    auto back = engine::ReadSettingsFile(env.store, fault);
    if (!back) return "cannot read the store back: " + fault;
    if (back->GetInt("LevelNumber") != c.levelAfter)
        return "LevelNumber " + std::to_string(back->GetInt("LevelNumber")) + " in the file, expected " +
               std::to_string(c.levelAfter);
    if (c.goodSave && !c.setAside && back->GetInt("TotalCoins") < 350)
        return "coins lost: " + std::to_string(back->GetInt("TotalCoins"));
    return {};
}

class SettingsFaultTest : public apptest::TempDirTest {};

TEST_F(SettingsFaultTest, AGoodSaveIsNeverSetAsideAndKeepsItsLevel) {
    std::mt19937 rng(22);
    std::string noise(6000, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());

    auto chmodStore = [](mode_t mode) {
        return [mode](Env& e) { fs::permissions(e.store, fs::perms(mode)); };
    };
    auto chmodDir = [](mode_t mode) { return [mode](Env& e) { fs::permissions(e.dir, fs::perms(mode)); }; };
    auto fillDisk = [](Env& e) {
        std::error_code ec;
        const auto size = fs::file_size(e.store, ec);
        LimitFileSize(ec ? 4096 : size);
    };
    const auto lockOut = [](Env& e) { e.lock.Take(e.store, true); };
    const auto lockWrites = [](Env& e) { e.lock.Take(e.store, false); };
    const auto unlock = [](Env& e) { e.lock.Release(); };
    const auto folderInTheWay = [](Env& e) { fs::create_directory(e.store); };
    const auto folderGone = [](Env& e) { fs::remove(e.store); };
    const auto empty = [](Env& e) { WriteAll(e.store, ""); };
    const auto foreign = [](Env& e) {
        Sql(e.store, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
    };
    const auto truncate = [](Env& e) {
        const std::string good = ReadAll(e.store);
        WriteAll(e.store, good.substr(0, good.size() / 2 + 100));
    };
    const auto randomBytes = [&noise](Env& e) { WriteAll(e.store, noise); };
    const auto fullDuringPlay = [](Env& e) {
        LimitFileSize(std::max(fs::file_size(e.store), fs::file_size(e.store + "-wal")));
    };
    const auto freeDisk = [](Env&) { FreeDisk(); };
    const auto nothing = [](Env&) {};
    // A good save that cannot be saved into is read, played from and never moved: 7, then 8 and
    // 9 once the fault is gone. When nothing could be read (readers kept out), the run starts as a
    // first launch; the file's level 7 wins over it (also over the level won on a screen built
    // before), and 8 follows. Damaged or foreign files are set aside as they were.
    // clang-format off
    const FaultCase cases[] = {
        // name                               good   at launch          in play         free        aside  saving level log
        {"full disk at launch",               true,  fillDisk,          {},             freeDisk,   false, false, 9, "not being saved"},
        {"full disk during play",             true,  {},                fullDuringPlay, freeDisk,   false, false, 9, "not being saved"},
        {"lock at launch, readers kept out",  true,  lockOut,           {},             unlock,     false, false, 8, "another program holds its lock"},
        {"lock at launch, readers let in",    true,  lockWrites,        {},             unlock,     false, false, 9, "another program holds its lock"},
        {"lock during play",                  true,  {},                lockWrites,     unlock,     false, false, 9, "another program holds its lock"},
        {"read-only file",                    true,  chmodStore(0444),  {},             chmodStore(0644), false, false, 9, "read-only"},
        {"read-only folder",                  true,  chmodDir(0555),    {},             chmodDir(0755),   false, false, 9, "not being saved"},
        {"folder at the store's path",        false, folderInTheWay,    {},             folderGone, false, false, 3, "not a file"},
        {"zero-length file",                  false, empty,             {},             nothing,    false, true,  3, nullptr},
        {"another program's database",        false, foreign,           {},             nothing,    true,  true,  3, "another program's database"},
        {"truncated file",                    true,  truncate,          {},             nothing,    true,  true,  3, "not a valid settings store"},
        {"random bytes",                      false, randomBytes,       {},             nothing,    true,  true,  3, "not a valid settings store"},
    };
    // clang-format on

    fs::permissions(dir_, fs::perms(0755));  // the cases run as an ordinary user
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Path(std::string("case-") + std::to_string(&c - cases));
        fs::create_directory(dir);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            if (geteuid() == 0) {
                // Root writes through any permission; the player does not.
                if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                    _exit(3);
            }
            Env env{dir, dir + "/settings.db", {}};
            std::string failure = Play(c, env);
            if (write(report[1], failure.data(), failure.size()) < 0) _exit(4);
            _exit(failure.empty() ? 0 : 1);
        }
        close(report[1]);
        std::string failure;
        char buffer[512];
        for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
            failure.append(buffer, static_cast<size_t>(n));
        close(report[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the case ended by signal " << WTERMSIG(status);
        EXPECT_EQ(failure, "") << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::error_code ec;
        fs::permissions(dir, fs::perms(0755), ec);
    }
}

}  // namespace
