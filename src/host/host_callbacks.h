#pragma once
// What the host tells the game, from whatever thread the host calls on. Each entry only hands its
// work to the main-thread queue; the work itself runs at the next frame, where the game state, the
// settings store, the audio and the scene may be touched. The JNI callbacks and the desktop host
// both come through here.

#include <string>

namespace host::callbacks {

// Advertisements.
void bannerAdNotShow();
void fulladClose();
void rewardAdShowDone();
void rewardAdShowFailed(int code);
void openadCloseAnroid();
void bannerAdScaleGet(int kind);
void bannerAdScaleFaild();
void ISWhichAdsBannerLoaded(int network);
void ISWhichAdsInterstitialLoaded(int network);
void ISRewardAdsAvalable(bool available);
// Answers at once (with an empty string); its log line follows on the main thread.
std::string applovinIdSet();

// Native services.
void IsReviewDone(bool done);
void shareComplate();
void soundOn();
void soundOff();

}  // namespace host::callbacks
