/*
 * Checks the desktop host's decisions without drawing anything: a presenter records what would be
 * shown and keeps the completions, which the tests call in the player's place. Some tests call the
 * host directly, others go through NativeAdNetwork to see what the mediation makes of the answers.
 * Those answers travel over the engine's main-thread queue, so the usual order is install, ask,
 * answer, drain, then read the result. The record, the log lines and a temporary data folder are
 * shared between the host and the fixture.
 */
#include "src/host/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "src/host/native_ad_network.h"

namespace {

// Records what the player would be shown and keeps the completions for the test to answer.
struct Shown {
    std::vector<std::string> events;
    // A completion is empty until its kind of advertisement is shown, so testing it tells whether
    // one was. Calling it does not empty it; the tests reset it themselves before they look again.
    std::function<void(bool)> rewarded;
    std::function<void()> interstitial;
    std::function<void(bool)> review;
};

class RecordingPresenter final : public host::AdPresenter {
  public:
    explicit RecordingPresenter(Shown& shown) : shown_(shown) {}
    void ShowRewarded(const char* network, std::function<void(bool)> completion) override {
        shown_.events.push_back(std::string("rewarded ") + network);
        // Kept and not called: for the host the video stays on screen until the test answers, with
        // true for watched to the end.
        shown_.rewarded = std::move(completion);
    }
    void ShowInterstitial(const char* network, std::function<void()> closed) override {
        shown_.events.push_back(std::string("interstitial ") + network);
        shown_.interstitial = std::move(closed);
    }
    // A banner has no completion, as there is nothing for the player to answer.
    void ShowBanner(const char* network) override {
        shown_.events.push_back(std::string("banner ") + network);
    }
    void HideBanner() override { shown_.events.push_back("banner hidden"); }
    void AskReview(std::function<void(bool)> completion) override {
        shown_.events.push_back("review");
        shown_.review = std::move(completion);
    }

  private:
    // Refers to the fixture's record, which has to outlive the host that owns this presenter.
    Shown& shown_;
};

// Kept outside the fixture so that the plain function below can reach it; SetUp empties it for
// each test.
std::vector<std::string> g_log;
void CaptureLog(const std::string& line) {
    g_log.push_back(line);
}

class DesktopHostTest : public testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        engine::SetLogSink(&CaptureLog);
        // The test's name is part of the folder's name, so tests running side by side do not write
        // into each other's analytics.
        dataDir_ =
            std::filesystem::temp_directory_path() /
            ("linkloop_desktop_host_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left. The folder is not created here, so the
        // host has to make it when it first writes.
        std::filesystem::remove_all(dataDir_);
    }
    void TearDown() override {
        // Queued reports are run while the host is still installed, in case they call back into
        // it.
        engine::MainQueue().Drain();
        // The host's callbacks capture this fixture and its presenter refers to shown_, so it is
        // uninstalled before those members are destroyed.
        host::InstallHost(nullptr);
        engine::SetLogSink(nullptr);
        std::filesystem::remove_all(dataDir_);
    }

    // Installs a desktop host as the game's host and returns it.
    host::DesktopHost& Install(host::AdFill fill, bool offline = false) {
        host::DesktopHostOptions options;
        options.fill = fill;
        options.offline = offline;
        options.dataDir = dataDir_.string();
        options.exitGame = [this] { ++exits_; };
        options.copyToClipboard = [this](const std::string& text) { clipboard_ = text; };
        auto owned =
            std::make_unique<host::DesktopHost>(options, std::make_unique<RecordingPresenter>(shown_));
        // Taken before ownership moves to InstallHost. The reference is good while this host stays
        // installed, so not after the next Install.
        host::DesktopHost& desktop = *owned;
        host::InstallHost(std::move(owned));
        return desktop;
    }

    std::filesystem::path dataDir_;
    Shown shown_;
    int exits_ = 0;
    std::string clipboard_;
};

