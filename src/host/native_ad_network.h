#pragma once
// Advertisement mediation: which network is asked for a banner, an interstitial or a rewarded
// video, in which order, and what the host's answers mean for the screens.
//
// Every operation runs on the main thread. Host callbacks arrive on host threads and are handed to
// the main thread (src/host/host_callbacks.h) before they reach the operations below.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NativeAdNetwork {
  public:
    // The process-wide instance, created (and the sequences loaded) on first use.
    static NativeAdNetwork* getInstance();

    // Preload at launch.
    static void AllLoadAd();
    static void AndroidBannerAdLoad();
    static void AndroidRewardAdLoad();

    // Banner.
    static bool IsAdmobBannerAdsVisible();
    static void AllShowBannerAd();
    static void AllHideBannerAd();
    // What the home and play screens do on entry: show a banner unless one is up already.
    static void BannerRefresh();

    // Interstitial after a completed level.
    static void FullAdShow();

    // Rewarded video: call RewardAdShow, then poll getInstance()->RewardAdResult once per frame
    // (0 pending, 1 watched to the end, 2 not completed).
    static void RewardAdShow();

    static void App_Open_Ads_Call();

    // Native services that live on the mediation.
    static void Rate_Us_Native();
    static void addAnalyticsData1(const std::string& name);
    static bool Is_Network_Connected();
    static void Dummy_Activity_Call();

    // Per-network calls.
    static void DisplayAdmobBennerAd();
    static void DisplayUnityBennerAd();
    static void HideBannerAdmob();
    static void HideBannerUnity();
    static void DisplayAdmobFullAd();
    static void DisplayUnityFullAd();
    static void DisplayAdmobRewardAd();
    static void DisplayUnityRewardAd();
    static void DisplayAppLovinBennerAd();
    static void HideBannerAppLovin();
    static void DisplayAppLovinFullAd();
    static void DisplayAppLovinRewardAd();

    // The effects of the host's callbacks, applied on the main thread.
    static void bannerAdNotShow();
    static void fulladClose();
    static void rewardAdWatchComplate();
    static void rewardAdFailed(int code);
    static void rewardAdNotComplate();
    static void openadCloseAnroid();
    static void bannerAdScaleGet(int kind);
    static void bannerAdScaleFaild();
    static void SetViewScale();

    // How the running scene is scaled back when a banner's space is given up (x, y, seconds).
    // Without one, the engine's running scene runs a scale action.
    using SceneScaler = std::function<void(float scaleX, float scaleY, float seconds)>;
    static void SetSceneScaler(SceneScaler scaler);

    // Seconds since the epoch; tests replace it to step through interstitial spacing.
    using Clock = std::function<std::int64_t()>;
    static void SetClock(Clock clock);

    // What the host last reported (its callbacks, applied on the main thread): which network it
    // loaded a banner or interstitial from (1 or 2; 0 until it says), whether it has a rewarded
    // video ready, and whether a full-screen advertisement has just closed (so an app-open one may
    // follow).
    int Check_Which_Ads_Banner_Globle = 0;
    int Check_Which_Ads_Interstitial_Globle = 0;
    bool Rewards_Ads_Valable = false;
    bool isAppOpenAdsTrue = false;

    // The seconds by which the last interstitial close is back-dated at start; also the least gap
    // between an interstitial close and the next interstitial.
    int SECOND_AFTER_AD = 5;

    // The three network sequences, loaded once when the mediation is created.
    std::vector<std::string> BannerAd;
    std::vector<std::string> FullAd;
    std::vector<std::string> RewardAd;

    std::int64_t FullAdCloseTime = 0;
    std::uint64_t BannerAdIndex = 0;
    std::uint64_t RewardAdIndex = 0;
    std::uint64_t FullAdIndex = 0;
    std::int64_t FullAdDisplayTime = 0;
    std::int32_t RewardAdResult = 0;

  private:
    NativeAdNetwork();

    void BannerAdsShow();
    void BannerAdGetSequence();
    void FullAdGetSequence();
    void RewardAdGetSequence();
    void resetViewScale();
};
