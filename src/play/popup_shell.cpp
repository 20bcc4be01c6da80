/*
 * Passes the play screen's calls on to the popups, the hint tools and the coin part, which live
 * together in parts_ and are created by the first call that needs them. Touches and the autoplay's
 * questions never create them: until then they get false, 0 or None. Touches go through the popups
 * and hint placing in a fixed order, and the autoplay looks from the topmost layer down.
 * InstallPopups must run before a play screen asks the factory for its shell, if that factory is
 * to be the one set here.
 */
#include "src/play/popup_shell.h"

#include "engine/picture_preload.h"

#include "src/app/rate_us_popup.h"
#include "src/host/platform.h"
#include "src/moves/hint_tool.h"
#include "src/play/bot_link.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play {

using namespace engine;

// Only the first call uses its area; later calls keep the existing parts, so one shell serves one
// play screen.
void PopupShell::Ensure(PlayArea& area) {
    if (!parts_) parts_ = std::make_unique<Parts>(area, *this);
}

PopupShell* PopupShell::Of(PlayArea& area) {
    // The pointer form of the cast gives null when the screen runs on another kind of shell, such
    // as a test's, so callers must check the result.
    return dynamic_cast<PopupShell*>(&area.Shell());
}

void PopupShell::BuildHintButtons(PlayArea& area) {
    Ensure(area);
    Hints().BuildButtons();
}

void PopupShell::BuildHintOverlay(PlayArea& area) {
    Ensure(area);
    Hints().BuildOverlay();
}

void PopupShell::BuildPopups(PlayArea& area) {
    Ensure(area);
    Popups().Build();
    Coins().Build();
}

bool PopupShell::TakesTouch(PlayArea& area, Vec2 screenPoint) {
    if (!parts_) return false;
    const Vec2 world = area.ToWorld(screenPoint);
    if (Popups().TakesTouchBeforeHints(world)) return true;
    // While a tool is being placed, every touch the settings branch left is owned here, even one
    // that hits nothing useful; otherwise it would fall through to the later popups or the board.
    if (Hints().Placing()) {
        Hints().PlacingTouch(world);
        return true;
    }
    return Popups().TakesTouchAfterHints(world);
}

int PopupShell::HintShadeOpacity(const PlayArea&) const {
    return parts_ ? parts_->hints.ShadeOpacity() : 0;
}

void PopupShell::OpenSettings(PlayArea& area) {
    Ensure(area);
    Popups().OpenSettings();
}

void PopupShell::HintButtonTapped(PlayArea& area, int k) {
    Ensure(area);
    // An index other than 0 or 1 is ignored.
    if (k == 0 || k == 1) Hints().ButtonTapped(k);
}

void PopupShell::OpenLevelComplete(PlayArea& area, const moves::PopupEffect& popup) {
    Ensure(area);
    Popups().OpenLevelComplete(popup);
}

void PopupShell::OpenAddMoves(PlayArea& area) {
    Ensure(area);
    Popups().OpenAddMoves();
}

bool PopupShell::AutoplayTap(PlayArea& area, Vec2& world) {
    if (!parts_) return false;
    // Whatever the host shows over the game (the desktop's interstitial over the won level) first.
    switch (host::Platform().OverlayOnTop(world)) {
        case host::HostOverlay::Tappable:
            return true;
        // Stops the search instead of falling through, so the bot does not tap a popup underneath
        // the overlay.
        case host::HostOverlay::Busy:
            return false;
        case host::HostOverlay::None:
            break;
    }
    // The rate-us popup over the screen: its close button, once it has arrived.
    for (const auto& child : area.Children()) {
        auto* rate = dynamic_cast<RateUsPopup*>(child.get());
        // A popup on its way out is still among the children; skipping it lets the search reach
        // what lies below.
        if (!rate || rate->IsBeingRemoved()) continue;
        // Still arriving or animating: the answer is no tap for now, not a tap on something
        // beneath it.
        if (!rate->ButtonsIdle() || rate->IsRunningAction()) return false;
        // The button's position is in Content's space, so Content does the mapping to world space.
        world = rate->Content->ToWorld(rate->CloseButton->Position());
        return true;
    }
    return area.TouchEnabled() && Popups().AutoplayTap(world);
}

