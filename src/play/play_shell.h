#pragma once
// The parts of the play screen that come from elsewhere: the five popups, the hint tools and their
// placing overlay, the first-appearance tutorial. The play screen calls them through this one
// interface. The game's shell is PopupShell; the build steps and touch branches default to
// nothing so that a test's shell only writes what it looks at.

#include <memory>

#include "engine/geometry.h"
#include "src/moves/effects.h"

namespace play {

class PlayArea;

class PlayShell {
  public:
    virtual ~PlayShell() = default;

    // Build steps: the hint buttons' content and the placing overlay (on the board layer), and the
    // popups (hidden). Called in the screen's build order.
    virtual void BuildHintButtons(PlayArea&) {}
    virtual void BuildHintOverlay(PlayArea&) {}
    virtual void BuildPopups(PlayArea&) {}

    // Touch branches that belong to a popup or to a hint tool being placed, tried in the
    // dispatcher's order before the settings button and the board. True when one of them owns the
    // touch (whether or not it hit a button). `screenPoint` is in the play screen's space.
    virtual bool TakesTouch(PlayArea&, engine::Vec2 /*screenPoint*/) { return false; }
    // Opacity of the hint placing shade: 255 while a tool is being placed, 0 at rest.
    virtual int HintShadeOpacity(const PlayArea&) const { return 0; }

    // The settings button was pressed (after its press feedback).
    virtual void OpenSettings(PlayArea&) = 0;
    // A hint button was hit on a ready board; k is 0 (hammer) or 1 (bomb).
    virtual void HintButtonTapped(PlayArea&, int /*k*/) {}
    // The level intro has ended: the first-appearance tutorial may open.
    virtual void IntroEnded(PlayArea&) {}
    // The rules decided the end of the level: won (with its reward and the follow-ups the popup
    // runs), or out of moves.
    virtual void OpenLevelComplete(PlayArea&, const moves::PopupEffect& popup) = 0;
    virtual void OpenAddMoves(PlayArea&) = 0;
    // Where a player would tap now to get past an open popup (world space), for the autoplay;
    // false when nothing waits for a tap.
    virtual bool AutoplayTap(PlayArea&, engine::Vec2& /*world*/) { return false; }
    // The autoplay's helpers: where the bot would tap now to spend as a player does (the hammer
    // button, then the cell it takes; 3 more moves for a video), given what it spent on this screen.
    // Wait while a video it asked for plays.
    enum class HelperTap { None, Wait, HammerButton, HammerCell, MoreMovesVideo };
    virtual HelperTap AutoplayHelper(PlayArea&, bool /*hammerUsed*/, bool /*movesBought*/,
                                     engine::Vec2& /*world*/) {
        return HelperTap::None;
    }
};

// Every play screen asks this factory for its shell; without one it gets the full shell
// (PopupShell). Tests put a shell of their own in place.
using PlayShellFactory = std::unique_ptr<PlayShell> (*)();
void SetPlayShellFactory(PlayShellFactory factory);
std::unique_ptr<PlayShell> MakePlayShell();

}  // namespace play
