#include "src/play/popup_shell.h"

#include "src/app/rate_us_popup.h"
#include "src/host/platform.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play {

using namespace engine;

void PopupShell::Ensure(PlayArea& area) {
    if (!parts_) parts_ = std::make_unique<Parts>(area, *this);
}

PopupShell* PopupShell::Of(PlayArea& area) {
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
        case host::HostOverlay::Busy:
            return false;
        case host::HostOverlay::None:
            break;
    }
    // The rate-us popup over the screen: its close button, once it has arrived.
    for (const auto& child : area.Children()) {
        auto* rate = dynamic_cast<RateUsPopup*>(child.get());
        if (!rate || rate->IsBeingRemoved()) continue;
        if (!rate->ButtonsIdle() || rate->IsRunningAction()) return false;
        world = rate->Content->ToWorld(rate->CloseButton->Position());
        return true;
    }
    return area.TouchEnabled() && Popups().AutoplayTap(world);
}

void InstallPopups() {
    SetPlayShellFactory([]() -> std::unique_ptr<PlayShell> { return std::make_unique<PopupShell>(); });
}

}  // namespace play
