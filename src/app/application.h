#pragma once
// The application object: the drawing surface, the layout frame and its globals, the ad preload,
// the first scene, and the audio's behaviour when the game goes to the background and back.
//
// The screens above this shell (the play screen with its popups, the tutorial) are connected by
// whoever starts the game, through `connectScreens`, once, before the first scene: the shell
// itself cannot name them.

#include <functional>
#include <utility>

class Application {
  public:
    explicit Application(std::function<void()> connectScreens = {})
        : connectScreens_(std::move(connectScreens)) {}
    // Shuts the audio down.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Before the window exists: 8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling.
    static void RequestSurfaceAttributes();
    // Once the director has its renderer: screen adaptation, the host's requests, the screens'
    // connections, preload, the splash screen.
    void FinishLaunching();
    void EnterBackground();
    void EnterForeground();
    // The window changed shape (a browser window resized or turned): the adaptation again for the
    // new size, for every screen built from now on; the home screen is built again at once. A
    // screen with state (splash, play) keeps its layout, shown whole, until it is replaced.
    static void AdaptToWindow();

  private:
    std::function<void()> connectScreens_;
};

// The advertisement preload of launch, in its order.
void PreloadAds();
