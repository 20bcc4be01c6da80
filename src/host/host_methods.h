#pragma once
// Every method the game calls on the phone host, with its shape. The host class `AppActivity`
// has one static method of each name and signature below; those names are what a phone host
// implements, so they stay exactly as spelt here, odd spellings included.
//
// Callers name a method by its constant in `host::method`, and its type says what the call
// takes and answers: a misspelt name, or a yes/no question asked of a method that answers
// nothing, does not compile. Hosts answer by switching over `HostMethod` without a default, so
// a host that forgets a method does not compile either (warnings are errors).

#include <cstddef>
#include <cstdint>

#include "src/board/enum_table.h"

namespace host {

// The three shapes a host method has, and their JNI signatures.
enum class MethodShape : std::uint8_t {
    Void,  // "()V"
    Bool,  // "()Z"
    Text,  // "(Ljava/lang/String;)V"
};

constexpr const char* JniSignature(MethodShape shape) {
    switch (shape) {
        case MethodShape::Void:
            return "()V";
        case MethodShape::Bool:
            return "()Z";
        case MethodShape::Text:
            return "(Ljava/lang/String;)V";
    }
    return "";
}

enum class HostMethod : std::uint8_t {
    // advertisement preload
    initInterstitial,
    initBanner,
    initReward,
    // banners
    Is_Banner_Visible,
    ShowBannerAdShow,
    showUnityBannerAd,
    HideBannerAdShow,
    hideUnityBannerAd,
    displayAppLovinBennerAd,
    hideBannerAppLovin,
    // interstitials
    showInterstitial,
    ShowFullUnityAds,
    displayAppLovinFullAd,
    // rewarded videos
    showRewardAd,
    ShowrewardUnityAds,
    displayAppLovinRewardAd,
    // app-open advertisement
    showAdIfAvailable,
    // native services
    startReviewFlow,
    Dummy_Activity_Call,
    internetConnected,
    internetConnectedError,
    addAnalyticsData1,
    gameImageShare,
    exitGame,
    Last = exitGame,
};

struct HostMethodRow {
    HostMethod id;
    const char* name;
    MethodShape shape;
};

inline constexpr HostMethodRow kHostMethods[] = {
    {HostMethod::initInterstitial, "initInterstitial", MethodShape::Void},
    {HostMethod::initBanner, "initBanner", MethodShape::Void},
    {HostMethod::initReward, "initReward", MethodShape::Void},
    {HostMethod::Is_Banner_Visible, "Is_Banner_Visible", MethodShape::Bool},
    {HostMethod::ShowBannerAdShow, "ShowBannerAdShow", MethodShape::Bool},
    {HostMethod::showUnityBannerAd, "showUnityBannerAd", MethodShape::Void},
    {HostMethod::HideBannerAdShow, "HideBannerAdShow", MethodShape::Void},
    {HostMethod::hideUnityBannerAd, "hideUnityBannerAd", MethodShape::Void},
    {HostMethod::displayAppLovinBennerAd, "displayAppLovinBennerAd", MethodShape::Void},
    {HostMethod::hideBannerAppLovin, "hideBannerAppLovin", MethodShape::Void},
    {HostMethod::showInterstitial, "showInterstitial", MethodShape::Bool},
    {HostMethod::ShowFullUnityAds, "ShowFullUnityAds", MethodShape::Void},
    {HostMethod::displayAppLovinFullAd, "displayAppLovinFullAd", MethodShape::Bool},
    {HostMethod::showRewardAd, "showRewardAd", MethodShape::Bool},
    {HostMethod::ShowrewardUnityAds, "ShowrewardUnityAds", MethodShape::Void},
    {HostMethod::displayAppLovinRewardAd, "displayAppLovinRewardAd", MethodShape::Bool},
    {HostMethod::showAdIfAvailable, "showAdIfAvailable", MethodShape::Void},
    {HostMethod::startReviewFlow, "startReviewFlow", MethodShape::Void},
    {HostMethod::Dummy_Activity_Call, "Dummy_Activity_Call", MethodShape::Void},
    {HostMethod::internetConnected, "internetConnected", MethodShape::Bool},
    {HostMethod::internetConnectedError, "internetConnectedError", MethodShape::Void},
    {HostMethod::addAnalyticsData1, "addAnalyticsData1", MethodShape::Text},
    {HostMethod::gameImageShare, "gameImageShare", MethodShape::Text},
    {HostMethod::exitGame, "exitGame", MethodShape::Void},
};
static_assert(board::RowsFollowEnum(kHostMethods, board::CountOf(HostMethod::Last)),
              "one row per host method, in the enum's order");

constexpr const HostMethodRow& RowOf(HostMethod method) {
    return board::RowOf(kHostMethods, method);
}

// A host method of one shape. Made only from a method of that shape: a mismatch stops the
// constant's compile-time initialisation.
template <MethodShape Shape>
class MethodOf {
  public:
    constexpr explicit MethodOf(HostMethod method) : method_(method) {
        if (RowOf(method).shape != Shape) throw "a host method constant of the wrong shape";
    }
    constexpr HostMethod Id() const { return method_; }
    constexpr const char* Name() const { return RowOf(method_).name; }
    static constexpr const char* Signature() { return JniSignature(Shape); }

