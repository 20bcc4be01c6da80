// The game and the tool run as separate processes, the way a player and a developer start them.
#if defined(LINKLOOP_GAME_EXE) && defined(LINKLOOP_TOOL_EXE)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "tests/app/app_fixture.h"

extern char** environ;

namespace {

class GameRunTest : public apptest::TempDirTest {
  protected:
    struct Result {
        // Stays -1 when the program did not exit by itself, for instance when a signal ended it,
        // so a crash never passes for an exit code.
        int code = -1;
        std::string out, err;
    };
    Result Run(const std::string& exe, const std::string& args) {
        const std::string cmd =
            "'" + exe + "' " + args + " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(Path("out.txt"));
        r.err = Read(Path("err.txt"));
        return r;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Data() const { return Path("data"); }
    // Starts the game in the background, its standard error into `errors`; its process id.
    static pid_t Start(const std::vector<std::string>& args, const std::string& errors) {
        const std::string program = LINKLOOP_GAME_EXE;
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    // Waits up to 20 s for `text` to appear in the file.
    static bool WaitFor(const std::string& file, const std::string& text) {
        for (int i = 0; i < 1000; ++i) {
            if (Read(file).find(text) != std::string::npos) return true;
            usleep(20000);
        }
        return false;
    }
    // Width and height from a PNG's header.
    static std::pair<int, int> PngSize(const std::string& path) {
        const std::string b = Read(path);
        if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
        auto be = [&](size_t at) {
            return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
                   (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
        };
        return {be(16), be(20)};
    }
};

TEST_F(GameRunTest, BadCommandLinesExitWithTwoAndSayWhy) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--window 12", "--window"},
        {"--screenshot x.png", "--at"},
        {"--speed -1", "--speed"},
    };
    for (const auto& c : cases) {
        const Result r = Run(LINKLOOP_GAME_EXE, c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Whatever the mistake, the message also points to the help.
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    const Result help = Run(LINKLOOP_GAME_EXE, "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--quit-after SECONDS"), std::string::npos);
}

// The game opens a screen by name in place of the splash: every screen of the list, the play
// screen's and the tutorial's included, is in the game; a name that is not listed is refused.
TEST_F(GameRunTest, OpenListsItsScreensAndOpensOneForAScreenshot) {
    const Result list = Run(LINKLOOP_GAME_EXE, "--open list");
    ASSERT_EQ(list.code, 0) << list.err;
    // The space added to each name ends the match there, so "tutorial-index" is not satisfied by
    // "tutorial-index-letter".
    for (const char* name :
         {"splash", "home", "settings", "rate-us", "tutorial-index", "tutorial-index-letter"})
        EXPECT_NE(list.out.find(std::string(name) + " "), std::string::npos) << name;
    const Result bad = Run(LINKLOOP_GAME_EXE, "--open nowhere");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("nowhere"), std::string::npos) << bad.err;

    // Taken at the time the list gives for it, as scripts/screens takes it.
    const std::size_t row = list.out.find("\nsettings ");
    // The newline in the search ties the name to the start of a row.
    ASSERT_NE(row, std::string::npos);
    // Skips that newline and reads the row's first two fields, the name and the time in seconds.
    std::istringstream fields(list.out.substr(row + 1));
    std::string name, at;
    fields >> name >> at;
    // The picture is due at the very moment the run quits, so it has to be taken before the game
    // leaves.
    const Result shot = Run(LINKLOOP_GAME_EXE, "--headless --window 1080x2520 --open settings --data-dir '" +
                                                   Data() + "' --screenshot '" + Path("settings.png") +
                                                   "' --at " + at + " --quit-after " + at);
    ASSERT_EQ(shot.code, 0) << shot.err;
    EXPECT_EQ(PngSize(Path("settings.png")), (std::pair<int, int>{1080, 2520}));
    EXPECT_NE(Read(Data() + "/linkloop.log").find("settled"), std::string::npos);
}

TEST_F(GameRunTest, FirstAndSecondLaunchThroughTheSaveFile) {
    const std::string args = "--headless --quit-after 1 --data-dir '" + Data() + "' --screenshot '" +
                             Path("shot.png") + "' --at 0.5";
    Result r = Run(LINKLOOP_GAME_EXE, args);
    ASSERT_EQ(r.code, 0) << r.err;
    // No --window was given, so the picture has the default size.
    EXPECT_EQ(PngSize(Path("shot.png")), (std::pair<int, int>{540, 960}));
    EXPECT_NE(Read(Data() + "/linkloop.log").find("settings.db"), std::string::npos);
    {
        // The block lets go of the store before the next process opens the same file.
        auto s = engine::OpenSettingsFile(Data() + "/settings.db");
        EXPECT_EQ(s->GetInt("TotalCoins"), 200);
        EXPECT_EQ(s->GetInt("LevelNumber"), 1);
        EXPECT_TRUE(s->GetBool("isMUSIC"));
        // Both values differ from the first launch's 200 and true, so a second launch that wrote
        // the defaults again would be noticed.
        s->SetInt("TotalCoins", 35);
        s->SetBool("isMUSIC", false);
        s->Flush();
    }
    r = Run(LINKLOOP_GAME_EXE, "--headless --quit-after 0.5 --data-dir '" + Data() + "'");
    ASSERT_EQ(r.code, 0) << r.err;

    // The tool reads back what the player left, as JSON.
    const Result dump = Run(LINKLOOP_TOOL_EXE, "settings dump --data-dir '" + Data() + "'");
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json.at("TotalCoins"), 35);
    EXPECT_EQ(json.at("isMUSIC"), false);
    EXPECT_EQ(json.at("AdScale"), 1.0);
    EXPECT_EQ(json.at("isGameLaunchFirstTime"), true);
}

TEST_F(GameRunTest, ADamagedSaveFileIsKeptAsideAndTheGameStartsFresh) {
    // No launch has made the folder yet, so the test does.
    std::filesystem::create_directories(Data());
    const std::string garbage(3000, '\x5a');
    std::ofstream(Data() + "/settings.db", std::ios::binary) << garbage;

    // The tool only reads: it reports the fault and leaves the file where it is.
    const Result dump = Run(LINKLOOP_TOOL_EXE, "settings dump --data-dir '" + Data() + "'");
    // The tool runs before the game because the game moves the damaged file away.
    EXPECT_EQ(dump.code, 2);
    EXPECT_NE(dump.err.find("settings.db"), std::string::npos);
    EXPECT_EQ(Read(Data() + "/settings.db"), garbage);

    const Result r = Run(LINKLOOP_GAME_EXE, "--headless --quit-after 0.5 --data-dir '" + Data() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    // The name's ending is not known here, so the file is found by its prefix.
    std::string aside;
    for (const auto& e : std::filesystem::directory_iterator(Data()))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Read(aside), garbage);
    const std::string log = Read(Data() + "/linkloop.log");
    EXPECT_NE(log.find(aside), std::string::npos) << log;
    // A new store stands at the usual path with the first-launch coins.
    EXPECT_EQ(engine::OpenSettingsFile(Data() + "/settings.db")->GetInt("TotalCoins"), 200);
}

// Two games on one data folder: the second is told and leaves the save alone; once the first is
// gone (killed, its lock file left behind) the next start takes the folder over.
TEST_F(GameRunTest, ASecondGameOnTheSameFolderIsToldAndWritesNothing) {
    const std::string log = Path("first.txt");
    const pid_t first = Start({"--headless", "--data-dir", Data(), "--level", "3"}, log);
    ASSERT_GT(first, 0);
    // The first game has its save open once it says where it is.
    ASSERT_TRUE(WaitFor(log, "settings in")) << Read(log);

    const Result second =
        Run(LINKLOOP_GAME_EXE, "--headless --quit-after 10 --level 40 --data-dir '" + Data() + "'");
    EXPECT_EQ(second.code, 0);
    EXPECT_NE(second.err.find("Linkloop is already running"), std::string::npos) << second.err;

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(std::filesystem::exists(Data() + "/linkloop.lock"));
    EXPECT_NE(engine::OpenSettingsFile(Data() + "/settings.db")->GetInt("LevelNumber"), 40)
        << "the second game wrote its --level into the first one's save";

    const Result next =
        Run(LINKLOOP_GAME_EXE, "--headless --quit-after 10 --level 5 --data-dir '" + Data() + "'");
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err.find("already running"), std::string::npos) << next.err;
    EXPECT_EQ(engine::OpenSettingsFile(Data() + "/settings.db")->GetInt("LevelNumber"), 5);
}

