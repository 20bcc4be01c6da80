#pragma once
// --autoplay: the greedy bot plays the game through the real touch dispatch, as a player would.
// It presses play on the home screen, waits for a ready board and taps the cell the bot picks at
// that cell's place on the screen.

namespace play {

// Starts watching the screens (once per process). Each decision waits `thinkSeconds` of game time
// after the board becomes ready, so a watcher can follow the moves.
void StartAutoplay(float thinkSeconds = 0.3f);
void StopAutoplay();
// Taps the autoplay has made on a board so far (tests, logs).
int AutoplayTaps();

}  // namespace play
