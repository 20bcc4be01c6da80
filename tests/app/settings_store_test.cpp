/*
 * Checks the settings store against real files in a temporary folder: values are set, flushed and
 * read back, mostly through a second opening of the same path. Inner blocks, resets and
 * temporaries end one store before the next one opens, so what is read then comes from the file
 * and not from memory. The other tests put a bad or foreign file at the store's path first, open
 * it, and look for the copy moved aside and for an empty store in its place. Folder cases cover
 * missing and very long paths.
 */
#include "engine/settings_store.h"

#include <sqlite3.h>

#include <fstream>
#include <random>

#include "tests/app/app_fixture.h"

namespace {

using apptest::LogHas;
using engine::OpenSettingsFile;

class SettingsStoreTest : public apptest::TempDirTest {
  protected:
    std::string Store() const { return Path("settings.db"); }

    // Binary mode with truncation leaves exactly these bytes at the path, whatever an earlier case
    // had there.
    void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Gives the first set-aside name that is not a -wal or -shm companion, or an empty string when
    // nothing was moved. With several copies present the result depends on the order of Names(),
    // so a caller that needs its own copy must remove the older ones first.
    std::string DamagedName() const {
        for (const std::string& n : Names())
            if (n.rfind("settings.db.damaged-", 0) == 0 && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos)
                return n;
        return {};
    }
};

TEST_F(SettingsStoreTest, FlushedValuesOfEveryTypeReadBackAfterReopening) {
    {
        auto s = OpenSettingsFile(Store());
        // The smallest int, written as a subtraction because 2147483648 does not fit an int
        // literal.
        s->SetInt("TotalCoins", -2147483647 - 1);
        s->SetBool("isMUSIC", false);
        s->SetBool("isSOUND", true);
        s->SetFloat("AdScale", 0.1f);
        // The explicit length keeps the zero byte inside: 6 for "Admob,", 1 for the zero and 5 for
        // "Unity" make 12. Without it the string would end after the comma.
        s->SetString("BannerAdUserDefalt", std::string("Admob,\0Unity", 12));
        s->SetInt("LevelNumber", 1);
        s->SetInt("LevelNumber", 7);  // the last write wins
        s->Flush();
    }
    auto s = OpenSettingsFile(Store());
    EXPECT_EQ(s->GetInt("TotalCoins"), -2147483647 - 1);
    EXPECT_TRUE(s->Has("isMUSIC"));
    EXPECT_FALSE(s->GetBool("isMUSIC"));
    EXPECT_TRUE(s->GetBool("isSOUND"));
    EXPECT_EQ(s->GetFloat("AdScale"), 0.1f);  // exactly: floats go through a double unchanged
    EXPECT_EQ(s->GetString("BannerAdUserDefalt"), std::string("Admob,\0Unity", 12));
    EXPECT_EQ(s->GetInt("LevelNumber"), 7);
    // Seven sets were made but LevelNumber was set twice, so six keys remain.
    EXPECT_EQ(s->All().size(), 6u);
}

TEST_F(SettingsStoreTest, AbsentKeysAndKeysOfAnotherTypeReadAsZero) {
    auto s = OpenSettingsFile(Store());
    s->SetBool("flag", true);
    s->SetInt("count", 3);
    // A stored true does not read as 1: the getters do not convert between types, and a mismatch
    // looks just like an absent key.
    EXPECT_EQ(s->GetInt("flag"), 0);
    EXPECT_FALSE(s->GetBool("count"));
    EXPECT_EQ(s->GetFloat("missing"), 0.0f);
    EXPECT_EQ(s->GetString("count"), "");
    EXPECT_FALSE(s->Has("missing"));
}

TEST_F(SettingsStoreTest, ValuesNotFlushedAreVisibleAtOnceButNotInTheFile) {
    auto s = OpenSettingsFile(Store());
    s->SetInt("saved", 1);
    s->Flush();
    s->SetInt("pending", 2);
    EXPECT_EQ(s->GetInt("pending"), 2);
    // Another reader of the file sees only what was flushed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Starts at -1 so that a query that never ran cannot pass for a count of zero or one.
    int rows = -1;
    sqlite3_exec(
        db, "SELECT count(*) FROM settings",
        [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = std::atoi(v[0]);
            // Any other value would make sqlite3_exec stop and report an abort.
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1);
}

// Each kind of bad file is moved aside untouched, with a log line naming both paths, and the game
// gets an empty, working store in its place.
TEST_F(SettingsStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreStarts) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(5000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());

    std::string valid;
    {
        auto s = OpenSettingsFile(Store());
        for (int i = 0; i < 300; ++i) s->SetString("key_" + std::to_string(i), std::string(40, 'x'));
        s->Flush();
    }
    // Read only after the block has closed the store, since in write-ahead mode flushed rows can
    // sit in the -wal file until the last connection closes.
    valid = ReadBytes(Store());
    // Ensures that half of the file is still more than 4096 bytes, so the truncated case keeps the
    // whole 100-byte SQLite header and loses later content. The 60-byte case covers a cut within
    // that header.
    ASSERT_GT(valid.size(), 8192u);
    std::filesystem::remove(Store());

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"text file", "isMUSIC=true\n"},
        {"truncated store", valid.substr(0, valid.size() / 2)},
        {"cut inside the header", valid.substr(0, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the line looked for below cannot come from an earlier one.
        apptest::CapturedLog().clear();
        WriteBytes(Store(), c.bytes);
        auto s = OpenSettingsFile(Store());
        const std::string aside = DamagedName();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(Path(aside)), c.bytes);
        EXPECT_TRUE(LogHas({Store(), Path(aside)}));
        EXPECT_TRUE(s->All().empty());
        s->SetBool("isGameLaunchFirstTime", true);
        s->Flush();
        // Closes the store before the next line opens the same path, which proves that the
        // replacement saves to disk too.
        s.reset();
        EXPECT_TRUE(OpenSettingsFile(Store())->GetBool("isGameLaunchFirstTime"));
        // Both files go, so that DamagedName() in the next case can only find that case's own
        // copy.
        std::filesystem::remove(Path(aside));
        std::filesystem::remove(Store());
    }
}

