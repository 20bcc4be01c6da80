#pragma once
// The frame report's labels for the game's screens: "splash", "home", "play", and the popup open
// on the play screen ("play + level complete", "play + tutorial").

namespace play {

void InstallFrameLabels();

}  // namespace play
