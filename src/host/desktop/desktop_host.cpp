/*
 * Plays the part of the phone's host on a desktop: the game calls methods by name, and three
 * tables, one for each call signature, map those names to lambdas filled in by the constructor.
 * Advertisement calls first ask Fills whether the network delivers, then go to the presenter, and
 * results return through the functions in `callbacks`. A single flag keeps interstitials and
 * rewarded videos from overlapping. Sharing and analytics end in the clipboard and a local file
 * unless the options supply their own functions.
 */
#include "src/host/desktop/desktop_host.h"

#include <SDL.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log.h"
#include "engine/run_loop.h"
#include "src/host/host_callbacks.h"

namespace host {
namespace {

constexpr const char* kAdmob = "ADMOB";
constexpr const char* kUnity = "UNITY";

void EndTheRun() {
    engine::RequestQuit();
}

void SystemClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video subsystem, so a run without video skips the call and
    // logs instead.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        engine::Log("desktop host: clipboard not available (%s)", SDL_GetError());
    }
}

}  // namespace

// An unknown word returns false and leaves `fill` as it was, so the caller's default survives.
bool ParseAdFill(const std::string& text, AdFill& fill) {
    if (text == "fill") {
        fill = AdFill::All;
    } else if (text == "nofill") {
        fill = AdFill::None;
    } else if (text == "admob-nofill") {
        fill = AdFill::UnityOnly;
    } else {
        return false;
    }
    return true;
}

DesktopHost::DesktopHost(DesktopHostOptions options, std::unique_ptr<AdPresenter> presenter)
    : options_(std::move(options)), presenter_(std::move(presenter)) {
    // With defaults filled in here, later calls need no check for an empty function. `analytics`
    // gets no default; AppendAnalytics tests it.
    if (!options_.exitGame) options_.exitGame = EndTheRun;
    if (!options_.copyToClipboard) options_.copyToClipboard = SystemClipboard;

    for (const char* preload : {"initBanner", "initInterstitial", "initReward"}) {
        // The name is captured by value and points to a string literal, so it outlives the loop.
        voidMethods_[preload] = [preload] { engine::Log("desktop host: %s, networks ready", preload); };
    }
    boolMethods_["ShowBannerAdShow"] = [this] {
        if (!Fills(kAdmob)) {
            // A real network fails to load and says so later, from its own thread.
            callbacks::bannerAdNotShow();
            return false;
        }
        ShowBanner(kAdmob);
        return true;
    };
    boolMethods_["Is_Banner_Visible"] = [this] { return bannerVisible_; };
    voidMethods_["showUnityBannerAd"] = [this] {
        if (Fills(kUnity)) {
            ShowBanner(kUnity);
        } else {
            callbacks::bannerAdNotShow();
        }
    };
    // One lambda serves both networks' names because there is a single strip. Hiding when none is
    // up does not reach the presenter.
    auto hideBanner = [this] {
        if (bannerVisible_) presenter_->HideBanner();
        bannerVisible_ = false;
    };
    voidMethods_["HideBannerAdShow"] = hideBanner;
    voidMethods_["hideUnityBannerAd"] = hideBanner;

    boolMethods_["showInterstitial"] = [this] { return ShowInterstitial(kAdmob); };
    voidMethods_["ShowFullUnityAds"] = [this] { ShowInterstitial(kUnity); };
    boolMethods_["showRewardAd"] = [this] { return ShowRewarded(kAdmob); };
    voidMethods_["ShowrewardUnityAds"] = [this] {
        // Unity answers nothing at the call; a video it cannot show is reported as a failure.
        if (!ShowRewarded(kUnity)) callbacks::rewardAdShowFailed(2);
    };
    // No third network on the desktop.
    boolMethods_["displayAppLovinFullAd"] = [] { return false; };
    boolMethods_["displayAppLovinRewardAd"] = [] { return false; };
    voidMethods_["displayAppLovinBennerAd"] = [] {};
    voidMethods_["hideBannerAppLovin"] = [] {};
    voidMethods_["showAdIfAvailable"] = [] { engine::Log("desktop host: no app-open advertisement"); };

    boolMethods_["internetConnected"] = [this] { return !options_.offline; };
    voidMethods_["internetConnectedError"] = [] { engine::Log("desktop host: no internet connection"); };
    voidMethods_["exitGame"] = [this] {
        engine::Log("desktop host: leaving the game");
        options_.exitGame();
    };
    voidMethods_["startReviewFlow"] = [this] {
        presenter_->AskReview([](bool reviewed) { callbacks::IsReviewDone(reviewed); });
    };
    voidMethods_["Dummy_Activity_Call"] = [] {};
    textMethods_["gameImageShare"] = [this](const std::string& text) { Share(text); };
    textMethods_["addAnalyticsData1"] = [this](const std::string& event) { AppendAnalytics(event); };
}

