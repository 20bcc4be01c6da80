#pragma once
// The player's music, sound and haptics switches, mirrored in the saved settings ("isMUSIC",
// "isSOUND", "isVIBRATE"). The splash screen reads them from the settings at launch; GameHelper's
// setters change them and store them.

struct SoundSwitches {
    bool MUSIC = false;
    bool SOUND = false;
    bool VIBRATE = true;
};

// The running game's switches.
SoundSwitches& Switches();
