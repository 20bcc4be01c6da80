#pragma once
// The host on the desktop: answers the game's host calls in process. "ADMOB" and "UNITY" are
// simulated networks that fill or not as configured; what the player sees of an advertisement or
// the review question is drawn by an AdPresenter over the game.

#include <functional>
#include <memory>
#include <string>

#include "src/host/host_activity.h"

namespace host {

enum class AdFill {
    All,        // both networks fill (--ads fill)
    None,       // neither fills (--ads nofill)
    UnityOnly,  // AdMob has nothing, Unity fills (--ads admob-nofill)
};

// Parses the --ads value: "fill", "nofill" or "admob-nofill"; false for anything else.
bool ParseAdFill(const std::string& text, AdFill& fill);

// What an advertisement or dialog looks like to the player. Each call ends by calling its
// completion exactly once, on the main thread.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // A rewarded video: completion(true) when watched to the end, completion(false) when closed early.
    virtual void ShowRewarded(const char* network, std::function<void(bool watched)> completion) = 0;
    // An interstitial, closed by the player.
    virtual void ShowInterstitial(const char* network, std::function<void()> closed) = 0;
    virtual void ShowBanner(const char* network) = 0;
    virtual void HideBanner() = 0;
    // The store's review question: completion(true) when the player reviewed.
    virtual void AskReview(std::function<void(bool reviewed)> completion) = 0;
    // What of this is over the game now (HostActivity::OverlayOnTop).
    virtual HostOverlay OverlayOnTop(engine::Vec2& /*tap*/) { return HostOverlay::None; }
};

struct DesktopHostOptions {
    AdFill fill = AdFill::All;
    // A computer without a network: no advertisement fills and "internetConnected" answers false.
    bool offline = false;
    // Where analytics.jsonl is written.
    std::string dataDir;
    // Leaves the game; the default ends the frame loop.
    std::function<void()> exitGame;
    // Puts text on the clipboard; the default uses the window system's clipboard.
    std::function<void(const std::string&)> copyToClipboard;
    // Takes each analytics event; the default appends it to analytics.jsonl in dataDir.
    std::function<void(const std::string&)> analytics;
};

class DesktopHost final : public HostActivity {
  public:
    DesktopHost(DesktopHostOptions options, std::unique_ptr<AdPresenter> presenter);

    void Call(VoidMethod method) override;
    bool Call(BoolMethod method) override;
    void Call(TextMethod method, const std::string& text) override;
    HostOverlay OverlayOnTop(engine::Vec2& tap) override;

    bool BannerVisible() const { return bannerVisible_; }

  private:
    bool Answer(HostMethod method, const std::string* text);
    bool Fills(const char* network) const;
    void ShowBanner(const char* network);
    bool ShowInterstitial(const char* network);
    bool ShowRewarded(const char* network);
    void AppendAnalytics(const std::string& event);
    void Share(const std::string& text);

    DesktopHostOptions options_;
    std::unique_ptr<AdPresenter> presenter_;
    bool bannerVisible_ = false;
    bool showingFullScreen_ = false;
};

}  // namespace host
