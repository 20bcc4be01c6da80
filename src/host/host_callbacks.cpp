/*
 * Turns each report from the host into a closure and posts it to the main-thread queue, where it
 * reaches NativeAdNetwork, the review handling or the game's own request functions. The closures
 * capture their arguments by value, because the reporting call has returned by the time they run.
 * The ad entries share the NativeAdNetwork instance, which is touched only inside the closures and
 * so needs no lock here.
 */
#include "src/host/host_callbacks.h"

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "src/host/native_ad_network.h"
#include "src/host/native_services.h"
#include "src/host/platform.h"

namespace host::callbacks {
namespace {

// Queues even when the caller is already on the main thread, so a report made in the middle of a
// host call is not handled inside that call.
void OnMain(std::function<void()> work) {
    engine::MainQueue().Post(std::move(work));
}

// The host names its networks 1 and 2; anything else is not a network and keeps what we had.
void StoreNetwork(int& slot, int network) {
    // With the slot at 2, a report of 1 makes it 1; a later 0 or 3 leaves it at 1.
    if (network == 1 || network == 2) slot = network;
}

}  // namespace

void bannerAdNotShow() {
    OnMain([] { NativeAdNetwork::bannerAdNotShow(); });
}

void fulladClose() {
    OnMain([] {
        NativeAdNetwork::fulladClose();
        // Set after the close is handled and in the same closure, so no other queued work runs
        // between the two. The two reward endings keep the same order.
        NativeAdNetwork::getInstance()->isAppOpenAdsTrue = true;
    });
}

void rewardAdShowDone() {
    OnMain([] {
        NativeAdNetwork::rewardAdWatchComplate();
        NativeAdNetwork::getInstance()->isAppOpenAdsTrue = true;
    });
}

// The desktop host passes code 2 both for a video closed early and for a Unity video it could not
// show.
void rewardAdShowFailed(int code) {
    OnMain([code] {
        NativeAdNetwork::rewardAdFailed(code);
        NativeAdNetwork::getInstance()->isAppOpenAdsTrue = true;
    });
}

void openadCloseAnroid() {
    OnMain([] { NativeAdNetwork::openadCloseAnroid(); });
}

void bannerAdScaleGet(int kind) {
    OnMain([kind] { NativeAdNetwork::bannerAdScaleGet(kind); });
}

void bannerAdScaleFaild() {
    OnMain([] { NativeAdNetwork::bannerAdScaleFaild(); });
}

void ISWhichAdsBannerLoaded(int network) {
    OnMain([network] {
        NativeAdNetwork* ads = NativeAdNetwork::getInstance();
        StoreNetwork(ads->Check_Which_Ads_Banner_Globle, network);
        // Logs the slot, not the argument: an ignored number shows the value kept from before.
        engine::Log("Check_Which_Ads_Banner_Globle=======%d", ads->Check_Which_Ads_Banner_Globle);
    });
}

void ISWhichAdsInterstitialLoaded(int network) {
    OnMain([network] {
        NativeAdNetwork* ads = NativeAdNetwork::getInstance();
        StoreNetwork(ads->Check_Which_Ads_Interstitial_Globle, network);
        engine::Log("Check_Which_Ads_Interstitial_Globle=======%d", ads->Check_Which_Ads_Interstitial_Globle);
    });
}

void ISRewardAdsAvalable(bool available) {
    OnMain([available] {
        NativeAdNetwork* ads = NativeAdNetwork::getInstance();
        ads->Rewards_Ads_Valable = available;
        engine::Log("Rewards_Ads_Valable=======%d", ads->Rewards_Ads_Valable ? 1 : 0);
    });
}

std::string applovinIdSet() {
    OnMain([] {
        NativeAdNetwork::getInstance();
        engine::Log("N@=======");
    });
    return {};
}

void IsReviewDone(bool done) {
    OnMain([done] { StoreReviewDone(done); });
}

// The game says what these mean for it (PlatformServices::SetRequests); read on the main thread,
// so a game that sets them late still gets the requests that were waiting.
void shareComplate() {
    OnMain([] {
        // Calling an empty std::function throws, so an event that finds none set when its turn
        // comes is dropped.
        if (const auto& done = Platform().CurrentRequests().shareDone) done();
    });
}

void soundOn() {
    OnMain([] {
        if (const auto& on = Platform().CurrentRequests().soundOn) on();
    });
}

void soundOff() {
    OnMain([] {
        if (const auto& off = Platform().CurrentRequests().soundOff) off();
    });
}

}  // namespace host::callbacks