// A closed terminal: the hang-up ends the run as SIGTERM does (the level's replay is kept), and
// output nobody reads any more does not kill the game.
TEST_F(GameRunTest, AClosedTerminalEndsTheRunCleanly) {
    const std::string log = Path("hangup.txt");
    const pid_t game = Start({"--headless", "--autoplay", "--seed", "3", "--data-dir", Data()}, log);
    ASSERT_GT(game, 0);
    ASSERT_TRUE(WaitFor(log, "autoplay: level 1, tap")) << Read(log);
    kill(game, SIGHUP);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Read(log).find("stopped by SIGHUP"), std::string::npos) << Read(log);
    // The last level tapped on before the terminal closed has its replay.
    const std::string said = Read(log);
    const std::size_t lastTap = said.rfind(", tap ");
    ASSERT_NE(lastTap, std::string::npos);
    const std::size_t number = said.rfind("autoplay: level ", lastTap) + 16;
    const int level = std::stoi(said.substr(number, lastTap - number));
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(Data() + "/replays")) {
        const std::string name = e.path().filename().string();
        kept = kept || name.find("-level-" + std::to_string(level) + ".json") != std::string::npos;
    }
    EXPECT_TRUE(kept) << "no replay of level " << level;

    const std::string piped = "bash -c \"'" + std::string(LINKLOOP_GAME_EXE) +
                              "' --headless --quit-after 5 --data-dir '" + Path("piped") +
                              "' 2>&1 | head -c 1 >/dev/null; exit \\${PIPESTATUS[0]}\"";
    const int pipedStatus = std::system(piped.c_str());
    ASSERT_TRUE(WIFEXITED(pipedStatus));
    EXPECT_EQ(WEXITSTATUS(pipedStatus), 0) << "141 is SIGPIPE's death";
}

