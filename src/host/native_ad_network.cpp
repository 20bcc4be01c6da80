/*
 * Asks the host for banners, interstitials and rewarded videos by walking a stored list of network
 * names for each kind. A show request puts that list's index back to 0, and the matching sequence
 * step advances the index and asks one network. A refusal or a host callback takes the next step,
 * so the walk goes on where it stopped. Indexes, close time and rewarded result live on one
 * instance, created on first use from the settings. The clock and the scene scaler are kept
 * outside it and can be installed earlier.
 */
#include "src/host/native_ad_network.h"

#include <ctime>
#include <memory>
#include <utility>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "src/host/host_activity.h"
#include "src/host/native_services.h"

namespace {

// Used, and written back to the settings, when the stored SECOND_AFTER_AD is below 1.
constexpr int kDefaultSecondsAfterAd = 5;
// A damaged count must not make the launch read keys for minutes; real sequences hold two or three.
constexpr int kMostSequenceEntries = 64;

// Separate from the instance because the constructor already reads the clock: a replacement has to
// be in place before the mediation exists.
NativeAdNetwork::Clock& ClockSlot() {
    static NativeAdNetwork::Clock clock;
    return clock;
}

NativeAdNetwork::SceneScaler& ScalerSlot() {
    static NativeAdNetwork::SceneScaler scaler;
    return scaler;
}

// An empty clock means system time, so installing an empty function brings the real time back.
std::int64_t Now() {
    const auto& clock = ClockSlot();
    return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void WriteInt(const char* key, int value) {
    auto& settings = engine::Settings();
    settings.SetInt(key, value);
    settings.Flush();
}

// Entry keys are the sequence's prefix followed by the entry number ("bannerAd_0").
std::string EntryKey(const char* entryPrefix, int index) {
    return entryPrefix + std::to_string(index);
}

// Reads one network sequence, or stores the defaults when none has been stored yet.
std::vector<std::string> LoadSequence(const char* countKey, const char* entryPrefix,
                                      std::vector<std::string> defaults) {
    auto& settings = engine::Settings();
    int count = settings.GetInt(countKey);
    std::vector<std::string> sequence;
    // A stored count of 1 or more wins over the defaults, so editing the default lists in the
    // constructor changes nothing for a player whose settings already hold a sequence.
    if (count < 1) {
        sequence = std::move(defaults);
        // Counted from the new vector, since defaults has just been moved from. The interstitial
        // defaults are stored as count 2, "FullAd_0" = "ADMOB" and "FullAd_1" = "UNITY".
        count = static_cast<int>(sequence.size());
        settings.SetInt(countKey, count);
        for (int i = 0; i < count; ++i) {
            settings.SetString(EntryKey(entryPrefix, i), sequence[static_cast<size_t>(i)]);
        }
        settings.Flush();
        return sequence;
    }
    if (count > kMostSequenceEntries) {
        engine::Log("host: settings key %s holds %d network entries; only the first %d are used", countKey,
                    count, kMostSequenceEntries);
        // Only the local count is cut; the stored one stays. A count of 1000 reads entries 0 to
        // 63.
        count = kMostSequenceEntries;
    }
    // Names are not checked here; the sequence steps compare them when their turn comes.
    for (int i = 0; i < count; ++i) sequence.push_back(settings.GetString(EntryKey(entryPrefix, i)));
    return sequence;
}

void LogViewScale() {
    engine::Log("Cur View Scale %f", double{engine::Settings().GetFloat("AdScale")});
}

}  // namespace

NativeAdNetwork::NativeAdNetwork() {
    auto& settings = engine::Settings();
    const int stored = settings.GetInt("SECOND_AFTER_AD");
    if (stored < 1) {
        SECOND_AFTER_AD = kDefaultSecondsAfterAd;
        WriteInt("SECOND_AFTER_AD", SECOND_AFTER_AD);
    } else {
        SECOND_AFTER_AD = stored;
    }
    // Existing settings are stored under exactly these key spellings. Changing one would leave the
    // player's sequence unread and store the defaults under the new key.
    BannerAd = LoadSequence("BannerAdUserDefalt", "bannerAd_", {"ADMOB"});
    FullAd = LoadSequence("FullAdUserDefalt", "FullAd_", {"ADMOB", "UNITY"});
    RewardAd = LoadSequence("RewardAdUserDefalt", "RewardAd_", {"ADMOB", "UNITY"});
    // Needs SECOND_AFTER_AD set above. With a gap of 5 and a start at 1000 the close time becomes
    // 995, so an interstitial asked for at once already measures 5 seconds and is not held back.
    FullAdCloseTime = Now() - SECOND_AFTER_AD;
}

// The constructor runs inside the first call, so the settings store must be usable by then.
NativeAdNetwork* NativeAdNetwork::getInstance() {
    // Lives until the process ends, like every other process-wide value of the game.
    static NativeAdNetwork* instance = new NativeAdNetwork();
    return instance;
}

void NativeAdNetwork::SetSceneScaler(SceneScaler scaler) {
    ScalerSlot() = std::move(scaler);
}
// Install it before the first getInstance: a close time already taken stays in the old clock's
// seconds and would be compared with the new clock's.
void NativeAdNetwork::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

// ---- preload ----

void NativeAdNetwork::AllLoadAd() {
    // The result is dropped on purpose here and in similar calls; it only makes sure that the
    // instance exists. Just the interstitial is requested, the banner and rewarded video having
    // their own calls below.
    getInstance();
    host::Host().Call(host::method::initInterstitial);
}

void NativeAdNetwork::AndroidBannerAdLoad() {
    getInstance();
    host::Host().Call(host::method::initBanner);
}

void NativeAdNetwork::AndroidRewardAdLoad() {
    getInstance();
    host::Host().Call(host::method::initReward);
}

// ---- banner ----

bool NativeAdNetwork::IsAdmobBannerAdsVisible() {
    getInstance();
    return host::Host().Call(host::method::Is_Banner_Visible);
}

void NativeAdNetwork::AllShowBannerAd() {
    getInstance()->BannerAdsShow();
}

// The connection is tested before the load so that none is requested offline. BannerAdsShow tests
// it again because AllShowBannerAd is also called directly.
void NativeAdNetwork::BannerRefresh() {
    if (IsAdmobBannerAdsVisible()) return;
    if (!host::InternetConnected()) return;
    AndroidBannerAdLoad();
    AllShowBannerAd();
}

void NativeAdNetwork::BannerAdsShow() {
    if (!host::InternetConnected()) return;
    engine::Log("Hello_Internet");
    // Starts again from the first network. Offline, the return above leaves the index where the
    // last walk ended.
    BannerAdIndex = 0;
    BannerAdGetSequence();
}

// Takes one step of the banner walk. With {"ADMOB"} the first call raises the index to 1 and asks
// Admob; a second call finds 1 >= 1 and returns, leaving no further network to ask.
void NativeAdNetwork::BannerAdGetSequence() {
    if (BannerAdIndex >= BannerAd.size()) return;
    BannerAdIndex += 1;
    for (size_t i = 0; i < BannerAd.size(); ++i) {
        engine::Log("N@=============BannerAd===%d====%s", static_cast<int>(i), BannerAd[i].c_str());
    }
    engine::Log("N@=============BennerAdNumber====%ld", static_cast<long>(BannerAdIndex));
    const std::string& network = BannerAd[BannerAdIndex - 1];
    if (network == "ADMOB") {
        engine::Log("N@Admob");
        DisplayAdmobBennerAd();
    } else if (network == "UNITY") {
        engine::Log("N@Unity");
        DisplayUnityBennerAd();
    } else {
        engine::Log("No Benner Ad Display This Time");
    }
}

// The host's failure report is what moves the banner walk to the next network; the index is kept,
// not reset.
void NativeAdNetwork::bannerAdNotShow() {
    getInstance()->BannerAdGetSequence();
}

void NativeAdNetwork::AllHideBannerAd() {
    HideBannerAdmob();
    HideBannerUnity();
}

// A refusal is only logged, unlike an interstitial's, which steps on at once; the banner walk
// waits for bannerAdNotShow.
void NativeAdNetwork::DisplayAdmobBennerAd() {
    getInstance();
    if (host::Host().Call(host::method::ShowBannerAdShow)) {
        engine::Log("Admob Banner Ad Start");
    } else {
        engine::Log("Admob Banner Ad Not Start");
    }
}

void NativeAdNetwork::DisplayUnityBennerAd() {
    getInstance();
    engine::Log("DisplayUnityBennerAd Show");
    host::Host().Call(host::method::showUnityBannerAd);
}

void NativeAdNetwork::HideBannerAdmob() {
    getInstance();
    engine::Log("HideBannerAdmob Show");
    host::Host().Call(host::method::HideBannerAdShow);
    LogViewScale();
}

void NativeAdNetwork::HideBannerUnity() {
    getInstance();
    engine::Log("HideBannerUnity Show");
    host::Host().Call(host::method::hideUnityBannerAd);
    LogViewScale();
}

void NativeAdNetwork::DisplayAppLovinBennerAd() {
    getInstance();
    engine::Log("AppLovinBanner Show");
    host::Host().Call(host::method::displayAppLovinBennerAd);
}

void NativeAdNetwork::HideBannerAppLovin() {
    getInstance();
    engine::Log("AppLovinBannerAd Hide");
    host::Host().Call(host::method::hideBannerAppLovin);
}

void NativeAdNetwork::openadCloseAnroid() {
    getInstance();
    engine::Log("openadCloseAnroid==");
    AllShowBannerAd();
}

// ---- interstitial ----

void NativeAdNetwork::FullAdShow() {
    NativeAdNetwork* self = getInstance();
    // Logged before FullAdDisplayTime changes, so this figure belongs to the previous request or
    // close. The line with the same wording further down gives the current one.
    engine::Log("Full Ad Time Diffrent : %ld",
                static_cast<long>(self->FullAdDisplayTime - self->FullAdCloseTime));
    engine::Log("SECOND_AFTER_AD : %d", self->SECOND_AFTER_AD);
    const std::int64_t now = Now();
    // Set even when the request is then held back; the gap test below relies on the close time
    // alone.
    self->FullAdDisplayTime = now;
    engine::Log("FullAdDisplayTime____ : %ld", static_cast<long>(self->FullAdDisplayTime));
    engine::Log("Full Ad Time Diffrent : %ld",
                static_cast<long>(self->FullAdDisplayTime - self->FullAdCloseTime));
    // Two interstitials too close together drive players away: keep a gap after the last close.
    const std::int64_t sinceClose = now - self->FullAdCloseTime;
    // With a gap of 5 and a close at 100, a request at 104 is held back and one at 105 goes
    // through.
    if (sinceClose < self->SECOND_AFTER_AD) {
        engine::Log("host: interstitial held back, %ld s after the last one closed (%d s needed)",
                    static_cast<long>(sinceClose), self->SECOND_AFTER_AD);
        return;
    }
    self->FullAdIndex = 0;
    self->FullAdGetSequence();
}

// Takes one step of the interstitial walk. Running off the end is silent, because no caller waits
// for an interstitial's outcome.
void NativeAdNetwork::FullAdGetSequence() {
    if (FullAdIndex >= FullAd.size()) return;
    // Must come before the request: DisplayAdmobFullAd steps again from inside it when refused,
    // and with the old index it would ask the same network without end.
    FullAdIndex += 1;
    const std::string& network = FullAd[FullAdIndex - 1];
    if (network == "ADMOB") {
        DisplayAdmobFullAd();
    } else if (network == "UNITY") {
        DisplayUnityFullAd();
    }
}

void NativeAdNetwork::DisplayAdmobFullAd() {
    NativeAdNetwork* self = getInstance();
    // With the default list a refusal here raises the index from 1 to 2 and asks Unity within the
    // same call.
    if (!host::Host().Call(host::method::showInterstitial)) self->FullAdGetSequence();
}

void NativeAdNetwork::DisplayUnityFullAd() {
    getInstance();
    engine::Log("Display Unity FullAd");
    host::Host().Call(host::method::ShowFullUnityAds);
}

void NativeAdNetwork::DisplayAppLovinFullAd() {
    NativeAdNetwork* self = getInstance();
    if (host::Host().Call(host::method::displayAppLovinFullAd)) {
        engine::Log("AppLovin FullAd Start");
    } else {
        engine::Log("AppLovin FullAd Not Start ");
        self->FullAdGetSequence();
    }
}

// The gap counts from the close, not from the request, so a long advertisement does not use it up:
// requested at 100 and closed at 130, with a gap of 5 the next may come at 135.
void NativeAdNetwork::fulladClose() {
    NativeAdNetwork* self = getInstance();
    const std::int64_t now = Now();
    self->FullAdDisplayTime = now;
    self->FullAdCloseTime = now;
}

// ---- rewarded ----

void NativeAdNetwork::RewardAdShow() {
    NativeAdNetwork* self = getInstance();
    // Cleared before the walk, since the walk can set 2 before it returns when every network
    // refuses. Clearing afterwards would wipe that answer and leave the poller pending.
    self->RewardAdResult = 0;
    self->RewardAdIndex = 0;
    self->RewardAdGetSequence();
}

void NativeAdNetwork::RewardAdGetSequence() {
    // The end of the list is an outcome here, because a screen polls for one. If Admob is the only
    // entry and refuses, the second step finds 1 >= 1 and the result becomes 2.
    if (RewardAdIndex >= RewardAd.size()) {
        rewardAdNotComplate();
        return;
    }
    RewardAdIndex += 1;
    const std::string& network = RewardAd[RewardAdIndex - 1];
    if (network == "ADMOB") {
        DisplayAdmobRewardAd();
    } else if (network == "UNITY") {
        DisplayUnityRewardAd();
    } else {
        // Stopping here would leave the waiting popup pending for good; a damaged entry counts as
        // a network that could not deliver.
        engine::Log("host: rewarded network entry %ld is \"%s\", not a network; trying the next",
                    static_cast<long>(RewardAdIndex - 1), network.c_str());
        // The recursion ends because the index was raised first: each entry is visited at most
        // once in a walk.
        RewardAdGetSequence();
    }
}

void NativeAdNetwork::DisplayAdmobRewardAd() {
    NativeAdNetwork* self = getInstance();
    if (host::Host().Call(host::method::showRewardAd)) {
        engine::Log("Admob Reward Ad Start");
    } else {
        engine::Log("Admob Reward Ad Not Start");
        self->RewardAdGetSequence();
    }
}

void NativeAdNetwork::DisplayUnityRewardAd() {
    getInstance();
    // The answer is not read; the result stays 0 until the host reports through
    // rewardAdWatchComplate or rewardAdFailed.
    host::Host().Call(host::method::ShowrewardUnityAds);
}

void NativeAdNetwork::DisplayAppLovinRewardAd() {
    NativeAdNetwork* self = getInstance();
    if (host::Host().Call(host::method::displayAppLovinRewardAd)) {
        engine::Log("Applovin Reward Ad Start");
    } else {
        engine::Log("Applovin Reward Ad Not Start");
        self->RewardAdGetSequence();
    }
}

void NativeAdNetwork::rewardAdWatchComplate() {
    NativeAdNetwork* self = getInstance();
    engine::Log("rewardAdWatchComplate");
    self->RewardAdResult = 1;
}

void NativeAdNetwork::rewardAdFailed(int code) {
    getInstance();
    engine::Log("Reward Not Completed");
    // The 2 is the host's code, not a RewardAdResult value. Other codes are logged and leave the
    // result as it was.
    if (code == 2) rewardAdNotComplate();
}

void NativeAdNetwork::rewardAdNotComplate() {
    NativeAdNetwork* self = getInstance();
    engine::Log("RewardAdNotComplate");
    self->RewardAdResult = 2;
}

// ---- app-open advertisement ----

void NativeAdNetwork::App_Open_Ads_Call() {
    getInstance();
    engine::Log("Load_Firebase_Ads ");
    host::Host().Call(host::method::showAdIfAvailable);
}

// ---- view scale ----

void NativeAdNetwork::bannerAdScaleGet(int kind) {
    getInstance();
    if (kind == 1 || kind == 2) LogViewScale();
}

void NativeAdNetwork::bannerAdScaleFaild() {
    NativeAdNetwork* self = getInstance();
    auto& settings = engine::Settings();
    // Repeated failures stop here, with no settings write and no second scale action.
    if (settings.GetFloat("AdScale") == 1.0f) return;
    // Stored before resetViewScale, which reads AdScale back. From a stored 0.9 the scene is thus
    // scaled to 1.0, not to 0.9 again.
    settings.SetFloat("AdScale", 1.0f);
    settings.Flush();
    self->resetViewScale();
}

// Width goes to full scale and height to the stored AdScale. An installed scaler replaces the
// engine's action; with neither a scaler nor a running scene nothing happens.
void NativeAdNetwork::resetViewScale() {
    const float stored = engine::Settings().GetFloat("AdScale");
    if (const auto& scaler = ScalerSlot()) {
        scaler(1.0f, stored, 0.05f);
    } else if (engine::Scene* scene = engine::Director::Get().RunningScene()) {
        scene->RunAction(engine::ScaleTo(0.05f, 1.0f, stored));
    }
}

void NativeAdNetwork::SetViewScale() {
    getInstance();
    LogViewScale();
}

// ---- native services ----

void NativeAdNetwork::Rate_Us_Native() {
    getInstance();
    engine::Log("startReviewFlow ");
    host::Host().Call(host::method::startReviewFlow);
}

void NativeAdNetwork::addAnalyticsData1(const std::string& name) {
    getInstance();
    host::SendAnalyticsEvent(name);
}

bool NativeAdNetwork::Is_Network_Connected() {
    getInstance();
    return host::InternetConnected();
}

void NativeAdNetwork::Dummy_Activity_Call() {
    getInstance();
    host::Host().Call(host::method::Dummy_Activity_Call);
}
