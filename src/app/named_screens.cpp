/*
 * Keeps the list of screens that can be opened by name and the game time at which the opened one
 * was set up. An opener clears that time, directly or through PrepareForNamedScreen, then runs its
 * scene and calls NamedScreenStateSet. The order matters: a time left from an earlier screen would
 * make the new one look ready too soon.
 */
#include "src/app/named_screens.h"

#include <cstdio>

#include "engine/director.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "src/app/game_options.h"
#include "src/app/mode_scene.h"
#include "src/app/settings_keys.h"
#include "src/app/splash_screen.h"
#include "src/host/platform.h"

namespace {

std::vector<NamedScreen>& Screens() {
    static std::vector<NamedScreen> screens;
    return screens;
}

double g_stateSetAt = -1;

}  // namespace

void InstallNamedAppScreens() {
    AddNamedScreen({"splash", "the splash screen", 2.0,
                    [] {
                        // This opener does not call PrepareForNamedScreen, so it clears the time
                        // itself and leaves seeds and tutorial flags alone.
                        g_stateSetAt = -1;
                        engine::Director::Get().RunScene(SplashScreen::createScene());
                        NamedScreenStateSet();
                    },
                    2.0});
    AddNamedScreen({"home", "the home screen, its bottom row arrived", 2.0,
                    [] {
                        PrepareForNamedScreen();
                        engine::Director::Get().RunScene(MakeHomeScene());
                        NamedScreenStateSet();
                    },
                    2.0});
}

bool AddNamedScreen(NamedScreen screen) {
    for (NamedScreen& s : Screens()) {
        if (s.name == screen.name) {
            // Replaced in place, so the screen keeps its position in the list.
            s = std::move(screen);
            return false;
        }
    }
    Screens().push_back(std::move(screen));
    return true;
}

const std::vector<NamedScreen>& NamedScreens() {
    return Screens();
}

// The result points into the list; adding a screen can move the entries, so do not keep it across
// AddNamedScreen.
const NamedScreen* FindNamedScreen(const std::string& name) {
    for (const NamedScreen& s : NamedScreens())
        if (s.name == name) return &s;
    return nullptr;
}

std::string NamedScreenList() {
    std::string text;
    for (const NamedScreen& s : NamedScreens()) {
        char ready[32];
        std::snprintf(ready, sizeof ready, "%.2f", s.readySeconds);
        std::string left = s.name;
        // Pads short names to 26 characters so the columns line up; longer ones are kept whole.
        // "home" gets 22 spaces, then two more before "2.00".
        if (left.size() < 26) left.resize(26, ' ');
        text += left + "  " + ready + "  " + s.what + "\n";
    }
    return text;
}

void PrepareForNamedScreen() {
    // The same boards every time (the settle times of the list are those of these boards).
    g_stateSetAt = -1;
    engine::SeedRandom(linkloop::CurrentOptions().seed.value_or(1));
    engine::SeedCosmetic(linkloop::CurrentOptions().seed.value_or(1));
    SplashScreen::Load_Spine_Data();
    for (const char* flag : keys::kTutorialFlags) engine::Settings().SetBool(flag, true);
    // One flush covers all the flags set above.
    engine::Settings().Flush();
    host::Platform().ForgetRewardedOutcome();
    host::Platform().ShowBanner();
}

void NamedScreenStateSet() {
    g_stateSetAt = engine::Director::Get().Time();
}

double NamedScreenStateSetAt() {
    return g_stateSetAt;
}
