#pragma once
// The play screen's five popups: settings, level complete, add moves, level failed and free coins.
// All are built hidden (scale 0) when the screen is built, share the screen's backdrop, and are
// opened and closed by scaling. Their touches come from the screen's dispatcher in its order.

#include "engine/engine.h"
#include "src/moves/effects.h"
#include "src/moves/replay.h"

namespace play {

class PlayArea;
class PopupShell;

class PlayPopups {
  public:
    PlayPopups(PlayArea& area, PopupShell& shell);

    void Build();

    // The dispatcher's popup branches, in order; true when one of the popups owns the touch.
    // Branch 6 (a hint tool being placed) sits between settings and level complete, so the
    // dispatch is split around it.
    bool TakesTouchBeforeHints(engine::Vec2 world);
    bool TakesTouchAfterHints(engine::Vec2 world);

    // --- opening ---
    void OpenSettings();
    void OpenLevelComplete(const moves::PopupEffect& popup);
    void OpenAddMoves();
    void OpenLevelFailed();
    void OpenFreeCoins();

    // The shared open and close animations (backdrop and popup).
    void OpenAnimation(engine::Sprite* popup);
    void CloseAnimation(engine::Sprite* popup);

    // 3 more moves fly from the add-moves popup to the moves box over `curveSeconds`; the board
    // takes taps again when they land, and `coinCharge` coins are spent then (0: none).
    void ThreeMovesFlight(float curveSeconds, int coinCharge);
    // The add-moves popup scales away and the backdrop clears (the offer was taken).
    void CloseAddMoves();
    // "LevelNumber" + 1 and a new play screen; only the first call of a screen does it.
    void NextLevel();

    // Where a player would tap now to get on with the game past an open popup (world space);
    // false when no popup button waits. The autoplay uses it.
    bool AutoplayTap(engine::Vec2& world) const;
    // Where the button of `choice` is (world space), when it would take a tap now; false while it
    // is not shown, not armed or still moving. A replay being played back presses it there.
    bool ChoiceTap(moves::Choice choice, engine::Vec2& world) const;
    // The name of the popup on screen ("settings", "level complete", ...), or null when none is.
    const char* OpenPopupName() const;

    // --- settings ---
    engine::Sprite* SettingsPopup = nullptr;
    engine::Sprite* SettingsClose = nullptr;
    engine::Sprite* SoundIcon = nullptr;
    engine::Sprite* MusicIcon = nullptr;
    engine::Sprite* HapticsIcon = nullptr;
    engine::Sprite* SoundSwitch = nullptr;
    engine::Sprite* MusicSwitch = nullptr;
    engine::Sprite* HapticsSwitch = nullptr;
    engine::Sprite* RateButton = nullptr;
    engine::Sprite* HomeButton = nullptr;
    engine::Sprite* TutorialButton = nullptr;
    // --- level complete ---
    engine::Sprite* LevelCompletePopup = nullptr;
    engine::Sprite* CompleteRays = nullptr;
    engine::Label* CompleteTitle = nullptr;
    engine::Label* RewardLabel = nullptr;  // tag: the level's coin reward
    engine::Sprite* BonusVideoButton = nullptr;
    engine::Sprite* ContinueButton = nullptr;
    // --- add moves ---
    engine::Sprite* AddMovesPopup = nullptr;
    engine::Sprite* AddMovesClose = nullptr;
    engine::Sprite* AddMovesCoins = nullptr;
    engine::Sprite* AddMovesVideo = nullptr;
    // --- level failed ---
    engine::Sprite* LevelFailedPopup = nullptr;
    engine::Sprite* RestartButton = nullptr;  // children of the screen
    engine::Sprite* FailedHomeButton = nullptr;
    // --- free coins ---
    engine::Sprite* FreeCoinsPopup = nullptr;
    engine::Sprite* FreeCoinsClose = nullptr;
    engine::Sprite* WatchButton = nullptr;

    // The level's reward is being paid (continue, or the bonus video): the level moves on.
    bool LeavingLevel() const { return leaving_; }
    void ClaimLeaving() { leaving_ = true; }

  private:
    void BuildSettings();
    void BuildLevelComplete();
    void BuildAddMoves();
    void BuildLevelFailed();
    void BuildFreeCoins();
    void RewardCallback(bool interstitial);
    void RatingCallback(bool rateUsCheck);
    void Gate(float seconds, engine::Node* button);  // touch gate, pulse and tap sound

    void SettingsTouch(engine::Vec2 world);
    void ToggleHaptics();
    void ToggleSound();
    void ToggleMusic();

    PlayArea& area_;
    PopupShell& shell_;
    bool leaving_ = false;
    bool advanced_ = false;
};

// A hit on `node` at a world point: inside its box in its parent's space, and never through a
// parent shrunk to nothing (whose space cannot be mapped back).
bool HitNode(const engine::Node* node, engine::Vec2 world);
// Armed popup button (opacity 255, not 254).
bool Armed(const engine::Node* node);

}  // namespace play
