#pragma once
// The tutorial popup: an index page with a button per obstacle topic, and a topic page with the
// topic's icon, title, text and looping demonstration. It opens on the topic in `DemoNum`, or on
// the index page when that is -1. Opened on a topic, its close button closes the whole popup;
// opened on the index, the topic page's close button goes back to the index. The back key always
// closes the whole popup.
//
// While it exists `isTutorialPop` is true, and its one-at-a-time touch listener claims and
// swallows every touch, so nothing under it hears one.

#include <array>
#include <memory>

#include "engine/engine.h"

namespace tutorial {

class DemoFrame;

class TutorialPopup : public engine::Layer {
  public:
    // A built popup for the current `DemoNum` (sets `isTutorialPop`).
    static std::unique_ptr<TutorialPopup> Create();
    // The same popup in a scene of its own.
    static std::unique_ptr<engine::Scene> createScene();
    ~TutorialPopup() override;

    // Builds the demonstration of `topic` on the topic page, replacing any earlier one.
    void createTutos(int topic);
    // The close animation; the popup removes itself at its end. Runs once.
    void closeFun();

    // The touch handler, for one touch that begins (world coordinates).
    void OnTouchBegan(engine::Vec2 worldPoint);
    void OnBackKey();

    // --- for the autoplay and tests ---
    bool IndexShown() const;
    bool TopicShown() const;
    bool Closing() const { return closing_; }
    // Whether a touch would be taken now (no opening, closing or page animation running).
    bool Idle() const;
    // The close button a player would press now (of the topic page when it is shown).
    engine::Sprite* ActiveCloseButton() const;
    // The room for the topic text on the topic page, in the page's space.
    static engine::Rect TopicTextBox();

    engine::Layer* Container = nullptr;
    engine::Sprite* Background = nullptr;
    engine::Sprite* IndexPage = nullptr;
    engine::Sprite* IndexClose = nullptr;
    std::array<engine::Sprite*, 7> TopicButtons{};
    engine::Sprite* TopicPage = nullptr;
    engine::Sprite* TopicClose = nullptr;
    engine::Sprite* TopicIcon = nullptr;
    engine::Label* TitleLabel = nullptr;
    engine::Label* TextLabel = nullptr;
    DemoFrame* Demo = nullptr;

  private:
    TutorialPopup() = default;
    void Build();
    void ShowTopic(int topic, float textScale);
    void BackToIndex();
    void CloseAfter(float seconds);

    bool closing_ = false;
    bool closeQueued_ = false;
};

// Opens a popup for `DemoNum` over `screen` at z order 6 (the play screen).
TutorialPopup* OpenTutorialPopup(engine::Node& screen);
// The popup open over `screen`, if any.
TutorialPopup* FindTutorialPopup(const engine::Node& screen);
// Seed of the demonstrations' filler colours; by default a fresh one per process.
void SetDemoSeed(std::uint32_t seed);

}  // namespace tutorial
