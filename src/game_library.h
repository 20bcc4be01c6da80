#pragma once
// The game put together: the screens above the application shell connected to it, and the two
// starts that share one run function (src/app/game_run.h).

namespace linkloop {

// The home screen starts play screens; play screens get their popups and the tutorial. Called
// by the application object once, before the first scene.
void ConnectScreens();
// The --open entries of the play screen and the tutorial (the shell adds its own first).
void InstallNamedScreens();

}  // namespace linkloop

extern "C" {
// The phone's start: SDL2's Android glue calls it once the host has loaded the library (and
// JNI_OnLoad has installed the JNI host). It runs the game with that host in the device's full
// screen; of the options, those that are not the desktop host's apply (--seed, --data-dir,
// --speed, --assets; --headless, --quit-after and --screenshot for tests).
__attribute__((visibility("default"))) int SDL_main(int argc, char** argv);
}
