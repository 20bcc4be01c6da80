/*
 * Runs a hint tool from its button to its effect on the board. An affordable tap on an unlocked
 * button opens the overlay, and the next touches either cancel or try to place the tool on a cell.
 * Placing it changes the rules' model first, then takes the coins, plays the tool's animation and
 * starts the blast through the move cycle. The state in between is the screen's SelectedHint (0
 * hammer, 1 bomb, kNoHint none) and the opacity of the shade. BuildButtons and BuildOverlay must
 * have run before a tap is handled, because the handlers use their sprites without checking them.
 */
#include "src/play/hint_tools.h"

#include "src/board/geometry.h"
#include "src/moves/hint_tool.h"
#include "src/moves/move_cycle.h"
#include "src/play/board_effects.h"
#include "src/play/numbered.h"
#include "src/play/play_area.h"
#include "src/play/popup_shell.h"
#include "src/play/replay_recorder.h"
#include "src/play/rules_link.h"
#include "src/play/screen_services.h"

namespace play {

using namespace engine;

namespace {
constexpr const char* kFont = "JELLEE-ROMAN.TTF";
// In board layer space, where the overlay's nodes live; the rays and the waiting tool share it so
// that they stay concentric.
constexpr Vec2 kToolHome{100, 250};

// `cell` stays -1 for inputs that have no target, which are the button taps and cancel.
void RecordHint(PlayArea& area, moves::InputKind kind, int tool, int cell = -1) {
    moves::ReplayInput in;
    in.kind = kind;
    in.tool = tool;
    in.cell = cell;
    area.Recording().Record(in);
}
}  // namespace

HintTools::HintTools(PlayArea& area, PopupShell& shell) : area_(area), shell_(shell) {}

// The unlock level itself counts as open: the hammer, with unlockLevel 10, is locked on level 9
// and usable on level 10.
bool HintTools::Unlocked(int k) const {
    return area_.levelNumber >= kHintTools[static_cast<std::size_t>(k)].unlockLevel;
}

void HintTools::BuildButtons() {
    for (int k = 0; k < 2; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        Sprite* button = area_.HintButtons[i];
        // A missing button leaves its icon, lock, label and price tag null.
        if (!button) continue;
        const Size size = button->ContentSize();
        const bool open = Unlocked(k);
        // Decided once for the screen: the button's opacity is the unlocked flag.
        button->SetOpacity(open ? 255 : 254);
        HintIcons[i] = button->AddChild(Sprite::Create(Numbered("PA_HintBtn", k + 1, ".png")));
        HintIcons[i]->SetPosition(0.55f * size.width, 0.5f * size.height);
        HintIcons[i]->SetScale(open ? 1.0f : 0.0f);
        HintLocks[i] = button->AddChild(Sprite::Create("PA_HintBtnLock.png"));
        HintLocks[i]->SetPosition(0.5f * size.width, 0.74f * size.height);
        HintLocks[i]->SetVisible(!open);
        HintLevelLabels[i] = button->AddChild(
            Label::Create(open ? std::string() : Numbered("Level\n", kHintTools[i].unlockLevel), kFont, 20));
        HintLevelLabels[i]->SetTextColor({130, 57, 30, 255});
        HintLevelLabels[i]->SetFitSize({size.width - 16, 0});
        HintLevelLabels[i]->SetAlignment(TextAlign::Center);
        HintLevelLabels[i]->SetPosition(0.5f * size.width, 0.35f * size.height);
        HintPriceTags[i] = button->AddChild(Sprite::Create(Numbered("PA_HintBtnPrice", k + 1, ".png")));
        HintPriceTags[i]->SetPosition(open ? PriceTagPlace(*button, *HintPriceTags[i])
                                           : ToVec(board::kParkingPoint));
    }
}

// Under the button, 28 units below its bottom edge, unless that would put part of the price under
// the banner or its strip: then only as much higher as it takes to show all of it (onto the button's
// lower rim on a 16:9 screen, where the buttons sit close above the strip).
Vec2 HintTools::PriceTagPlace(const Sprite& button, const Sprite& tag) {
    // Example: a button 100 high at scale 1, centred on y 190, has its bottom at 140. A tag 30
    // high placed at -28 would reach down to 140 - 28 - 15 = 97. With the strip's top at 110 it is
    // raised by 13, to -15. The gap is measured in screen units and divided by the button's scale,
    // because the result is in the button's own space; the test for a positive scale also prevents
    // a division by zero.
    const Size size = button.ContentSize();
    Vec2 at{0.5f * size.width, -28};
    // The button is a child of the screen; its node space has its bottom-left corner at 0.
    const float buttonBottom = button.Y() - button.Anchor().y * size.height * button.ScaleY();
    const float tagBottom = buttonBottom + (at.y - 0.5f * tag.ContentSize().height) * button.ScaleY();
    const float stripTop = BannerBandTopY();
    if (tagBottom < stripTop && button.ScaleY() > 0) at.y += (stripTop - tagBottom) / button.ScaleY();
    return at;
}

// Everything is created once and hidden by zero opacity or zero scale; opening and closing only
// animate these same nodes.
void HintTools::BuildOverlay() {
    Layer* layer = area_.BoardLayer;
    HintShade = layer->AddChild(Sprite::Create("PA_HintBG.png"));
    HintShade->SetPosition(320, 668);
    CoverWindow(*HintShade);
    HintShade->SetOpacity(0);
    HintCancel = layer->AddChild(Sprite::Create("PA_HintBack.png"));
    HintCancel->SetPosition(55, 1125);
    HintCancel->SetScale(0);
    HintRays = layer->AddChild(Sprite::Create("PA_HintRays.png"));
    HintRays->SetPosition(kToolHome);
    HintRays->SetScale(0);
    HintRays->RunAction(RepeatForever(RotateBy(0.5f, 15)));
    HintTool = layer->AddChild(Sprite::Create("PA_HintUse2.png"), 5);
    HintTool->SetPosition(kToolHome);
    HintTool->SetScale(0);
    HintPrompt = layer->AddChild(Label::Create("Tap to place", kFont, 45));
    HintPrompt->SetAnchor({0, 0.5f});
    // Lets the description, a child of the prompt, fade in and out with it, so no separate action
    // is needed for HintText.
    HintPrompt->SetCascadeOpacity(true);
    HintPrompt->SetPosition(200, 275);
    HintPrompt->SetOpacity(0);
    HintText = HintPrompt->AddChild(Label::Create("", kFont, 25));
    HintText->SetAnchor({0, 0.5f});
    HintText->SetAlignment(TextAlign::Left);  // the bomb's two lines start under the prompt
    HintText->SetPosition(0, -35);
}

// Reads 0 before BuildOverlay has made the shade, the same as a closed overlay.
int HintTools::ShadeOpacity() const {
    return HintShade ? HintShade->Opacity() : 0;
}
// True only at full opacity. While the shade is still fading this is false, yet ShadeOpacity() is
// not 0, and the play screen ignores board taps on that account.
bool HintTools::Placing() const {
    return ShadeOpacity() == 255;
}

void HintTools::ButtonTapped(int k) {
    const std::size_t i = static_cast<std::size_t>(k);
    Sprite* button = area_.HintButtons[i];
    // Recorded before the tap is judged, so a replay also holds taps on a locked tool or one the
    // player cannot afford.
    RecordHint(area_, moves::InputKind::HintButton, k);
    if (button->Opacity() == 255) {
        Pulse(button);
        TapSound();
        // Having exactly the price is enough: 50 coins open the hammer, 49 lead to the free-coins
        // popup.
        if (Wallet::Coins() < kHintTools[i].price)
            shell_.Popups().OpenFreeCoins();
        else
            OpenOverlay(k);
        return;
    }
    // Locked: the unlock level rises from the button, once per second at most.
    if (button->IsRunningAction()) return;
    // The delay shows nothing; it keeps the button busy for a second, which is what the check
    // above looks for.
    button->RunAction(Delay(1.0f));
    Label* note =
        area_.AddChild(Label::Create(Numbered("Unlock at\nLevel ", kHintTools[i].unlockLevel), kFont, 25));
    // A heavy outline, so it reads over the button's own "Level" text and lock underneath it.
    note->SetOutline(Color::Black(), 3);
    note->SetAlignment(TextAlign::Center);
    note->SetPosition(button->Position());
    note->RunAction(Sequence(MoveBy(1.0f, {0, 30}), FadeOut(0.2f), RemoveSelf()));
}

void HintTools::OpenOverlay(int k) {
    // Nothing is charged until the tool is used.
    HintShade->RunAction(FadeIn(0.4f));
    // Waits out the shade's 0.4 s fade, so cancel starts to grow when the shade is full.
    HintCancel->RunAction(Sequence(Delay(0.4f), ScaleTo(0.2f, 1.0f)));
    area_.SelectedHint = k;
    HintTool->SetTexture(Numbered("PA_HintUse", k + 1, ".png"));
    HintTool->SetPosition(kToolHome);
    HintText->SetText(kHintTools[static_cast<std::size_t>(k)].description);
    HintPrompt->RunAction(Sequence(Delay(0.2f), FadeIn(0.2f)));
    HintTool->RunAction(Sequence(Delay(0.2f), EaseBackOut(ScaleTo(0.2f, 1.0f))));
    HintRays->RunAction(Sequence(Delay(0.2f), EaseBackOut(ScaleTo(0.2f, 1.0f))));
}

// Only starts the closing animations. Callers reset SelectedHint themselves, and a tool that was
// used passes a shorter shade time than cancel does.
void HintTools::CloseOverlay(float shadeSeconds) {
    HintShade->RunAction(FadeOut(shadeSeconds));
    HintCancel->RunAction(ScaleTo(0.2f, 0));
    HintPrompt->RunAction(FadeOut(0.2f));
    HintTool->RunAction(EaseBackIn(ScaleTo(0.2f, 0)));
    HintRays->RunAction(EaseBackIn(ScaleTo(0.2f, 0)));
}

void HintTools::Cancel() {
    // Must come before SelectedHint is reset, or the replay would name kNoHint instead of the tool
    // given up.
    RecordHint(area_, moves::InputKind::HintCancel, area_.SelectedHint);
    Pulse(HintCancel);
    TapSound();
    area_.SelectedHint = kNoHint;
    CloseOverlay(0.4f);
}

void HintTools::PlacingTouch(Vec2 world) {
    // Cancel is tested first and ends the touch, so one touch cannot both cancel and place a tool
    // on a cell behind it.
    if (HitNode(HintCancel, world)) {
        Cancel();
        return;
    }
    const Vec2 boardPoint = area_.BoardLayer->ToNode(world);
    // Until the shade has faded out it still reads as placing; the tool is gone once used.
    if (area_.SelectedHint == 0)
        Hammer(boardPoint);
    else if (area_.SelectedHint == 1)
        Bomb(boardPoint);
}

// Takes the first cell in index order that the rules allow and whose box holds the point. With no
// such cell it returns false before anything is recorded, charged or changed, and the overlay
// stays open for another try.
bool HintTools::Hammer(Vec2 boardPoint) {
    int cell = -1;
    for (int i = 0; i < static_cast<int>(area_.Cells.size()); ++i) {
        if (moves::HammerCanTake(area_.model, i) &&
            area_.Cells[static_cast<std::size_t>(i)]->BoundingBox().Contains(boardPoint)) {
            cell = i;
            break;
        }
    }
    if (cell < 0) return false;

    RecordHint(area_, moves::InputKind::Hint, moves::kHammer, cell);
    moves::UseHammer(area_.model, cell);
    area_.BoardBack->SetOpacity(board::kBoardBusy);
    shell_.Coins().CoinDecrease(kHintTools[0].price, 0.25f);
    // From here a further touch matches neither tool in PlacingTouch, so one purchase is used
    // once.
    area_.SelectedHint = kNoHint;
    // Cancel vanishes at once instead of shrinking over 0.2 s, since the tool can no longer be
    // taken back.
    HintCancel->SetScale(0);
    area_.Effects().MirrorMarks();

    // For a cell at (320, 668) the hammer lands at (245, 618). It is anchored near its lower left
    // corner, so the picture extends up and right over the cell.
    const Vec2 target = area_.Cells[static_cast<std::size_t>(cell)]->Position() + Vec2{-75, -50};
    Sprite* hammer = area_.BoardLayer->AddChild(Sprite::Create("PA_HintUse1.png"), 10);
    hammer->SetPosition(HintTool->Position());
    hammer->SetAnchor({0.25f, 0.15f});
    hammer->SetScale(0);
    // Refers to the screen itself and not to a local object, so the callback can still use it
    // after this method has returned.
    PlayArea& area = area_;
    // The steps before the callback last 0.25 + 0.25 + 0.6 + 0.45 = 1.55 s. The blast is started
    // from that callback with no further delay, so changing these times also moves the blast.
    hammer->RunAction(Sequence(ScaleTo(0.25f, 1.0f), JumpTo(0.25f, target, 50, 1), RotateBy(0.2f, -25),
                               RotateBy(0.1f, 25), RotateBy(0.2f, -25), RotateBy(0.1f, 25),
                               Spawn(Sequence(RotateBy(0.3f, -40), RotateBy(0.15f, 40)),
                                     Sequence(ScaleTo(0.3f, 1.5f), ScaleTo(0.15f, 1.0f))),
                               Call([&area] {
                                   PlaySound("HammerTap.mp3");
                                   area.Rules().Cycle().StartBoostBlast(0);
                               }),
                               Delay(0.2f), Hide(), RemoveSelf()));
    CloseOverlay(0.2f);
    return true;
}

// Picks its cell as Hammer does, by the bomb's own rule, and likewise does nothing when none fits.
bool HintTools::Bomb(Vec2 boardPoint) {
    int chain = -1;
    for (int i = 0; i < static_cast<int>(area_.Cells.size()); ++i) {
        const Sprite* s = area_.Cells[static_cast<std::size_t>(i)];
        if (moves::BombCanGoOn(area_.model, i) && s->BoundingBox().Contains(boardPoint)) {
            chain = i;
            break;
        }
    }
    if (chain < 0) return false;

    RecordHint(area_, moves::InputKind::Hint, moves::kBomb, chain);
    // The cells around the chain are the model's: at rest they are where their sprites are.
    moves::UseBomb(area_.model, chain);
    area_.BoardBack->SetOpacity(board::kBoardBusy);
    HintCancel->SetScale(0);
    const Vec2 centre = area_.Cells[static_cast<std::size_t>(chain)]->Position();
    area_.SelectedHint = kNoHint;
    area_.Effects().MirrorMarks();

    Sprite* bomb = area_.BoardLayer->AddChild(Sprite::Create("PA_HintUse2.png"), 10);
    bomb->SetPosition(centre);
    bomb->SetScale(0);
    // The sparks are children of the bomb, so they scale with it and go when it is removed.
    for (const char* file : {"PA_BombPar2.plist", "PA_BombPar1.plist"}) {
        ParticleSystem* sparks = bomb->AddChild(ParticleSystem::Create(file));
        sparks->SetPosition(85, 75);
    }
    Layer* layer = area_.BoardLayer;
    // Sound and smoke come after 0.5 + 0.25 + 0.25 = 1 s. The smoke belongs to the layer, as the
    // bomb is removed 0.1 s later; RemoveSelf stands last, so `bomb` is still valid in the
    // callback.
    bomb->RunAction(Sequence(ScaleTo(0.5f, 1.2f), ScaleTo(0.25f, 0.75f), Delay(0.25f), Call([layer, bomb] {
                                 PlaySound("bomb.mp3");
                                 ParticleSystem* smoke =
                                     layer->AddChild(ParticleSystem::Create("BombSmoke.plist"), 5);
                                 smoke->SetPosition(bomb->Position());
                                 smoke->RunAction(Sequence(ScaleTo(0.05f, 1.1f), ScaleTo(0.05f, 1.0f)));
                             }),
                             ScaleTo(0.1f, 1.25f), Hide(), RemoveSelf()));
    // Unlike the hammer's, this blast is handed to the cycle immediately with its delay. The
    // animation above does not trigger it, so a change to those times must be matched in
    // kBombBlastDelay.
    area_.Rules().Cycle().StartBoostBlast(moves::kBombBlastDelay);
    CloseOverlay(0.2f);
    shell_.Coins().CoinDecrease(kHintTools[1].price, 0.25f);
    return true;
}

}  // namespace play