// A name missing from the table is logged and skipped, so the game can call methods the desktop
// does not offer.
void DesktopHost::CallVoid(const char* method) {
    auto found = voidMethods_.find(method);
    if (found == voidMethods_.end()) {
        engine::Log("desktop host: no method %s()V; skipped", method);
        return;
    }
    found->second();
}

bool DesktopHost::CallBool(const char* method) {
    auto found = boolMethods_.find(method);
    if (found == boolMethods_.end()) {
        engine::Log("desktop host: no method %s()Z; skipped", method);
        // The same answer as an advertisement that could not be shown.
        return false;
    }
    return found->second();
}

void DesktopHost::CallWithText(const char* method, const std::string& text) {
    auto found = textMethods_.find(method);
    if (found == textMethods_.end()) {
        engine::Log("desktop host: no method %s(Ljava/lang/String;)V; skipped", method);
        return;
    }
    found->second(text);
}

HostOverlay DesktopHost::OverlayOnTop(engine::Vec2& tap) {
    return presenter_->OverlayOnTop(tap);
}

bool DesktopHost::Fills(const char* network) const {
    // Without a network no advertisement network can deliver anything either.
    if (options_.offline) return false;
    // With UnityOnly, "ADMOB" gets false and "UNITY" true, which lets the game's fallback from one
    // network to the other be tried.
    switch (options_.fill) {
        case AdFill::All:
            return true;
        case AdFill::None:
            return false;
        case AdFill::UnityOnly:
            return std::strcmp(network, kUnity) == 0;
    }
    return false;
}

void DesktopHost::ShowBanner(const char* network) {
    bannerVisible_ = true;
    presenter_->ShowBanner(network);
}

bool DesktopHost::ShowInterstitial(const char* network) {
    if (!Fills(network) || showingFullScreen_) return false;
    // Set before the presenter is called, since without a scene it answers inside the call, and
    // setting the flag afterwards would leave it stuck.
    showingFullScreen_ = true;
    presenter_->ShowInterstitial(network, [this] {
        // Cleared before the game is told, so the game may start another advertisement from within
        // the callback.
        showingFullScreen_ = false;
        callbacks::fulladClose();
    });
    return true;
}

bool DesktopHost::ShowRewarded(const char* network) {
    // True means only that the video was started; whether it was watched comes later through a
    // callback. False means no callback follows from here.
    if (!Fills(network) || showingFullScreen_) return false;
    showingFullScreen_ = true;
    presenter_->ShowRewarded(network, [this](bool watched) {
        showingFullScreen_ = false;
        if (watched) {
            callbacks::rewardAdShowDone();
        } else {
            // Closing early is reported with the same code as a Unity video that could not be
            // shown.
            callbacks::rewardAdShowFailed(2);
        }
    });
    return true;
}

void DesktopHost::Share(const std::string& text) {
    options_.copyToClipboard(text);
    engine::Log("desktop host: shared \"%s\" (on the clipboard)", text.c_str());
}

void DesktopHost::AppendAnalytics(const std::string& event) {
    // A supplied function takes the event instead of the file, which is then not touched.
    if (options_.analytics) {
        options_.analytics(event);
        return;
    }
    namespace fs = std::filesystem;
    // No data folder (a replay being watched, or no HOME): nothing to append to, and never the
    // working folder.
    if (options_.dataDir.empty()) return;
    const fs::path file = fs::path(options_.dataDir) / "analytics.jsonl";
    std::error_code error;
    // The error code keeps a failure from throwing; a folder that could not be made shows up when
    // the file fails to open.
    if (!options_.dataDir.empty()) fs::create_directories(options_.dataDir, error);
    // Opened for appending at each event, so earlier lines stay and each event is written out when
    // the stream closes.
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::Log("desktop host: cannot append to %s; event %s dropped", file.string().c_str(),
                    event.c_str());
        return;
    }
    // One JSON object per line, with the time in whole seconds.
    const nlohmann::json line = {{"event", event}, {"time", static_cast<long long>(std::time(nullptr))}};
    // Replace rather than throw on text that is not UTF-8: the event still gets written.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace host
