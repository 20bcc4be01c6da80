/*
 * Passes calls from the screens on to the shell's helpers and the host platform, keeping no state
 * of its own. Switches and saved values are read afresh at each call, so a change made elsewhere
 * shows at the next one. The only decision taken here is where the rate button leads.
 */
#include "src/play/screen_services.h"

#include "engine/engine.h"
#include "src/app/game_helper.h"
#include "src/app/native_bridge.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "src/app/store_links.h"
#include "src/host/platform.h"

namespace play {

using namespace engine;

Vec2 Pos(float x, float y) {
    return ScaledPos(x, y);
}
Vec2 LayerOffset() {
    // The leading :: is needed: without it the name would mean this function, which would call
    // itself without end.
    return ::LayerOffset();
}
float LongScreenDiff() {
    return Screen().LongdeviceScaleYDiff;
}
bool WideScreen() {
    return Screen().isPad;
}
void CoverWindow(Node& picture) {
    CoverVisibleArea(picture);
}
void PlaceBannerStrip(Node& strip) {
    FitBannerStrip(strip);
}
float BannerBandTopY() {
    return BannerBandTop();
}

void PlaySound(const std::string& file, float gain) {
    GameHelper::PlayEffect(file, gain);
}
void TapSound() {
    GameHelper::Tap_sound();
}
void Pulse(Node* node) {
    GameHelper::Scale_in_out_once(node);
}
void Buzz() {
    GameHelper::Vibrate();
}

bool SoundOn() {
    return Switches().SOUND;
}
bool MusicOn() {
    return Switches().MUSIC;
}
void SetSoundSwitch(bool on) {
    GameHelper::SetSoundSwitch(on);
}
void SetMusicSwitch(bool on) {
    GameHelper::SetMusicSwitch(on);
}
void ApplyVolumesFromSwitches() {
    GameHelper::ApplySwitchVolumes();
}

int SavedInt(const std::string& key) {
    return NativeBridge::GetUserDefaultInt(key);
}
bool SavedBool(const std::string& key) {
    return NativeBridge::GetUserDefaultBool(key);
}
void SaveInt(const std::string& key, int value) {
    NativeBridge::SetUserDefaultInt(key, value);
}

void RefreshBanner() {
    host::Platform().RefreshBanner();
}

void OpenRateLink() {
    // With the saved flag set, the button opens the store page; otherwise the host is asked for
    // its review prompt. The flag is only read here, so setting it is left to others.
    if (SavedBool(keys::Is_Review_Done))
        OpenLink(links::kGameStorePage);
    else
        host::Platform().RequestReview();
}

void OpenMoreGames() {
    OpenLink(links::kDeveloperStorePage);
}

}  // namespace play
