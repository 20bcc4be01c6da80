#pragma once
// --autoplay: the greedy bot plays the game through the real touch dispatch, as a player would.
// It presses play on the home screen, waits for a ready board and taps the cell the bot picks at
// that cell's place on the screen.

namespace play {

// Starts watching the screens (once per process). Each decision waits `thinkSeconds` of game time
// after the board becomes ready, so a watcher can follow the moves.
void StartAutoplay(float thinkSeconds = 0.3f);
// With helpers the bot also plays as a player who spends: once a level it uses the hammer (when
// it is unlocked and paid for) with two moves left, and when the moves run out it takes the three
// more moves the rewarded video gives, once a level. Without them it never spends.
void SetAutoplayHelpers(bool on);
void StopAutoplay();
// Taps the autoplay has made on a board so far (tests, logs).
int AutoplayTaps();

}  // namespace play
