/*
 * Forwards the screens' requests to the advertisement mediation, the native services or the
 * installed host, with next to no logic of its own. Its only state is the set of request handlers.
 * The rewarded outcome, the scene scaler and the ad clock live with the mediation, so a change
 * made here is seen by code that uses the mediation directly.
 */
#include "src/host/platform.h"

#include <utility>

#include "src/host/native_ad_network.h"
#include "src/host/native_services.h"

namespace host {

void PlatformServices::PreloadAds() {
    NativeAdNetwork::AllLoadAd();
    NativeAdNetwork::AndroidBannerAdLoad();
    NativeAdNetwork::AndroidRewardAdLoad();
}

void PlatformServices::ShowBanner() {
    NativeAdNetwork::AllShowBannerAd();
}

void PlatformServices::RefreshBanner() {
    NativeAdNetwork::BannerRefresh();
}

void PlatformServices::HideBanner() {
    NativeAdNetwork::AllHideBannerAd();
}

void PlatformServices::ShowInterstitial() {
    NativeAdNetwork::FullAdShow();
}

void PlatformServices::StartRewardedVideo() {
    NativeAdNetwork::RewardAdShow();
}

int PlatformServices::RewardedOutcome() const {
    return NativeAdNetwork::getInstance()->RewardAdResult;
}

// Starting a video clears the result too; this is for when none follows and an old 1 or 2 would
// still be read.
void PlatformServices::ForgetRewardedOutcome() {
    NativeAdNetwork::getInstance()->RewardAdResult = 0;
}

void PlatformServices::SetSceneScaler(SceneScaler scaler) {
    NativeAdNetwork::SetSceneScaler(std::move(scaler));
}

void PlatformServices::SetAdClock(Clock clock) {
    NativeAdNetwork::SetClock(std::move(clock));
}

bool PlatformServices::Online() {
    return InternetConnected();
}

void PlatformServices::ShowOfflineMessage() {
    ReportNoConnection();
}

void PlatformServices::Share(const std::string& text) {
    Host().Call(method::gameImageShare, text);
}

void PlatformServices::ExitGame() {
    Host().Call(method::exitGame);
}

void PlatformServices::RequestReview() {
    NativeAdNetwork::Rate_Us_Native();
}

void PlatformServices::SendAnalytics(const std::string& name) {
    NativeAdNetwork::addAnalyticsData1(name);
}

void PlatformServices::StoreVariantCall() {
    NativeAdNetwork::Dummy_Activity_Call();
}

// Replaces all three handlers together: one left empty in the new set is not kept from the old.
void PlatformServices::SetRequests(Requests requests) {
    requests_ = std::move(requests);
}

HostOverlay PlatformServices::OverlayOnTop(engine::Vec2& tap) {
    return Host().OverlayOnTop(tap);
}

PlatformServices& Platform() {
    // Never destroyed: host threads may still hand work in while the process ends.
    static PlatformServices* platform = new PlatformServices();
    return *platform;
}

}  // namespace host
