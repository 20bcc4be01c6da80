#pragma once
// The main loop. With a window: real time (times `speed`) at the director's frame interval,
// pumping window events into touches (left mouse button), the back key (Escape, the mouse's back
// button) and background/foreground notifications. Headless: fixed steps of the frame interval as
// fast as the machine goes, drawing only the frames that are saved.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameReport;
class Renderer;

struct Screenshot {
    double atSeconds = 0;  // game time
    std::string path;
};

struct LoopOptions {
    double speed = 1.0;  // game seconds per real second (window only)
    // Window only: each frame moves the game on by exactly one frame interval, and the next frame
    // starts at once, so the frames match a headless run's at the same game time.
    bool fixedSteps = false;
    double quitAtSeconds = -1;  // game time to stop at; < 0 runs until RequestQuit or the window closes
    std::vector<Screenshot> screenshots;
    // When given, every frame's update, draw and present are timed into it; headless, every
    // frame is then drawn (not only the saved ones), so that the draw is measured too.
    FrameReport* report = nullptr;
    // A browser page's loop: Run does not come back (the browser gives the frames, and the stack
    // below Run is given up), and this is called once the frames end. Everything the frames use,
    // `report` included, must live on the heap there.
    std::function<void()> finished;
};

// Runs frames until the quit time, a RequestQuit() or the window's close. Returns the frames run.
unsigned long long Run(Renderer& renderer, const LoopOptions& options);
void RequestQuit();
// Asked when the window is closed: false keeps the game running (a screen with unsaved work asks
// the player first, then calls RequestQuit). Empty: the window's close always ends the run.
void SetCloseHandler(std::function<bool()> handler);

}  // namespace engine
