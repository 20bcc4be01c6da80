#pragma once
// Press feedback shared by every button, and the rules by which the three switches act on sound.
// Effects and music are always played; a switch that is off only turns its volume down to near
// silence (never 0, never a skipped call, never a stopped track).

#include <string>

namespace engine {
class Node;
}

class GameHelper {
  public:
    static constexpr float kMusicOnVolume = 0.15f;
    static constexpr float kEffectsOnVolume = 1.0f;
    static constexpr float kQuietVolume = 0.0001f;
    static constexpr float kVibrateSeconds = 0.02f;

    // "button_common.mp3" once at pitch 1, pan 0, gain 1.
    static void Tap_sound();
    // The pulse: stops every action on the node, then scales it to 0.9 and back to 1 (0.1 s each).
    static void Scale_in_out_once(engine::Node* node);

    // Any effect of the game: once, pitch 1, pan 0, at `gain`.
    static void PlayEffect(const std::string& file, float gain = 1.0f);
    // A short buzz, only while VIBRATE is on.
    static void Vibrate();

    // Home screen entry: both volumes from the switches.
    static void ApplySwitchVolumes();
    // A switch pressed in the interface: the global, the volume and the saved key, in one step.
    static void SetMusicSwitch(bool on);
    static void SetSoundSwitch(bool on);
    static void SetVibrateSwitch(bool on);

    // The application going to the background and coming back.
    static void QuietForBackground();
    static void RestoreFromBackground();
};
