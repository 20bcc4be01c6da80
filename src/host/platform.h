#pragma once
// The one door between the game's screens (app, play, tutorial) and the platform they run on.
// Everything the host activity offers goes through here: advertisements, the store review,
// sharing, analytics, the connectivity check, leaving the game, the host's requests to mute and
// unmute, and whatever the host draws over the game (the desktop's simulated advertisements).
//
// Behind it sit the advertisement mediation (NativeAdNetwork), the native services and the
// installed HostActivity: the JNI host on the phone, the desktop host in the `linkloop`
// executable, or none (tools and tests). A new platform implements HostActivity (and, if it draws
// over the game, its overlay query) and calls the entries of host_callbacks.h; nothing here
// changes for it. The screens include this header and no other of src/host.
//
// Every call is made on the main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "src/host/build_switches.h"  // flgAmazon, Is_Test_Analytics
#include "src/host/host_activity.h"

namespace host {

class PlatformServices {
  public:
    // ---- advertisements ----
    // The preload of launch: interstitial, banner, rewarded video, in that order.
    void PreloadAds();
    // A banner request from the first entry of the banner networks.
    void ShowBanner();
    // What the home and play screens do on entry: a banner unless one is up already.
    void RefreshBanner();
    // Every network's banner taken down (the level editor has no advertisement).
    void HideBanner();
    // An interstitial after a completed level (held back when one closed too recently).
    void ShowInterstitial();
    // A rewarded video; poll RewardedOutcome once per frame afterwards.
    void StartRewardedVideo();
    // 0 pending, 1 watched to the end, 2 not completed.
    int RewardedOutcome() const;
    // Back to pending, as on the way from the splash screen to the home screen.
    void ForgetRewardedOutcome();
    // How the running scene is eased back when a banner's space is given up.
    using SceneScaler = std::function<void(float scaleX, float scaleY, float seconds)>;
    void SetSceneScaler(SceneScaler scaler);
    // Seconds (since the epoch) that the interstitial spacing counts in.
    using Clock = std::function<std::int64_t()>;
    void SetAdClock(Clock clock);

    // ---- native services ----
    // True only when the host answers that the device is online.
    bool Online();
    // The host's own no-connection message.
    void ShowOfflineMessage();
    // The host's share sheet with this text.
    void Share(const std::string& text);
    void ExitGame();
    // The store's in-app review; the host reports the outcome into "Is_Review_Done".
    void RequestReview();
    // One analytics event, named with this build's prefix.
    void SendAnalytics(const std::string& name);
    // The alternative store's extra call on the way to the home screen.
    void StoreVariantCall();

    // ---- what the host asks of the game ----
    // Run on the main thread when the host asks to mute or unmute the game (the host's soundOff
    // and soundOn), or reports a finished share. Until the game sets them the requests do nothing.
    struct Requests {
        std::function<void()> soundOn;
        std::function<void()> soundOff;
        std::function<void()> shareDone;
    };
    void SetRequests(Requests requests);
    const Requests& CurrentRequests() const { return requests_; }

    // ---- what the host draws ----
    // Whether the host covers the game now; on Tappable, `tap` is where a player would tap
    // (world coordinates) to get past it.
    HostOverlay OverlayOnTop(engine::Vec2& tap);

  private:
    Requests requests_;
};

// The game's platform. It talks to whichever host is installed (InstallHost).
PlatformServices& Platform();

}  // namespace host
