#pragma once
// Copies of pictures at a size they are drawn at (see Sprite) made on a worker thread, so that no
// frame pays for the resize: the copy arrives through the main-thread queue and is then the
// picture's copy of that size like any other, the one its sprites settled on. Without threads (a page without
// shared memory) the copy is made on the spot.

#include <memory>

namespace engine {

class Texture;

// Main thread. Asks for `texture`'s copy of `width` x `height`; once per picture and size while
// it is being made. The copy is not made if the picture has gone by the time it is ready.
void MakeCopyInBackground(const std::shared_ptr<Texture>& texture, int width, int height);
// Main thread. Stops the worker and waits for it; copies not yet finished are dropped.
void StopMakingCopies();
// Whether sprites of a headless renderer (tests, screenshots) get their copies in the background
// too. Off by default, so that headless runs draw the same pixels on the same frames every time.
void SetBackgroundCopiesWhenHeadless(bool on);
bool BackgroundCopiesWhenHeadless();
// Whether a window's sprites get their copies on the spot, as headless ones do (a run in fixed
// steps, whose frames are to match a headless run's). Off by default.
void SetCopiesOnTheSpotInAWindow(bool on);
bool CopiesOnTheSpotInAWindow();

}  // namespace engine
