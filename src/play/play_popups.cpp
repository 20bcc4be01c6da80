/*
 * Builds the play screen's five popups hidden at level start, animates them in and out, and
 * decides what a tap on them does. A touch is offered to TakesTouchBeforeHints and
 * TakesTouchAfterHints, and the first visible popup found there swallows it whether or not a
 * button was hit. Visibility, scale and button opacity serve as the state: a popup counts as open
 * while visible, and some buttons work only at full opacity. Taps are recorded as choices, and
 * ChoiceTap turns such a choice back into a screen point by similar tests. Build has to run first,
 * because the touch and autoplay methods use the popups without null checks.
 */
#include "src/play/play_popups.h"

#include "src/play/replay_recorder.h"

#include <cmath>

#include "src/app/game_helper.h"
#include "src/app/mode_scene.h"
#include "src/app/native_bridge.h"
#include "src/app/played_pack.h"
#include "src/app/rate_us_popup.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "src/host/platform.h"
#include "src/moves/move_cycle.h"
#include "src/play/board_effects.h"
#include "src/play/numbered.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/play/rules_link.h"
#include "src/play/screen_services.h"

namespace play {

using namespace engine;

namespace {

constexpr const char* kFont = "JELLEE-ROMAN.TTF";
constexpr Color kRewardYellow{255, 255, 53, 255};
// Opacity doubles as the button's on/off flag. 254 looks the same as 255 on screen, but Armed
// compares for exactly 255, so a fade that leaves a button at another value also switches it off.
constexpr int kArmed = 255;
constexpr int kUnarmed = 254;

// `at` is measured in the parent's coordinates, so a sprite added to a popup moves and scales
// along with it.
Sprite* AddSprite(Node* parent, const char* picture, Vec2 at, int z = 0) {
    Sprite* s = parent->AddChild(Sprite::Create(picture), z);
    s->SetPosition(at);
    return s;
}

// Hidden at rest: scale 0, not visible.
void HideAtRest(Node* popup) {
    // Both settings matter: touch routing asks for visibility, and the opening animations grow the
    // popup from scale 0.
    popup->SetScale(0);
    popup->SetVisible(false);
}

// Runs `before` on the button, then arms it.
void ArmLater(Node* button, ActionPtr before) {
    // The arming call is the last step of an action on the button itself, so stopping the button's
    // actions before that leaves it unarmed.
    button->RunAction(Sequence(std::move(before), Call([button] { button->SetOpacity(kArmed); })));
}

}  // namespace

// True if the world point lies in the node's box. Visibility and arming are not looked at, so
// callers test those themselves.
bool HitNode(const Node* node, Vec2 world) {
    if (!node || !node->Parent()) return false;
    const Transform toWorld = node->Parent()->NodeToWorld();
    // A parent at scale 0, such as a popup at rest, has a transform with no inverse. It counts as
    // a miss; a scale of 0.0005 on both axes gives 0.00000025, which is also below the limit.
    if (std::fabs(toWorld.Determinant()) < 1e-6f) return false;
    // The bounding box is in the parent's space, so the touch is brought there instead of into the
    // node's own space.
    return node->BoundingBox().Contains(toWorld.Inverse().Apply(world));
}

bool Armed(const Node* node) {
    return node && node->Opacity() == kArmed;
}

PlayPopups::PlayPopups(PlayArea& area, PopupShell& shell) : area_(area), shell_(shell) {}

// The area's level number must be set by now, because two of the popups print it into their labels
// here and do not refresh it on opening.
void PlayPopups::Build() {
    BuildSettings();
    BuildLevelComplete();
    BuildAddMoves();
    BuildLevelFailed();
    BuildFreeCoins();
}

// Common answer to a button tap: blocks further touches, pulses the button and plays the tap
// sound. With 0 seconds the touch gate is left as it is, so the haptics switch can be tapped again
// at once.
void PlayPopups::Gate(float seconds, Node* button) {
    if (seconds > 0) area_.set_touch_off(seconds);
    Pulse(button);
    TapSound();
}

// ---------------------------------------------------------------- open and close

const char* PlayPopups::OpenPopupName() const {
    const struct {
        const Sprite* popup;
        const char* name;
    } popups[] = {{SettingsPopup, "settings"},
                  {LevelCompletePopup, "level complete"},
                  {AddMovesPopup, "add moves"},
                  {LevelFailedPopup, "level failed"},
                  {FreeCoinsPopup, "free coins"}};
    // A popup made visible but still waiting at scale 0 for its opening delay is not reported yet.
    // Null means that no popup shows.
    for (const auto& p : popups)
        if (p.popup && p.popup->Visible() && p.popup->ScaleX() > 0) return p.name;
    return nullptr;
}

// Takes half a second: the backdrop darkens for 0.25 s, then the popup grows for 0.25 s.
// OpenSettings blocks touches for the same 0.5 s.
void PlayPopups::OpenAnimation(Sprite* popup) {
    area_.PopupBackdrop->RunAction(FadeIn(0.25f));
    popup->SetVisible(true);
    popup->RunAction(
        Sequence(Delay(0.25f), Call([] { PlaySound("PopOpenSnd.mp3"); }), EaseBackOut(ScaleTo(0.25f, 1.0f))));
}

// The popup stays visible, and so keeps swallowing touches, until Hide runs at 0.5 s. Callers gate
// touches for that long to keep its buttons from being hit while it shrinks.
void PlayPopups::CloseAnimation(Sprite* popup) {
    area_.PopupBackdrop->RunAction(Sequence(Delay(0.25f), FadeOut(0.25f)));
    popup->RunAction(Sequence(Delay(0.25f), Call([] { PlaySound("PopCloseSnd.mp3"); }),
                              EaseBackIn(ScaleTo(0.25f, 0)), Hide()));
}

// ---------------------------------------------------------------- settings

void PlayPopups::BuildSettings() {
    SettingsPopup = AddSprite(&area_, "SetPopB.png", Pos(320, 668), 5);
    Sprite* p = SettingsPopup;
    SettingsClose = AddSprite(p, "PopCloseBtn.png", {512, 740});
    // The pictures are chosen from the switches as they stand at build time; afterwards the toggle
    // methods keep picture and switch in step.
    SoundIcon = AddSprite(p, SoundOn() ? "SetPopSound1.png" : "SetPopSound2.png", {105, 640});
    MusicIcon = AddSprite(p, MusicOn() ? "SetPopMusic1.png" : "SetPopMusic2.png", {105, 550});
    HapticsIcon = AddSprite(p, Switches().VIBRATE ? "SetPopHaptic1.png" : "SetPopHaptic2.png", {105, 460});
    auto toggle = [](bool on) { return on ? "SetPopToggleOn.png" : "SetPopToggleOff.png"; };
    SoundSwitch = AddSprite(p, toggle(SoundOn()), {405, 640});
    MusicSwitch = AddSprite(p, toggle(MusicOn()), {405, 550});
    HapticsSwitch = AddSprite(p, toggle(Switches().VIBRATE), {405, 460});
    RateButton = AddSprite(p, "SetPopRate.png", {272, 270});
    HomeButton = AddSprite(p, "SetPopHome.png", {272, 180});
    TutorialButton = AddSprite(p, "SetPopGameTut.png", {272, 90});
    HideAtRest(p);
}

void PlayPopups::OpenSettings() {
    Gate(0.5f, area_.SettingsButton);
    OpenAnimation(SettingsPopup);
}

// The first button hit wins. A touch that hits none does nothing here, though the caller still
// treats it as taken.
void PlayPopups::SettingsTouch(Vec2 world) {
    if (HitNode(SettingsClose, world)) {
        Gate(0.5f, SettingsClose);
        CloseAnimation(SettingsPopup);
    } else if (HitNode(HapticsSwitch, world)) {
        ToggleHaptics();
    } else if (HitNode(SoundSwitch, world)) {
        ToggleSound();
    } else if (HitNode(MusicSwitch, world)) {
        ToggleMusic();
    } else if (HitNode(HomeButton, world)) {
        Gate(0.5f, HomeButton);
        // The level in progress is abandoned; nothing of it is saved.
        if (!EndLevelTrial())
            Director::Get().ReplaceScene(ModeScene::CreateScene(), {TransitionKind::FadeThroughBlack, 0.5f});
    } else if (HitNode(RateButton, world)) {
        Gate(0.25f, RateButton);
        OpenRateLink();
    } else if (HitNode(TutorialButton, world)) {
        Gate(0.25f, TutorialButton);
        OpenTutorialIndex(area_);
    }
}

void PlayPopups::ToggleHaptics() {
    Gate(0, HapticsSwitch);
    // `on` is the new state, read before the switch is changed, so both pictures and the stored
    // value agree.
    const bool on = !Switches().VIBRATE;
    HapticsIcon->SetTexture(on ? "SetPopHaptic1.png" : "SetPopHaptic2.png");
    HapticsSwitch->SetTexture(on ? "SetPopToggleOn.png" : "SetPopToggleOff.png");
    GameHelper::SetVibrateSwitch(on);
}

// Pulses the switch directly instead of using Gate, which would play the tap sound in both
// directions. Turning sound off stays silent, and touches are not blocked.
void PlayPopups::ToggleSound() {
    Pulse(SoundSwitch);
    if (SoundOn()) {
        SoundIcon->SetTexture("SetPopSound2.png");
        SoundSwitch->SetTexture("SetPopToggleOff.png");
        SetSoundSwitch(false);
    } else {
        // Played before the volume comes back, so it is not heard.
        TapSound();
        SoundSwitch->SetTexture("SetPopToggleOn.png");
        SoundIcon->SetTexture("SetPopSound1.png");
        SetSoundSwitch(true);
    }
}

// Works like ToggleSound: no touch block, and the tap sound is played only when music is being
// turned on.
void PlayPopups::ToggleMusic() {
    Pulse(MusicSwitch);
    if (MusicOn()) {
        MusicSwitch->SetTexture("SetPopToggleOff.png");
        MusicIcon->SetTexture("SetPopMusic2.png");
        SetMusicSwitch(false);
    } else {
        TapSound();
        MusicSwitch->SetTexture("SetPopToggleOn.png");
        MusicIcon->SetTexture("SetPopMusic1.png");
        SetMusicSwitch(true);
    }
}

// ---------------------------------------------------------------- level complete

void PlayPopups::BuildLevelComplete() {
    LevelCompletePopup = AddSprite(&area_, "LvlCompF.png", Pos(320, 850), 5);
    Sprite* p = LevelCompletePopup;
    const Size size = p->ContentSize();
    // The screen difference is added once to the title and reward, twice to the bonus button and
    // three times to Continue, so the gaps between buttons widen on long screens. With a
    // difference of 10 the four sit at -10, -130, -240 and -360, outside the popup picture.
    const float lyd = LongScreenDiff();
    CompleteRays = AddSprite(p, "LvlCompB.png", {size.width / 2, size.height / 2}, -1);
    CompleteRays->RunAction(RepeatForever(RotateBy(0.25f, 5)));

    CompleteTitle =
        p->AddChild(Label::Create(Numbered("Level ", area_.levelNumber, "\nYour reward"), kFont, 40));
    CompleteTitle->SetTextColor(kRewardYellow);
    CompleteTitle->SetFitSize({size.width - 40, 0});
    CompleteTitle->SetAlignment(TextAlign::Center);
    CompleteTitle->SetPosition(0.5f * size.width, -lyd);

    RewardLabel = p->AddChild(Label::Create("+10", kFont, 40));
    RewardLabel->SetTextColor(kRewardYellow);
    RewardLabel->SetFitSize({0.5f * size.width, 0});
    RewardLabel->SetPosition(0.55f * size.width, -120 - lyd);
    // The tag holds the reward as a number, and the Continue tap pays what the tag says, not the
    // text. The 10 stands until OpenLevelComplete sets the real reward.
    RewardLabel->SetTag(10);
    AddSprite(RewardLabel, "LvlCompCoin.png", {-30, RewardLabel->ContentSize().height / 2});

    BonusVideoButton = AddSprite(p, "LvlCompGetCoin.png", {0.5f * size.width, -220 - 2 * lyd});
    ContinueButton = AddSprite(p, "LvlCompContinue.png", {0.5f * size.width, -330 - 3 * lyd});
    HideAtRest(p);
}

void PlayPopups::OpenLevelComplete(const moves::PopupEffect& popup) {
    Log("play: level %d won", area_.levelNumber);
    RewardLabel->SetTag(popup.reward);
    RewardLabel->SetText(Numbered("+", popup.reward));
    for (Node* n : {static_cast<Node*>(RewardLabel), static_cast<Node*>(CompleteTitle),
                    static_cast<Node*>(BonusVideoButton), static_cast<Node*>(ContinueButton)}) {
        // Double size and hidden is the start position: each part later appears large and shrinks
        // into place.
        n->SetScale(2.0f);
        n->SetVisible(false);
    }
    BonusVideoButton->SetOpacity(kUnarmed);
    ContinueButton->SetOpacity(kUnarmed);

    // The level-complete sound, the popup's sound and both particle bursts come with the rules'
    // report of the win; the popup runs the motions around them.
    area_.PopupBackdrop->RunAction(Sequence(Delay(0.2f), FadeTo(0.2f, 225)));
    LevelCompletePopup->SetVisible(true);
    // Copied out because the callbacks run long after this call returns, when the `popup`
    // reference may no longer be valid.
    const bool interstitial = popup.interstitial;
    const bool rateUs = popup.rateUsCheck;
    // The reward callback comes at 0.4 + 0.25 + 0.5 = 1.15 s and the rating callback at 1.65 s.
    LevelCompletePopup->RunAction(Sequence(Delay(0.4f), EaseBackOut(ScaleTo(0.25f, 1.0f)), Delay(0.5f),
                                           Call([this, interstitial] { RewardCallback(interstitial); }),
                                           Delay(0.5f), Call([this, rateUs] { RatingCallback(rateUs); })));
}

// Brings the parts in one after another: title at once, reward at 0.2 s, bonus button at 0.3 s,
// Continue at 0.5 s. Each button is armed when its 0.1 s shrink ends, so Continue works from 0.6 s
// after this call.
void PlayPopups::RewardCallback(bool interstitial) {
    if (interstitial) host::Platform().ShowInterstitial();
    CompleteTitle->RunAction(Sequence(Show(), ScaleTo(0.1f, 1.0f)));
    RewardLabel->RunAction(Sequence(Delay(0.2f), Show(), ScaleTo(0.1f, 1.0f)));
    Sprite* bonus = BonusVideoButton;
    // The endless pulse is started as an action of its own. Placed directly in the sequence it
    // would never finish, and the arming step after it would not be reached.
    ArmLater(bonus, Sequence(Delay(0.3f), Show(), ScaleTo(0.1f, 1.0f), Call([bonus] {
                                 bonus->RunAction(
                                     RepeatForever(Sequence(ScaleTo(0.4f, 1.05f), ScaleTo(0.4f, 1.0f))));
                             })));
    ArmLater(ContinueButton, Sequence(Delay(0.5f), Show(), ScaleTo(0.1f, 1.0f)));
}

void PlayPopups::RatingCallback(bool rateUsCheck) {
    if (!rateUsCheck || SavedBool(keys::RATE_ONCE)) return;
    // The mark is saved before the popup is shown, so the question is not asked again even if the
    // player ignores it. Depth 6 puts it above the popups at 5.
    NativeBridge::SetUserDefaultBool(keys::RATE_ONCE, true);
    area_.AddChild(RateUsPopup::Create(), 6);
}

void PlayPopups::NextLevel() {
    // Both the Continue tap and a paid bonus can lead here; the latch lets the first one through
    // and keeps the level from advancing twice.
    if (advanced_) return;
    advanced_ = true;
    if (EndLevelTrial()) return;  // a level tried from the editor goes back there
    // Must be saved before Start, since the new play screen is built for the saved level. The
    // trial check comes earlier so that a trial leaves the player's progress alone.
    SaveInt(linkloop::LevelNumberKey(), linkloop::LevelAfter(area_.levelNumber));
    PlayArea::Start(0.25f);
}

// ---------------------------------------------------------------- add moves

void PlayPopups::BuildAddMoves() {
    AddMovesPopup = AddSprite(&area_, "AddMovePop.png", Pos(320, 668), 5);
    Sprite* p = AddMovesPopup;
    const Size size = p->ContentSize();
    AddMovesClose = AddSprite(p, "PopCloseBtn.png", {445, 525});
    AddMovesClose->SetScale(0);
    AddSprite(p, "AddMove+3.png", {0.5f * size.width, 0.67f * size.height});
    Label* text = p->AddChild(Label::Create("Add 3 Moves to keep Playing", kFont, 27));
    text->SetTextColor({130, 51, 47, 255});
    text->SetFitSize({size.width - 60, 0});
    text->SetPosition(0.5f * size.width, 0.48f * size.height);
    AddMovesCoins = AddSprite(p, "AddMoveCoin.png", {0.5f * size.width, 0.33f * size.height});
    AddMovesVideo = AddSprite(p, "AddMoveVideo.png", {0.5f * size.width, 0.17f * size.height});
    HideAtRest(p);
}

void PlayPopups::OpenAddMoves() {
    Log("play: level %d, out of moves: the add-moves offer opens", area_.levelNumber);
    // The offer can open several times in one level, and taking it disarms both buttons, so their
    // start state is restored on each opening.
    for (Sprite* b : {AddMovesVideo, AddMovesCoins}) {
        b->SetScale(2.0f);
        b->SetVisible(false);
        b->SetOpacity(kUnarmed);
    }
    // The close button shows up last, also when the offer comes round again.
    AddMovesClose->SetScale(0);
    AddMovesPopup->SetVisible(true);
    area_.PopupBackdrop->RunAction(FadeIn(0.25f));
    // Its opening sound comes with the rules' report.
    AddMovesPopup->RunAction(EaseBackOut(ScaleTo(0.25f, 1.0f)));
    // Coins can be tapped from 0.45 s, the video from 0.65 s, and the close button reaches full
    // size at 1.65 s.
    ArmLater(AddMovesVideo, Sequence(Delay(0.5f), Show(), EaseBackOut(ScaleTo(0.15f, 1.0f))));
    ArmLater(AddMovesCoins, Sequence(Delay(0.3f), Show(), EaseBackOut(ScaleTo(0.15f, 1.0f))));
    AddMovesClose->RunAction(Sequence(Delay(1.5f), ScaleTo(0.15f, 1.0f)));
}

// Shrinks without the delay and sound of CloseAnimation, because the "+3" flight starts at the
// same moment.
void PlayPopups::CloseAddMoves() {
    area_.PopupBackdrop->RunAction(FadeOut(0.25f));
    AddMovesPopup->RunAction(Sequence(EaseBackIn(ScaleTo(0.25f, 0)), Hide()));
}

// Flies a "+3" from the popup to the moves box and lets play go on when it lands. `coinCharge` is
// the price taken on landing; 0 means nothing is charged.
void PlayPopups::ThreeMovesFlight(float curveSeconds, int coinCharge) {
    const Vec2 centre = AddMovesPopup->Position();
    // The copy belongs to the area, not the popup, so it keeps its size while the popup shrinks
    // away beneath it.
    Sprite* copy = AddSprite(&area_, "AddMove+3.png", centre, 5);
    copy->SetScale(0);
    // The moves box is placed in the top panel's space, so its position goes through world
    // coordinates into the area's before the flight can aim at it.
    const Vec2 end = area_.ToNode(area_.TopPanel->ToWorld(area_.MovesBox->Position())) - Vec2{0, 10};
    copy->RunAction(Sequence(ScaleTo(0.25f, 1.0f),
                             BezierTo(curveSeconds, centre + Vec2{-150, -150}, centre + Vec2{150, -150}, end),
                             Call([this, coinCharge] {
                                 // The rules show "3", draw the links and make the board ready.
                                 area_.Rules().Cycle().ResumeWithMoves(3);
                                 // Has to follow ResumeWithMoves: the rules change the model
                                 // there, and this brings the marks on the board in line with it.
                                 area_.Effects().MirrorMarks();
                                 PlaySound("correct_1.mp3", 0.5f);
                                 if (coinCharge > 0) shell_.Coins().CoinDecrease(coinCharge, 0.5f);
                             }),
                             ScaleTo(0.15f, 0), RemoveSelf()));
}

// ---------------------------------------------------------------- level failed

void PlayPopups::BuildLevelFailed() {
    LevelFailedPopup = AddSprite(&area_, "LevelFailedPop.png", Pos(320, 720), 5);
    const Size size = LevelFailedPopup->ContentSize();
    Label* label =
        LevelFailedPopup->AddChild(Label::Create(Numbered("Level ", area_.levelNumber), kFont, 35));
    // Dark text: the popup's name plate is light.
    label->SetTextColor({130, 51, 47, 255});
    label->SetFitSize({size.width - 80, 0});
    label->SetPosition(0.5f * size.width, 0.5f * size.height);
    HideAtRest(LevelFailedPopup);
    // These two buttons are children of the area, so the popup's scale and visibility do not reach
    // them; OpenLevelFailed has to show each one itself.
    RestartButton = AddSprite(&area_, "LevelFailedRestart.png", Pos(320, 430), 5);
    FailedHomeButton = AddSprite(&area_, "LevelFailedHome.png", Pos(320, 300), 5);
    for (Sprite* b : {RestartButton, FailedHomeButton}) {
        b->SetScale(2.0f);
        b->SetVisible(false);
    }
}

void PlayPopups::OpenLevelFailed() {
    Log("play: level %d failed", area_.levelNumber);
    LevelFailedPopup->SetVisible(true);
    PlaySound("LevelFailedSnd.mp3");
    LevelFailedPopup->RunAction(
        Sequence(Call([] { PlaySound("PopOpenSnd.mp3"); }), EaseBackOut(ScaleTo(0.25f, 1.0f))));
    RestartButton->RunAction(Sequence(Delay(0.3f), Show(), Call([] { PlaySound("PopOpenSnd.mp3"); }),
                                      EaseBackOut(ScaleTo(0.15f, 1.0f))));
    FailedHomeButton->RunAction(Sequence(Delay(0.5f), Show(), EaseBackOut(ScaleTo(0.15f, 1.0f))));
}

// ---------------------------------------------------------------- free coins

void PlayPopups::BuildFreeCoins() {
    FreeCoinsPopup = AddSprite(&area_, "FreeCoinPop.png", Pos(320, 668), 5);
    Sprite* p = FreeCoinsPopup;
    FreeCoinsClose = AddSprite(p, "PopCloseBtn.png", {450, 340});
    Label* amount = p->AddChild(Label::Create("+100", kFont, 45));
    amount->SetTextColor({255, 235, 0, 255});
    amount->SetOutline({152, 21, 8, 255}, 3);
    amount->SetFitSize({0.5f * p->ContentSize().width, 0});
    amount->SetPosition(260, 245);
    WatchButton = AddSprite(p, "FreeCoinWatchBtn.png", {240, 140});
    // The pulse never ends, so this button always has a running action. ChoiceTap therefore waits
    // for the popup to come to rest, not for the button.
    WatchButton->RunAction(RepeatForever(Sequence(ScaleTo(0.5f, 0.95f), ScaleTo(0.5f, 1.0f))));
    HideAtRest(p);
}

void PlayPopups::OpenFreeCoins() {
    FreeCoinsPopup->SetVisible(true);
    area_.PopupBackdrop->RunAction(FadeIn(0.25f));
    area_.set_touch_off(0.25f);
    FreeCoinsPopup->RunAction(EaseBackOut(ScaleTo(0.25f, 1.0f)));
}

// ---------------------------------------------------------------- touches

bool PlayPopups::TakesTouchBeforeHints(Vec2 world) {
    // The checks run in a fixed order and the first visible popup takes the touch, so nothing
    // behind it reacts, even to a tap beside its buttons.
    if (AddMovesPopup->Visible()) {
        if (HitNode(AddMovesClose, world)) {
            area_.Recording().RecordChoice(moves::Choice::GiveUp);
            // The 0.5 s block outlasts the 0.45 s closing (0.2 + 0.25), so no second tap can reach
            // the offer before the level-failed popup replaces it.
            Gate(0.5f, AddMovesClose);
            // Giving up: the backdrop stays dark and the level-failed popup takes over.
            AddMovesPopup->RunAction(Sequence(Delay(0.2f), Call([] { PlaySound("PopCloseSnd.mp3"); }),
                                              EaseBackIn(ScaleTo(0.25f, 0)), Hide(),
                                              Call([this] { OpenLevelFailed(); })));
        } else if (Armed(AddMovesCoins) && HitNode(AddMovesCoins, world)) {
            Gate(0.25f, AddMovesCoins);
            // Exactly 200 coins are enough. With 199 the button pulses and sounds, but nothing is
            // recorded and the offer stays open and armed.
            if (shell_.Coins().Coins() >= 200) {
                area_.Recording().RecordChoice(moves::Choice::MoreMovesCoins);
                // Taken: neither button can take it a second time while the popup goes.
                AddMovesCoins->SetOpacity(kUnarmed);
                AddMovesVideo->SetOpacity(kUnarmed);
                // The tag carries the moves left, so it reads 3 from the tap on. The rules get
                // their moves only when the flight lands, 0.25 + 0.75 = 1 s later.
                area_.MovesLabel->SetTag(3);
                ThreeMovesFlight(0.75f, 200);
                CloseAddMoves();
            }
        } else if (Armed(AddMovesVideo) && HitNode(AddMovesVideo, world)) {
            area_.Recording().RecordChoice(moves::Choice::MoreMovesVideo);
            Gate(0.25f, AddMovesVideo);
            AddMovesVideo->RunAction(Sequence(
                Delay(0.25f), Call([this] { shell_.Coins().RequestRewardVideo(kRewardThreeMoves); })));
        }
        return true;
    }
    if (LevelFailedPopup->Visible()) {
        // These buttons carry no arming flag; they count as ready once they are visible and their
        // entrance action has finished.
        auto ready = [world](const Sprite* b) {
            return b->Visible() && !b->IsRunningAction() && HitNode(b, world);
        };
        if (ready(RestartButton)) {
            area_.Recording().RecordChoice(moves::Choice::Retry);
            Gate(0.25f, RestartButton);
            // The saved level number has not moved on, so the fresh screen is the same level
            // again.
            PlayArea::Start(0.25f);
        } else if (ready(FailedHomeButton)) {
            area_.Recording().RecordChoice(moves::Choice::Home);
            Gate(0.25f, FailedHomeButton);
            if (!EndLevelTrial())
                Director::Get().ReplaceScene(ModeScene::CreateScene(),
                                             {TransitionKind::FadeThroughBlack, 0.25f});
        }
        return true;
    }
    if (FreeCoinsPopup->Visible()) {
        if (HitNode(WatchButton, world)) {
            area_.Recording().RecordChoice(moves::Choice::FreeCoinsWatch);
            Gate(0.5f, WatchButton);
            // The request goes out at 0.25 s, before the closing animation hides the popup at 0.5
            // s.
            WatchButton->RunAction(Sequence(
                Delay(0.25f), Call([this] { shell_.Coins().RequestRewardVideo(kRewardFreeCoins); })));
            CloseAnimation(FreeCoinsPopup);
        } else if (HitNode(FreeCoinsClose, world)) {
            area_.Recording().RecordChoice(moves::Choice::FreeCoinsClose);
            Gate(0.5f, FreeCoinsClose);
            CloseAnimation(FreeCoinsPopup);
        }
        return true;
    }
    if (SettingsPopup->Visible()) {
        SettingsTouch(world);
        return true;
    }
    return false;
}

bool PlayPopups::TakesTouchAfterHints(Vec2 world) {
    if (!LevelCompletePopup->Visible()) return false;
    if (ContinueButton->Visible() && Armed(ContinueButton) && HitNode(ContinueButton, world)) {
        if (leaving_) return true;  // the bonus video is paying and moving on already
        // Set at the tap, not at the payment, so a second tap during the next two seconds cannot
        // pay the reward again.
        leaving_ = true;
        area_.Recording().RecordChoice(moves::Choice::Continue);
        Gate(0.5f, ContinueButton);
        // Ends the endless pulse first; otherwise it would keep setting the scale while the button
        // shrinks.
        BonusVideoButton->StopAllActions();
        BonusVideoButton->RunAction(EaseBackIn(ScaleTo(0.25f, 0)));
        const int reward = RewardLabel->Tag();
        // Pays at 0.25 s and moves on at 0.25 + 0.2 + 1.5 = 1.95 s, which leaves time for the
        // coins to be seen. The shrink after Hide is not visible.
        ContinueButton->RunAction(Sequence(Delay(0.25f), Hide(),
                                           Call([this, reward] { shell_.Coins().PayLevelReward(reward); }),
                                           ScaleTo(0.2f, 0), Delay(1.5f), Call([this] { NextLevel(); })));
    } else if (BonusVideoButton->Visible() && Armed(BonusVideoButton) && HitNode(BonusVideoButton, world)) {
        area_.Recording().RecordChoice(moves::Choice::BonusVideo);
        Gate(0.5f, BonusVideoButton);
        BonusVideoButton->RunAction(
            Sequence(Delay(0.25f), Call([this] { shell_.Coins().RequestRewardVideo(kRewardLevelBonus); }),
                     EaseBackIn(ScaleTo(0.25f, 0)), Hide()));
    }
    return true;
}

// ---------------------------------------------------------------- autoplay

bool PlayPopups::AutoplayTap(Vec2& world) const {
    // Fills in the button's world position and returns true, so it can close a chain of
    // conditions; if an earlier condition fails, `world` keeps its old value.
    auto at = [&world](const Node* n) {
        world = n->Parent()->ToWorld(n->Position());
        return true;
    };
    // Autoplay closes this offer and then restarts from the level-failed popup, so it spends no
    // coins and asks for no video. False also means that the popup is still moving and the caller
    // has to wait.
    if (AddMovesPopup->Visible())
        return !AddMovesPopup->IsRunningAction() && !AddMovesClose->IsRunningAction() &&
               AddMovesClose->Scale() >= 1.0f && at(AddMovesClose);
    if (LevelFailedPopup->Visible())
        return RestartButton->Visible() && !RestartButton->IsRunningAction() && at(RestartButton);
    if (FreeCoinsPopup->Visible()) return !FreeCoinsPopup->IsRunningAction() && at(FreeCoinsClose);
    if (SettingsPopup->Visible()) return !SettingsPopup->IsRunningAction() && at(SettingsClose);
    if (LevelCompletePopup->Visible())
        return !leaving_ && ContinueButton->Visible() && Armed(ContinueButton) && at(ContinueButton);
    return false;
}

// Finds where to tap to repeat a given choice. False means that its button cannot be tapped at
// this moment, for instance because the popup is not open or still moving.
bool PlayPopups::ChoiceTap(moves::Choice choice, Vec2& world) const {
    auto at = [&world](const Node* n) {
        world = n->Parent()->ToWorld(n->Position());
        return true;
    };
    auto still = [](const Node* n) { return n->Visible() && !n->IsRunningAction(); };
    const bool addMoves = still(AddMovesPopup);
    switch (choice) {
        case moves::Choice::MoreMovesCoins:
            return addMoves && Armed(AddMovesCoins) && !AddMovesCoins->IsRunningAction() && at(AddMovesCoins);
        case moves::Choice::MoreMovesVideo:
            return addMoves && Armed(AddMovesVideo) && !AddMovesVideo->IsRunningAction() && at(AddMovesVideo);
        case moves::Choice::GiveUp:
            return addMoves && !AddMovesClose->IsRunningAction() && AddMovesClose->Scale() >= 1.0f &&
                   at(AddMovesClose);
        case moves::Choice::Retry:
            return LevelFailedPopup->Visible() && still(RestartButton) && at(RestartButton);
        case moves::Choice::Home:
            return LevelFailedPopup->Visible() && still(FailedHomeButton) && at(FailedHomeButton);
        case moves::Choice::Continue:
            return LevelCompletePopup->Visible() && ContinueButton->Visible() && Armed(ContinueButton) &&
                   at(ContinueButton);
        // The armed bonus button pulses without end, so its arming flag is tested and not whether
        // an action is running.
        case moves::Choice::BonusVideo:
            return LevelCompletePopup->Visible() && BonusVideoButton->Visible() && Armed(BonusVideoButton) &&
                   at(BonusVideoButton);
        case moves::Choice::FreeCoinsWatch:
            return still(FreeCoinsPopup) && at(WatchButton);
        case moves::Choice::FreeCoinsClose:
            return still(FreeCoinsPopup) && at(FreeCoinsClose);
    }
    return false;
}

}  // namespace play
