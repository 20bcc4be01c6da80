#pragma once
// What the play and home screens take from the application shell, gathered in one place: layout
// of the visible area, sounds, press feedback, vibration and saved settings. Everything forwards
// to the shell's own helpers, so the screens read like the rest of the game and tests can swap
// nothing here by accident.

#include <string>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace play {

// A point of the 640 x 1136 frame on the visible area.
engine::Vec2 Pos(float x, float y);
// Where a full-frame container goes so the frame sits centred on the screen.
engine::Vec2 LayerOffset();
// Extra vertical spacing of the play screen's top panel on very tall screens (0 or 40).
float LongScreenDiff();
// The wide (tablet-like) screen class.
bool WideScreen();
// A full-screen picture or dimming layer, already placed, scaled to cover the whole window.
void CoverWindow(engine::Node& picture);
// The banner's backdrop strip placed, and stretched where the window is larger than it.
void PlaceBannerStrip(engine::Node& strip);
// The top of the band the banner and its strip may cover: nothing that must be seen goes below it.
float BannerBandTopY();

// One effect, played once at pitch 1 and pan 0 with `gain`.
void PlaySound(const std::string& file, float gain = 1.0f);
// Press feedback shared by all buttons.
void TapSound();
void Pulse(engine::Node* node);
// A short buzz, only while the haptics switch is on.
void Buzz();

bool SoundOn();
bool MusicOn();
void SetSoundSwitch(bool on);  // switch, volume and saved key
void SetMusicSwitch(bool on);
// Home screen entry: volumes from the switches.
void ApplyVolumesFromSwitches();

int SavedInt(const std::string& key);
bool SavedBool(const std::string& key);
void SaveInt(const std::string& key, int value);  // written and flushed

// Banner advertisement on screen entry.
void RefreshBanner();
// The store pages behind the rate and more-games buttons.
void OpenRateLink();
void OpenMoreGames();

}  // namespace play