// Matching is exact and case-sensitive, and empty text is refused too. For the refused words only
// the return value is checked; the mode in their rows is not looked at.
TEST(ParseAdFill, AcceptsTheThreeModesOnly) {
    struct Case {
        const char* text;
        bool ok;
        host::AdFill fill;
    };
    const Case cases[] = {{"fill", true, host::AdFill::All},
                          {"nofill", true, host::AdFill::None},
                          {"admob-nofill", true, host::AdFill::UnityOnly},
                          {"FILL", false, host::AdFill::All},
                          {"", false, host::AdFill::All},
                          {"unity-nofill", false, host::AdFill::All}};
    for (const auto& c : cases) {
        host::AdFill fill = host::AdFill::All;
        EXPECT_EQ(host::ParseAdFill(c.text, fill), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(fill, c.fill) << c.text;
        }
    }
}

// Each mode is put through the same calls to both networks. With UnityOnly, for example, the AdMob
// calls answer false and the record ends as "banner UNITY", "interstitial UNITY".
TEST_F(DesktopHostTest, EachFillModeDecidesWhichNetworksShow) {
    struct Case {
        host::AdFill fill;
        bool admob;
        bool unity;
    };
    for (const Case c : {Case{host::AdFill::All, true, true}, Case{host::AdFill::None, false, false},
                         Case{host::AdFill::UnityOnly, false, true}}) {
        // Also drops the completions of the previous round, so one found below belongs to this
        // mode.
        shown_ = {};
        host::DesktopHost& desktop = Install(c.fill);
        const auto label = "fill mode " + std::to_string(static_cast<int>(c.fill));

        EXPECT_EQ(desktop.Call(host::method::ShowBannerAdShow), c.admob) << label;
        desktop.Call(host::method::showUnityBannerAd);
        // One banner is enough to count as visible, so UnityOnly answers true although AdMob
        // refused.
        EXPECT_EQ(desktop.Call(host::method::Is_Banner_Visible), c.admob || c.unity) << label;
        // A network without a banner reports it, as a real one does, through the main-thread queue.
        EXPECT_EQ(engine::MainQueue().Empty(), c.admob && c.unity) << label;
        engine::MainQueue().Drain();

        EXPECT_EQ(desktop.Call(host::method::showInterstitial), c.admob) << label;
        // The interstitial has to be closed before the next is asked for, since the host shows one
        // full-screen advertisement at a time. Clearing the completion afterwards lets the Unity
        // check below see Unity's alone.
        if (shown_.interstitial) shown_.interstitial();
        shown_.interstitial = nullptr;
        desktop.Call(host::method::ShowFullUnityAds);
        EXPECT_EQ(static_cast<bool>(shown_.interstitial), c.unity) << label;
        if (shown_.interstitial) shown_.interstitial();

        EXPECT_EQ(desktop.Call(host::method::showRewardAd), c.admob) << label;
        if (shown_.rewarded) shown_.rewarded(true);
        // AppLovin has nothing to show in any mode, not even All, and so adds no event to the list
        // below.
        EXPECT_FALSE(desktop.Call(host::method::displayAppLovinRewardAd)) << label;
        engine::MainQueue().Drain();

        // Built in the order of the calls above. An exact match also shows that refused calls do
        // not reach the presenter and that draining the queue showed nothing more. Unity has no
        // rewarded entry because this test does not ask it for one.
        std::vector<std::string> expected;
        if (c.admob) expected.push_back("banner ADMOB");
        if (c.unity) expected.push_back("banner UNITY");
        if (c.admob) expected.push_back("interstitial ADMOB");
        if (c.unity) expected.push_back("interstitial UNITY");
        if (c.admob) expected.push_back("rewarded ADMOB");
        EXPECT_EQ(shown_.events, expected) << label;
    }
}

