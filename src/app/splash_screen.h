#pragma once
// The first scene: splash art for 4.5 s that cannot be skipped. It writes the first-launch
// defaults, starts the music and loads the three switches, then leaves for the home screen.

#include <memory>

#include "engine/layer.h"

class SplashScreen : public engine::Layer {
  public:
    static constexpr float kSecondsShown = 4.5f;

    // A new scene holding the splash screen.
    static std::unique_ptr<engine::Scene> createScene();
    SplashScreen();
    // Its pictures are shown once a run: their memory goes with the screen.
    ~SplashScreen() override;

    // First-launch defaults, music start, the switches (also run by a screen opened directly).
    static void Load_Spine_Data();
    // Leave for the home screen.
    void gotoHome();
};

// The scene that the splash screen hands over to.
std::unique_ptr<engine::Scene> MakeHomeScene();
