#pragma once
// The one-time "rate us" popup, opened over the play screen after the first win of level 5. It
// dims the screen, swallows every touch while it is up and closes on its close button, its rate
// button (which asks for the store's review first) or the back key.

#include <memory>

#include "engine/engine.h"

struct RateUsFlags {
    // True from the popup's creation until it has closed; the play screen ignores touches meanwhile.
    bool isRateUsPopup = false;
};

// The running game's rate-us flags.
RateUsFlags& RateUsState();

class RateUsPopup : public engine::Layer {
  public:
    static std::unique_ptr<RateUsPopup> Create();
    ~RateUsPopup() override;

    // Hides the dimmer, plays the closing sound, scales away and removes the popup. Runs once,
    // however many ways ask for it.
    void closeFun();

    // Both buttons are idle (their entry animations and press bounce lock the popup).
    bool ButtonsIdle() const;

    engine::Sprite* Dimmer = nullptr;
    engine::Layer* Content = nullptr;
    engine::Sprite* Box = nullptr;
    engine::Sprite* RateButton = nullptr;
    engine::Sprite* CloseButton = nullptr;

  private:
    RateUsPopup() = default;
    void Build();
    bool OnTouch(engine::Vec2 worldPoint);
    void Bounce(engine::Sprite* button);

    bool closing_ = false;
    bool counted_ = false;  // this popup holds isRateUsPopup up
};