TEST_F(SettingsStoreTest, AnotherProgramsDatabaseIsNotTakenForTheStore) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
    // The table has the store's own table name but different columns, so the name alone must not
    // be enough to accept a file.
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', 'b')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    auto s = OpenSettingsFile(Store());
    EXPECT_FALSE(DamagedName().empty());
    EXPECT_TRUE(s->All().empty());
}

TEST_F(SettingsStoreTest, ADamagedNameAlreadyTakenIsNotOverwritten) {
    for (int round = 0; round < 2; ++round) {
        WriteBytes(Store(), "not a store " + std::to_string(round));
        // The temporary store ends with this statement, so the next round overwrites a closed file
        // with new bad bytes.
        OpenSettingsFile(Store());
    }
    int damaged = 0;
    for (const std::string& n : Names()) damaged += n.rfind("settings.db.damaged-", 0) == 0;
    EXPECT_EQ(damaged, 2);  // both copies kept, within the same second too
}

// A folder of any length the system takes keeps the save: past SQLite's own name limit, and
// deep down to nearly the longest path there is.
TEST_F(SettingsStoreTest, AFolderOfAnyLengthSavesAndReadsBack) {
    const struct {
        const char* name;
        std::size_t length;  // of the folder's path, about
        std::size_t part;    // the length of each folder on the way
    } cases[] = {
        {"one name past SQLite's limit", 600, 250},
        {"deep folders, 4000 characters", 4000, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the case name picks the folder, and whole parts are then added until
        // the length is reached. The deep path ends at 4040 characters at most (3999 plus a slash
        // and 40), and "/settings.db" brings it to 4052, still under Linux's limit of 4096.
        std::string folder = Path(c.name[0] == 'o' ? "long" : "deep");
        while (folder.size() < c.length) folder += "/" + std::string(c.part, 'f');
        const std::string file = folder + "/settings.db";
        {
            auto store = engine::OpenSettingsFile(file);
            EXPECT_TRUE(store->Saving());
            store->SetInt("LevelNumber", 23);
            store->Flush();
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(engine::OpenSettingsFile(file)->GetInt("LevelNumber"), 23);
        std::string fault;
        auto read = engine::ReadSettingsFile(file, fault);
        ASSERT_TRUE(read) << fault;
        EXPECT_EQ(read->GetInt("LevelNumber"), 23);
        EXPECT_FALSE(apptest::LogHas({"cannot save"}));
    }
}

TEST_F(SettingsStoreTest, TheFolderIsCreatedWhenMissing) {
    const std::string deep = Path("a/b/settings.db");
    // The store is a temporary that ends at the semicolon, so the next line opens a file already
    // saved and closed.
    OpenSettingsFile(deep)->SetInt("x", 1);  // the destructor saves what is pending
    EXPECT_EQ(OpenSettingsFile(deep)->GetInt("x"), 1);
}

}  // namespace