// The checks run in order of urgency: a pending video, the offer of more moves, a hammer already
// being placed, then picking up the hammer. A hammer therefore takes two calls, HammerButton first
// and HammerCell once placing has begun. `world` matters only when a tap is returned.
PlayShell::HelperTap PopupShell::AutoplayHelper(PlayArea& area, bool hammerUsed, bool movesBought,
                                                Vec2& world) {
    if (!parts_) return HelperTap::None;
    // A video under way: wait for it, whatever the popups under it offer.
    if (Coins().VideoPending()) return HelperTap::Wait;
    // Comes after the video check, so a pending video still reports Wait while touches are off.
    if (!area.TouchEnabled()) return HelperTap::None;
    if (!movesBought && Popups().ChoiceTap(moves::Choice::MoreMovesVideo, world))
        return HelperTap::MoreMovesVideo;
    // hammerUsed is not consulted here, so a placement that has begun is finished even if the
    // caller already counts the hammer as spent.
    if (Hints().Placing() && area.SelectedHint == moves::kHammer) {
        // The bot's own choice when the hammer takes it, else the first cell it takes.
        int cell = BotChooseTap(area.model);
        if (!moves::HammerCanTake(area.model, cell)) {
            // The scan tests the bound before the cell and stops at CellCount() when nothing fits:
            // with 30 cells and no match, cell ends at 30 and the next check returns None.
            cell = 0;
            while (cell < area.model.CellCount() && !moves::HammerCanTake(area.model, cell)) ++cell;
        }
        if (cell >= area.model.CellCount()) return HelperTap::None;
        world = area.CellWorldCentre(cell);
        return HelperTap::HammerCell;
    }
    // A faded-in backdrop or hint shade, or a popup of another class, means the hammer button is
    // covered.
    const bool boardReady = area.BoardReady() && area.PopupBackdrop->Opacity() == 0 &&
                            Hints().ShadeOpacity() == 0 && !PopupOfOtherClassOpen();
    // Exactly 2 moves must be left: at 3 or 1 the bot leaves the hammer alone. A balance equal to
    // the price is enough.
    if (!hammerUsed && boardReady && area.model.movesLeft == 2 && Hints().Unlocked(moves::kHammer) &&
        Wallet::Coins() >= kHintTools[0].price) {
        world = area.ToWorld(area.HintButtons[0]->Position());
        return HelperTap::HammerButton;
    }
    return HelperTap::None;
}

void InstallPopups() {
    // The lambda captures nothing, so it converts to the plain function pointer the factory type
    // requires; each call makes a new shell with no parts yet.
    SetPlayShellFactory([]() -> std::unique_ptr<PlayShell> { return std::make_unique<PopupShell>(); });
    // The play screen's own pictures and its popups', read during the splash. The background
    // (stretched to cover the window) and the backdrop (stretched to the level's grid) are read
    // ahead and resized once they are drawn.
    engine::AddPicturesToPreload({"PA_BG.png", "PA_Back0.png"}, engine::PreloadAs::Stretched);
    engine::AddPicturesToPreload({
        "PA_TopPnl1.png",      "PA_MoveB.png",         "PA_CoinPnl.png",         "PA_GoalB.png",
        "PA_SettingBtn.png",   "PA_GoalTick.png",      "PA_HintBtnB.png",        "PA_HintBtn1.png",
        "PA_HintBtnLock.png",  "PA_HintBtnPrice1.png", "PA_HintBtn2.png",        "PA_HintBtnPrice2.png",
        "PA_HintBG.png",       "PA_HintBack.png",      "PA_HintRays.png",        "PA_HintUse2.png",
        "PA_Box.png",          "PA_Chain10.png",       "PA_Chain11.png",         "PA_Chain12.png",
        "PA_Chain13.png",      "PA_Chain14.png",       "PA_Chain20.png",         "PA_Goal0.png",
        "PA_Goal1.png",        "PA_Goal2.png",         "PA_Goal3.png",           "PA_Goal4.png",
        "PA_Goal5.png",        "PA_CoinTrim.png",      "Bg_Transparent.png",     "SetPopB.png",
        "PopCloseBtn.png",     "SetPopSound1.png",     "SetPopMusic1.png",       "SetPopHaptic1.png",
        "SetPopToggleOn.png",  "SetPopRate.png",       "SetPopHome.png",         "SetPopGameTut.png",
        "LvlCompF.png",        "LvlCompB.png",         "LvlCompCoin.png",        "LvlCompGetCoin.png",
        "LvlCompContinue.png", "AddMovePop.png",       "AddMove+3.png",          "AddMoveCoin.png",
        "AddMoveVideo.png",    "LevelFailedPop.png",   "LevelFailedRestart.png", "LevelFailedHome.png",
        "FreeCoinPop.png",     "FreeCoinWatchBtn.png",
    });
}

}  // namespace play
