/*
 * Plays effects, vibrates, and keeps the player's switches, the audio volumes and the saved
 * settings in step. Setting a switch updates the value in memory, applies its volume if it has
 * one, and saves it. Going to the background changes volumes alone, so the switches still tell
 * what to restore.
 */
#include "src/app/game_helper.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"

void GameHelper::Tap_sound() {
    PlayEffect("button_common.mp3", 1.0f);
}

// Stops whatever else is running on the node, so quick repeated taps do not pile up. The pulse
// takes 0.2 seconds and ends at scale 1, whatever scale the node had before.
void GameHelper::Scale_in_out_once(engine::Node* node) {
    if (!node) return;
    node->StopAllActions();
    node->RunAction(engine::Sequence(engine::ScaleTo(0.1f, 0.9f), engine::ScaleTo(0.1f, 1.0f)));
}

void GameHelper::PlayEffect(const std::string& file, float gain) {
    engine::Audio().PlayEffect(file, false, 1.0f, 0.0f, gain);
}

void GameHelper::Vibrate() {
    if (Switches().VIBRATE) engine::Vibrate(kVibrateSeconds);
}

// Applies the switches as they stand in memory and saves nothing.
void GameHelper::ApplySwitchVolumes() {
    engine::Audio().SetMusicVolume(Switches().MUSIC ? kMusicOnVolume : kQuietVolume);
    engine::Audio().SetEffectsVolume(Switches().SOUND ? kEffectsOnVolume : kQuietVolume);
}

namespace {
// Flushed at every change, so a choice does not wait for a later save.
void Save(const char* key, bool on) {
    engine::Settings().SetBool(key, on);
    engine::Settings().Flush();
}
}  // namespace

void GameHelper::SetMusicSwitch(bool on) {
    Switches().MUSIC = on;
    engine::Audio().SetMusicVolume(on ? kMusicOnVolume : kQuietVolume);
    Save(keys::isMUSIC, on);
}

void GameHelper::SetSoundSwitch(bool on) {
    Switches().SOUND = on;
    engine::Audio().SetEffectsVolume(on ? kEffectsOnVolume : kQuietVolume);
    Save(keys::isSOUND, on);
}

void GameHelper::SetVibrateSwitch(bool on) {
    Switches().VIBRATE = on;
    Save(keys::isVIBRATE, on);
}

void GameHelper::QuietForBackground() {
    engine::Audio().SetMusicVolume(kQuietVolume);
    engine::Audio().SetEffectsVolume(kQuietVolume);
}

void GameHelper::RestoreFromBackground() {
    // A switch that is off leaves its volume where the background put it.
    if (Switches().MUSIC) engine::Audio().SetMusicVolume(kMusicOnVolume);
    if (Switches().SOUND) engine::Audio().SetEffectsVolume(kEffectsOnVolume);
}