// Through the mediation: watched to the end grants, closed early does not, no fill releases.
TEST_F(DesktopHostTest, RewardedVideoOutcomesReachTheMediation) {
    struct Case {
        host::AdFill fill;
        const char* shownOn;  // nullptr: nothing shown
        bool watched;
        int result;
    };
    // In the UnityOnly rows AdMob refuses and the mediation moves on to Unity within the same
    // call, so the single event is Unity's. With no network left the result is 2, the same as for
    // a video closed early.
    const Case cases[] = {{host::AdFill::All, "rewarded ADMOB", true, 1},
                          {host::AdFill::All, "rewarded ADMOB", false, 2},
                          {host::AdFill::UnityOnly, "rewarded UNITY", true, 1},
                          {host::AdFill::UnityOnly, "rewarded UNITY", false, 2},
                          {host::AdFill::None, nullptr, false, 2}};
    for (const auto& c : cases) {
        shown_ = {};
        Install(c.fill);
        NativeAdNetwork::RewardAdShow();
        // The value is back at 0 from the previous case's 1 or 2. It is 0 even without any fill,
        // because that outcome waits in the queue as well.
        EXPECT_EQ(NativeAdNetwork::getInstance()->RewardAdResult, 0);
        if (c.shownOn) {
            ASSERT_EQ(shown_.events, std::vector<std::string>{c.shownOn});
            shown_.rewarded(c.watched);
            EXPECT_EQ(NativeAdNetwork::getInstance()->RewardAdResult, 0) << "applied at the next frame";
        } else {
            EXPECT_TRUE(shown_.events.empty());
        }
        engine::MainQueue().Drain();
        EXPECT_EQ(NativeAdNetwork::getInstance()->RewardAdResult, c.result)
            << (c.shownOn ? c.shownOn : "no fill");
    }
}

TEST_F(DesktopHostTest, OnlyOneFullScreenAdvertisementAtATime) {
    host::DesktopHost& desktop = Install(host::AdFill::All);
    EXPECT_TRUE(desktop.Call(host::method::showRewardAd));
    EXPECT_FALSE(desktop.Call(host::method::showInterstitial));
    EXPECT_FALSE(desktop.Call(host::method::showRewardAd));
    // The answer alone frees the screen, without draining the queue, and closing early frees it as
    // well as watching to the end.
    shown_.rewarded(false);
    EXPECT_TRUE(desktop.Call(host::method::showInterstitial));
}

TEST_F(DesktopHostTest, InterstitialCloseIsReportedAsFulladClose) {
    Install(host::AdFill::All);
    NativeAdNetwork::SetClock([] { return std::int64_t{50000}; });
    // Cleared so that the 50000 read below can only come from this close, stamped with the fixed
    // clock.
    NativeAdNetwork::getInstance()->FullAdCloseTime = 0;
    NativeAdNetwork::FullAdShow();
    ASSERT_EQ(shown_.events, std::vector<std::string>{"interstitial ADMOB"});
    shown_.interstitial();
    engine::MainQueue().Drain();
    EXPECT_EQ(NativeAdNetwork::getInstance()->FullAdCloseTime, 50000);
    NativeAdNetwork::SetClock({});
}

TEST_F(DesktopHostTest, ReviewAnswerReachesTheStore) {
    Install(host::AdFill::All);
    // Yes comes first, so the no that follows has to overwrite a stored true and cannot pass on a
    // missing setting.
    for (const bool reviewed : {true, false}) {
        shown_ = {};
        NativeAdNetwork::Rate_Us_Native();
        ASSERT_EQ(shown_.events, std::vector<std::string>{"review"});
        shown_.review(reviewed);
        engine::MainQueue().Drain();
        EXPECT_EQ(engine::Settings().GetBool("Is_Review_Done"), reviewed);
    }
}

TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedAsJsonLines) {
    host::DesktopHost& desktop = Install(host::AdFill::All);
    // Names that test the escaping: quotes, a line break and a two-byte UTF-8 letter. A raw line
    // break would split its record in two, and the parse below would throw on the first half.
    const std::vector<std::string> events = {"PS_", "PS_Level_\"5\"\n", "PS_caf\xC3\xA9"};
    for (const auto& event : events) desktop.Call(host::method::addAnalyticsData1, event);

    // Read while the host is still installed, so each event must have reached the file by the time
    // its call returns.
    std::ifstream in(dataDir_ / "analytics.jsonl");
    ASSERT_TRUE(in) << "written in the data directory";
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        read.push_back(json.at("event").get<std::string>());
        EXPECT_TRUE(json.at("time").is_number_integer());
    }
    EXPECT_EQ(read, events);
}

TEST_F(DesktopHostTest, AnalyticsIntoAnUnwritablePlaceIsLoggedAndDropped) {
    std::filesystem::create_directories(dataDir_);
    // An ordinary file where the data folder should be: nothing can be created beneath it,
    // whatever rights the tests run with.
    const auto blocker = dataDir_ / "not_a_folder";
    std::ofstream(blocker) << "x";
    host::DesktopHostOptions options;
    options.dataDir = blocker.string();
    // Used directly and not installed; TearDown has no part in its lifetime.
    host::DesktopHost desktop(options, std::make_unique<RecordingPresenter>(shown_));
    desktop.Call(host::method::addAnalyticsData1, "PS_x");
    // Stops the test here if nothing was logged, as back() on an empty vector is undefined.
    ASSERT_FALSE(g_log.empty());
    EXPECT_NE(g_log.back().find("analytics.jsonl"), std::string::npos) << g_log.back();
    EXPECT_NE(g_log.back().find("PS_x"), std::string::npos) << g_log.back();
}

TEST_F(DesktopHostTest, ServicesShareExitAndOnline) {
    host::DesktopHost& online = Install(host::AdFill::All);
    EXPECT_TRUE(online.Call(host::method::internetConnected));
    // The %s has to come through untouched in both the clipboard and the log, which shows that the
    // text is not used as a format.
    online.Call(host::method::gameImageShare, "I reached level 12 %s");
    EXPECT_EQ(clipboard_, "I reached level 12 %s");
    EXPECT_EQ(g_log.back(), "desktop host: shared \"I reached level 12 %s\" (on the clipboard)");
    online.Call(host::method::exitGame);
    EXPECT_EQ(exits_, 1);

    // Replaces the first host, so online must not be used from here on.
    host::DesktopHost& offline = Install(host::AdFill::All, true);
    EXPECT_FALSE(offline.Call(host::method::internetConnected));
    // Starts the record afresh, so an empty list speaks for the offline host alone.
    shown_ = {};
    NativeAdNetwork::AllShowBannerAd();
    EXPECT_TRUE(shown_.events.empty()) << "no banner offline";
}

// Offline is what a phone without a network gets: no network fills anything, whatever --ads says,
// so a rewarded video ends as not completed and the waiting popup lets go.
TEST_F(DesktopHostTest, OfflineNoNetworkFills) {
    host::DesktopHost& offline = Install(host::AdFill::All, true);
    EXPECT_FALSE(offline.Call(host::method::ShowBannerAdShow));
    EXPECT_FALSE(offline.Call(host::method::showInterstitial));
    EXPECT_FALSE(offline.Call(host::method::showRewardAd));
    // These answers are not looked at; the empty record below is what shows that Unity put nothing
    // up either.
    offline.Call(host::method::showUnityBannerAd);
    offline.Call(host::method::ShowFullUnityAds);
    EXPECT_TRUE(shown_.events.empty());

    NativeAdNetwork::RewardAdShow();
    // The refusal reaches the mediation through the queue, so the result is not 2 before this.
    engine::MainQueue().Drain();
    EXPECT_EQ(NativeAdNetwork::getInstance()->RewardAdResult, 2);
    EXPECT_TRUE(shown_.events.empty());
}

}  // namespace
