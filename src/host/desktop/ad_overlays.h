#pragma once
// What the desktop host's advertisements look like: overlays over the running scene, drawn with
// the engine. A rewarded video counts down 5 seconds and can be closed early; an interstitial
// waits for its close button; the banner is a strip along the bottom edge of every screen; the
// review question is a small dialog with two answers.
//
// Overlays swallow every touch under them. The back key closes a video or interstitial early and
// answers the review with "not now". If the scene goes away under an overlay, its outcome is
// reported as closed early.

#include <memory>
#include <string>

#include "src/host/desktop/desktop_host.h"

namespace engine {
class Node;
}

namespace host {

class OverlayAdPresenter final : public AdPresenter {
  public:
    OverlayAdPresenter();
    ~OverlayAdPresenter() override;
    OverlayAdPresenter(const OverlayAdPresenter&) = delete;
    OverlayAdPresenter& operator=(const OverlayAdPresenter&) = delete;

    void ShowRewarded(const char* network, std::function<void(bool watched)> completion) override;
    void ShowInterstitial(const char* network, std::function<void()> closed) override;
    void ShowBanner(const char* network) override;
    void HideBanner() override;
    void AskReview(std::function<void(bool reviewed)> completion) override;
    // An interstitial over the running scene: tappable at its close button once it has arrived.
    HostOverlay OverlayOnTop(engine::Vec2& tap) override;

    // Names of the overlay nodes on the running scene, for tests and screenshots.
    static constexpr const char* kRewardedName = "DesktopRewardedAd";
    static constexpr const char* kInterstitialName = "DesktopInterstitialAd";
    static constexpr const char* kBannerName = "DesktopBannerAd";
    static constexpr const char* kReviewName = "DesktopReviewDialog";
    // Names of the buttons inside them.
    static constexpr const char* kCloseName = "Close";
    static constexpr const char* kYesName = "Yes";
    static constexpr const char* kNoName = "No";
    static constexpr const char* kCountdownName = "Countdown";
    static constexpr float kRewardedSeconds = 5.0f;

  private:
    void KeepBannerOnScene();

    // Cleared when the presenter goes, so an overlay outliving it reports nothing.
    std::shared_ptr<bool> alive_;
    bool bannerWanted_ = false;
    std::string bannerNetwork_;
};

// The desktop host with these overlays (the `linkloop` executable's host).
std::unique_ptr<HostActivity> MakeDesktopHost(DesktopHostOptions options);

}  // namespace host
