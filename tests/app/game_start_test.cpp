// The run never chooses a host: it keeps the one installed before it (the phone's, from
// JNI_OnLoad) or installs the one its start makes for it (the desktop's), and connects the
// screens its start hands it, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "src/app/game_run.h"
#include "src/host/host_activity.h"
#include "tests/app/app_fixture.h"
#include "tests/host/recording_host.h"

namespace {

// Runs the game inside the test process, so the host and settings store it installs can be
// examined once RunGame returns. Tests vary only the GameStart they pass in.
class GameStartTest : public apptest::TempDirTest {
  protected:
    int Run(const linkloop::GameStart& start) {
        // The fixed seed keeps runs repeatable, and the quit time ends each one by itself. The
        // tests' factories check for the same 6 in the options they receive, so the two must
        // change together.
        std::vector<std::string> args = {
            "linkloop",   "--headless", "--quit-after", "6",
            "--data-dir", Path("data"), "--assets",     LINKLOOP_BINARY_DIR "/assets",
            "--seed",     "1"};
        // The pointers lead into the strings of args, which must stay alive and unresized until
        // RunGame returns.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return linkloop::RunGame(static_cast<int>(argv.size()), argv.data(), start);
    }
    static bool Starts(const std::vector<std::string>& calls, const std::vector<std::string>& prefix) {
        // The size test comes first, since std::equal would read past the end of a shorter call
        // list.
        return calls.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), calls.begin());
    }
};

// The calls a host must receive first, in this order; later calls may follow freely.
const std::vector<std::string> kLaunch = {"initInterstitial", "initBanner", "initReward"};

TEST_F(GameStartTest, WithoutAFactoryTheInstalledHostStaysAndIsUsed) {
    auto owned = std::make_unique<RecordingHost>();
    // Ownership moves to InstallHost, so this plain pointer is valid only while that host stays
    // installed.
    RecordingHost* installed = owned.get();
    host::InstallHost(std::move(owned));
    int connected = 0;
    // makeHost is left empty, which is what makes the run keep the host installed above.
    linkloop::GameStart start;
    start.connectScreens = [&connected] { ++connected; };

    EXPECT_EQ(Run(start), 0);
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(Starts(installed->calls, kLaunch)) << installed->calls.size();
    EXPECT_NE(std::find(installed->calls.begin(), installed->calls.end(), "Is_Banner_Visible"),
              installed->calls.end())
        << "the home screen asked the installed host";
    EXPECT_EQ(&host::Host(), installed) << "still installed after the run";
    // Clears the process-wide host for the tests that follow. It comes last because the checks
    // above still read the recording through the plain pointer.
    host::InstallHost(nullptr);
}

TEST_F(GameStartTest, AFactorysHostIsUsedForTheRunAndGoesWithIt) {
    // Lives outside the host, so the recorded calls can still be read after the run has destroyed
    // it.
    std::vector<std::string> made;
    linkloop::GameStart start;
    // The factory gets the parsed options, so the 6 from the command line shows that parsing comes
    // before the host is made.
    start.makeHost = [&made](const linkloop::GameOptions& options) -> std::unique_ptr<host::HostActivity> {
        EXPECT_EQ(options.quitAfter, 6);
        struct Forwarding final : host::HostActivity {
            explicit Forwarding(std::vector<std::string>& into) : calls(into) {}
            void Call(host::VoidMethod method) override { calls.emplace_back(method.Name()); }
            // Every yes-or-no question is answered with no, after its name is recorded.
            bool Call(host::BoolMethod method) override {
                calls.emplace_back(method.Name());
                return false;
            }
            void Call(host::TextMethod method, const std::string&) override {
                calls.emplace_back(method.Name());
            }
            std::vector<std::string>& calls;
        };
        return std::make_unique<Forwarding>(made);
    };

    EXPECT_EQ(Run(start), 0);
    EXPECT_TRUE(Starts(made, kLaunch)) << made.size();
    // The run's host went with it: none is installed now.
    const std::size_t count = made.size();
    // Emptied so that the message found below can only come from the call that follows, not from
    // the run.
    apptest::CapturedLog().clear();
    host::Host().Call(host::method::initBanner);
    // An unchanged count shows the call did not reach the factory's host.
    EXPECT_EQ(made.size(), count);
    EXPECT_TRUE(apptest::LogHas({"no host activity", "initBanner"}));
}

// The page keeps its saves in the browser: a start that opens the store itself gets every write
// of the run, and no save file or log appears in the data folder.
TEST_F(GameStartTest, AStartsOwnStoreTakesTheRunsSavesInsteadOfTheDataFolder) {
    engine::SettingsStore* opened = nullptr;
    linkloop::GameStart start;
    // The callback installs the store itself and returns nothing; the plain pointer is kept to
    // recognise that store after the run.
    start.openSaves = [&opened](const linkloop::GameOptions& options) {
        EXPECT_EQ(options.quitAfter, 6);
        auto store = engine::MakeMemorySettings();
        opened = store.get();
        engine::InstallSettings(std::move(store));
    };
    auto owned = std::make_unique<RecordingHost>();
    host::InstallHost(std::move(owned));

    EXPECT_EQ(Run(start), 0);
    // Asserted because the checks below dereference it; it stays null if the callback was not
    // called.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(&engine::Settings(), opened) << "the run kept the start's store";
    EXPECT_TRUE(opened->GetBool("isGameLaunchFirstTime")) << "the splash's first-launch writes";
    EXPECT_EQ(opened->GetInt("LevelNumber"), 1);
    // The same folder the run was given as --data-dir, so a file written there despite the start's
    // own store would be found.
    EXPECT_FALSE(std::filesystem::exists(Path("data") + "/settings.db"));
    EXPECT_FALSE(std::filesystem::exists(Path("data") + "/linkloop.log"));
    host::InstallHost(nullptr);
    // Gives later tests an empty store in place of this run's values. The pointer in opened must
    // not be used after this.
    engine::InstallSettings(engine::MakeMemorySettings());
}

}  // namespace