// A screen opened for a look never changes the save, whatever it shows.
TEST_F(GameRunTest, OpenLeavesTheSaveAsItIs) {
    std::filesystem::create_directories(Data());
    {
        auto s = engine::OpenSettingsFile(Data() + "/settings.db");
        s->SetInt("LevelNumber", 23);
        s->SetInt("TotalCoins", 77);
        s->Flush();
    }
    const auto before = engine::OpenSettingsFile(Data() + "/settings.db")->All();
    for (const char* name : {"settings", "hints-unlocked", "home"}) {
        const Result r = Run(LINKLOOP_GAME_EXE, std::string("--headless --quit-after 2 --open ") + name +
                                                    " --data-dir '" + Data() + "'");
        ASSERT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(engine::OpenSettingsFile(Data() + "/settings.db")->All(), before) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Data() + "/replays"));
}

// Every reader of a JSON file refuses one it cannot read with a message and exit code 2, whatever
// the JSON library objects to: a number too large for a double among them, not only broken text.
TEST_F(GameRunTest, EveryJsonReaderRefusesWhatItCannotRead) {
    const struct {
        const char* reader;
        const char* program;
        const char* args;  // FILE is the file's path
        const char* text;
        const char* says;
    } cases[] = {
        {"tool replay", LINKLOOP_TOOL_EXE, "replay FILE", R"({"format":"linkloop-replay","version":1e400})",
         "overflow"},
        {"tool replay, broken", LINKLOOP_TOOL_EXE, "replay FILE", R"({"format":)", "not a readable replay"},
        {"headless replay", LINKLOOP_GAME_EXE, "--headless --replay FILE", R"({"version":1e400})",
         "overflow"},
        {"windowed replay", LINKLOOP_GAME_EXE, "--replay FILE", R"({"inputs":[{"t":1e400}]})", "overflow"},
        {"levels check", LINKLOOP_TOOL_EXE, "levels check --file FILE", R"([{"level":1,"moves":[1e400]}])",
         "overflow"},
        {"levels dump", LINKLOOP_TOOL_EXE, "levels dump --file FILE", "[-1e999]", "overflow"},
    };
    // A refused replay never gets as far as a window; the dummy driver keeps it so if it did.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& c : cases) {
        const std::string file = Path("refused.json");
        std::ofstream(file, std::ios::binary) << c.text;
        std::string args = c.args;
        args.replace(args.find("FILE"), 4, "'" + file + "'");
        const Result r = Run(c.program, args);
        EXPECT_EQ(r.code, 2) << c.reader << "\n" << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.reader << "\n" << r.out << r.err;
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(GameRunTest, ToolRefusesAMissingStore) {
    const Result r = Run(LINKLOOP_TOOL_EXE, "settings dump --data-dir '" + Path("nowhere") + "'");
    EXPECT_EQ(r.code, 2);
    // Reading must not create the folder it was asked about.
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
}

}  // namespace

#endif
