// Host callbacks fired from several threads while the main thread runs frames. Run under the
// thread sanitizer (tsan preset) this shows that the callbacks touch nothing but the main-thread
// queue; here it also checks that every callback's work is applied exactly once, on the main thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "src/host/host_callbacks.h"
#include "src/host/native_ad_network.h"
#include "tests/host/recording_host.h"

namespace {

std::mutex g_logMutex;
std::vector<std::string> g_log;

void CaptureLog(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(line);
}

long CountLog(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return std::count(g_log.begin(), g_log.end(), line);
}

TEST(HostCallbackThreading, CallbacksFromManyThreadsApplyOnceOnTheMainThread) {
    engine::SetLogSink(&CaptureLog);
    auto& settings = engine::Settings();
    settings.SetInt("BannerAdUserDefalt", 2);
    settings.SetString("bannerAd_0", "ADMOB");
    settings.SetString("bannerAd_1", "UNITY");

    auto owned = std::make_unique<RecordingHost>();
    RecordingHost* recording = owned.get();
    recording->fallback["internetConnected"] = true;
    host::InstallHost(std::move(owned));

    NativeAdNetwork::AllShowBannerAd();
    NativeAdNetwork::RewardAdShow();  // AdMob refuses (no answer scripted), Unity plays

    constexpr int kThreads = 6;
    constexpr int kEach = 300;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &finished] {
            for (int i = 0; i < kEach; ++i) {
                host::callbacks::bannerAdNotShow();
                host::callbacks::rewardAdShowFailed(i % 3 == 2 ? 2 : 1);
                host::callbacks::ISWhichAdsBannerLoaded(1 + (i + t) % 2);
                host::callbacks::ISRewardAdsAvalable(i % 2 == 0);
                host::callbacks::IsReviewDone(i % 2 == 1);
                host::callbacks::fulladClose();
                EXPECT_EQ(host::callbacks::applovinIdSet(), "");
            }
            finished.fetch_add(1);
        });
    }
    // The main thread keeps running frames, reading what the callbacks change, as the screens do.
    int frames = 0;
    while (finished.load() < kThreads) {
        engine::MainQueue().Drain();
        const int result = NativeAdNetwork::getInstance()->RewardAdResult;
        EXPECT_TRUE(result == 0 || result == 2);
        EXPECT_TRUE(NativeAdNetwork::getInstance()->Check_Which_Ads_Banner_Globle == 0 ||
                    NativeAdNetwork::getInstance()->Check_Which_Ads_Banner_Globle == 1 ||
                    NativeAdNetwork::getInstance()->Check_Which_Ads_Banner_Globle == 2);
        if (frames++ % 50 == 0) NativeAdNetwork::FullAdShow();
        std::this_thread::yield();
    }
    for (auto& thread : threads) thread.join();
    engine::MainQueue().Drain();
    EXPECT_TRUE(engine::MainQueue().Empty());

    EXPECT_EQ(CountLog("Reward Not Completed"), kThreads * kEach);
    EXPECT_EQ(CountLog("N@======="), kThreads * kEach);
    EXPECT_EQ(NativeAdNetwork::getInstance()->RewardAdResult, 2);
    EXPECT_TRUE(NativeAdNetwork::getInstance()->isAppOpenAdsTrue);
    // The banner request moved on to Unity once; every later report found the sequence exhausted.
    EXPECT_EQ(std::count(recording->calls.begin(), recording->calls.end(), "showUnityBannerAd"), 1);
    EXPECT_EQ(std::count(recording->calls.begin(), recording->calls.end(), "ShowBannerAdShow"), 1);
    EXPECT_TRUE(settings.Has("Is_Review_Done"));

    host::InstallHost(nullptr);
    engine::SetLogSink(nullptr);
}

}  // namespace
