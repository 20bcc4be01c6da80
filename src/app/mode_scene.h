#pragma once
// The home screen: title, the saved level, the big play button, and the rate, more-games, music
// and sound buttons. Its play button starts the play screen for the saved level.

#include <memory>

#include "engine/engine.h"

class ModeScene : public engine::Layer {
  public:
    // A new scene holding a new home screen; the caller installs it with its fade.
    static std::unique_ptr<engine::Scene> CreateScene();
    // The home screen of the running scene, if it is one.
    static ModeScene* Running();

    // How the play button starts the play screen (through a fade of the given seconds); the play
    // screen installs itself here.
    using PlayStarter = void (*)(float fadeSeconds);
    static void SetPlayStarter(PlayStarter starter);
    // What --autoplay starts when the first home screen opens; the play screen installs it too.
    using AutoplayStarter = void (*)();
    static void SetAutoplayStarter(AutoplayStarter starter);

    ModeScene();
    void Build();

    void set_touch_off(float seconds);
    void set_touch_on();
    bool TouchEnabled() const;
    bool BackKeyEnabled() const;
    // The touch handler (first touch of a touch-began event), in world coordinates.
    void OnTouchBegan(engine::Vec2 worldPoint);

    engine::Sprite* Background = nullptr;
    engine::Sprite* Title = nullptr;
    engine::Sprite* PlayButton = nullptr;
    engine::Sprite* LevelBox = nullptr;
    engine::Label* LevelLabel = nullptr;
    engine::Label* NotSavingLabel = nullptr;  // null unless the store cannot save
    engine::Sprite* RateButton = nullptr;
    engine::Sprite* MoreGamesButton = nullptr;
    engine::Sprite* MusicButton = nullptr;
    engine::Sprite* SoundButton = nullptr;
    engine::Sprite* BottomStrip = nullptr;

  private:
    engine::EventListener* touchListener_ = nullptr;
    engine::EventListener* backListener_ = nullptr;
};
