#pragma once
// Every key of the saved settings, spelled exactly as stored. A key's type is fixed: it is always
// read with the getter of the type it is written with (noted after each key).

#include <string>

namespace keys {

inline constexpr char isGameLaunchFirstTime[] = "isGameLaunchFirstTime";  // bool: defaults written
inline constexpr char Is_Review_Done[] = "Is_Review_Done";                // bool
inline constexpr char isMUSIC[] = "isMUSIC";                              // bool
inline constexpr char isSOUND[] = "isSOUND";                              // bool
inline constexpr char isVIBRATE[] = "isVIBRATE";                          // bool
inline constexpr char Demo_Play[] = "Demo_Play";                          // int
inline constexpr char TotalCoins[] = "TotalCoins";                        // int
inline constexpr char LevelNumber[] = "LevelNumber";                      // int

// Tutorial flags (bool): the tutorial of that element has been shown.
inline constexpr char Demo_First[] = "Demo_First";
inline constexpr char Box_First[] = "Box_First";
inline constexpr char Egg_First[] = "Egg_First";
inline constexpr char Balon_First[] = "Balon_First";
inline constexpr char Jug_First[] = "Jug_First";
inline constexpr char Grass_First[] = "Grass_First";
inline constexpr char Letter_First[] = "Letter_First";
// Every tutorial flag: the general tutorial's, then the obstacles' in the order a level start
// offers their lessons (tutorial_state.cpp holds its lessons to this order).
inline constexpr const char* kTutorialFlags[] = {Demo_First, Box_First,   Egg_First,   Balon_First,
                                                 Jug_First,  Grass_First, Letter_First};

inline constexpr char RATE_ONCE[] = "RATE_ONCE";              // bool
inline constexpr char FirstTimeRateUs[] = "FirstTimeRateUs";  // bool
inline constexpr char AdScale[] = "AdScale";                  // float
inline constexpr char SECOND_AFTER_AD[] = "SECOND_AFTER_AD";  // int

// The advertising network sequences.
inline constexpr char BannerAdUserDefalt[] = "BannerAdUserDefalt";
inline constexpr char FullAdUserDefalt[] = "FullAdUserDefalt";
inline constexpr char RewardAdUserDefalt[] = "RewardAdUserDefalt";

// Keys with a number in them.
// (Built by appending: g++ 12 warns falsely on "literal" + std::string at -O2.)
inline std::string Numbered(const char* head, int n, const char* tail = "") {
    std::string key = head;
    key += std::to_string(n);
    key += tail;
    return key;
}
inline std::string Level_Rand(int level) {
    return Numbered("Level_", level, "_Rand");
}  // int
inline std::string bannerAd(int n) {
    return Numbered("bannerAd_", n);
}
inline std::string FullAd(int n) {
    return Numbered("FullAd_", n);
}
inline std::string RewardAd(int n) {
    return Numbered("RewardAd_", n);
}

}  // namespace keys
