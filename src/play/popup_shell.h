#pragma once
// The play screen's shell with everything in it: the five popups, the coin wallet and the hint
// tools. Every play screen gets one unless a test puts another shell in place.

#include <memory>

#include "src/play/hint_tools.h"
#include "src/play/play_popups.h"
#include "src/play/play_shell.h"
#include "src/play/wallet.h"

namespace play {

class PopupShell : public PlayShell {
  public:
    PopupShell() = default;

    void BuildHintButtons(PlayArea&) override;
    void BuildHintOverlay(PlayArea&) override;
    void BuildPopups(PlayArea&) override;
    bool TakesTouch(PlayArea&, engine::Vec2 screenPoint) override;
    int HintShadeOpacity(const PlayArea&) const override;
    void OpenSettings(PlayArea&) override;
    void HintButtonTapped(PlayArea&, int k) override;
    void OpenLevelComplete(PlayArea&, const moves::PopupEffect& popup) override;
    void OpenAddMoves(PlayArea&) override;
    bool AutoplayTap(PlayArea&, engine::Vec2& world) override;
    HelperTap AutoplayHelper(PlayArea&, bool hammerUsed, bool movesBought, engine::Vec2& world) override;

    // The parts exist from the first build step on.
    PlayPopups& Popups() { return parts_->popups; }
    Wallet& Coins() { return parts_->wallet; }
    HintTools& Hints() { return parts_->hints; }

    // The shell of a play screen, when it is this one.
    static PopupShell* Of(PlayArea& area);

  private:
    struct Parts {
        Parts(PlayArea& area, PopupShell& shell)
            : popups(area, shell), wallet(area, shell), hints(area, shell) {}
        PlayPopups popups;
        Wallet wallet;
        HintTools hints;
    };
    void Ensure(PlayArea& area);
    std::unique_ptr<Parts> parts_;
};

// Every play screen built from now on gets the full shell (after a test put another in place).
void InstallPopups();

}  // namespace play