  private:
    HostMethod method_;
};

using VoidMethod = MethodOf<MethodShape::Void>;
using BoolMethod = MethodOf<MethodShape::Bool>;
using TextMethod = MethodOf<MethodShape::Text>;

namespace method {
inline constexpr VoidMethod initInterstitial{HostMethod::initInterstitial};
inline constexpr VoidMethod initBanner{HostMethod::initBanner};
inline constexpr VoidMethod initReward{HostMethod::initReward};
inline constexpr BoolMethod Is_Banner_Visible{HostMethod::Is_Banner_Visible};
inline constexpr BoolMethod ShowBannerAdShow{HostMethod::ShowBannerAdShow};
inline constexpr VoidMethod showUnityBannerAd{HostMethod::showUnityBannerAd};
inline constexpr VoidMethod HideBannerAdShow{HostMethod::HideBannerAdShow};
inline constexpr VoidMethod hideUnityBannerAd{HostMethod::hideUnityBannerAd};
inline constexpr VoidMethod displayAppLovinBennerAd{HostMethod::displayAppLovinBennerAd};
inline constexpr VoidMethod hideBannerAppLovin{HostMethod::hideBannerAppLovin};
inline constexpr BoolMethod showInterstitial{HostMethod::showInterstitial};
inline constexpr VoidMethod ShowFullUnityAds{HostMethod::ShowFullUnityAds};
inline constexpr BoolMethod displayAppLovinFullAd{HostMethod::displayAppLovinFullAd};
inline constexpr BoolMethod showRewardAd{HostMethod::showRewardAd};
inline constexpr VoidMethod ShowrewardUnityAds{HostMethod::ShowrewardUnityAds};
inline constexpr BoolMethod displayAppLovinRewardAd{HostMethod::displayAppLovinRewardAd};
inline constexpr VoidMethod showAdIfAvailable{HostMethod::showAdIfAvailable};
inline constexpr VoidMethod startReviewFlow{HostMethod::startReviewFlow};
inline constexpr VoidMethod Dummy_Activity_Call{HostMethod::Dummy_Activity_Call};
inline constexpr BoolMethod internetConnected{HostMethod::internetConnected};
inline constexpr VoidMethod internetConnectedError{HostMethod::internetConnectedError};
inline constexpr TextMethod addAnalyticsData1{HostMethod::addAnalyticsData1};
inline constexpr TextMethod gameImageShare{HostMethod::gameImageShare};
inline constexpr VoidMethod exitGame{HostMethod::exitGame};
}  // namespace method

}  // namespace host
