/*
 * Builds the popup, runs its entry and exit animations, and funnels touches and the back key into
 * one close. An accepted press starts a delayed action that ends in closeFun, which shrinks the
 * popup and removes it. The shared isRateUsPopup flag goes up in Build; counted_ remembers that
 * this popup raised it, so the destructor lowers it only when closeFun's sequence did not get that
 * far.
 */
#include "src/app/rate_us_popup.h"

#include "src/app/game_helper.h"
#include "src/app/native_bridge.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/store_links.h"
#include "src/host/platform.h"

RateUsFlags& RateUsState() {
    static RateUsFlags flags;
    return flags;
}

using namespace engine;

// The constructor is private and out of std::make_unique's reach, hence the plain new, owned at
// once.
std::unique_ptr<RateUsPopup> RateUsPopup::Create() {
    std::unique_ptr<RateUsPopup> popup(new RateUsPopup());
    popup->Build();
    return popup;
}

RateUsPopup::~RateUsPopup() {
    // A popup taken down with its screen (a scene change) must not leave the play screen deaf.
    if (counted_) RateUsState().isRateUsPopup = false;
}

void RateUsPopup::Build() {
    // Scaled about its middle, so closing shrinks it towards the centre of the screen.
    const Size size = ContentSize();
    SetAnchor({0.5f, 0.5f});
    SetPosition(size.width * 0.5f, size.height * 0.5f);

    const Vec2 origin = ScaledPos(0, 0);
    // One frame unit measured in the visible area, per axis. With a visible area of 640 x 1420 it
    // is (1, 1.25), so the dimmer is scaled by 2 and 2.5.
    const Vec2 unit = ScaledPos(1, 1) - origin;
    Dimmer = AddChild(Sprite::Create("Bg_Transparent.png"));
    Dimmer->SetPosition(ScaledPos(320, 568));
    Dimmer->SetScale(2.0f * unit.x, 2.0f * unit.y);

    Content = AddChild(Layer::Create(), 1);
    Content->SetPosition(LayerOffset());

    Box = Content->AddChild(Sprite::Create("RatePopB.png"));
    Box->SetPosition(320, 625);
    Box->SetScale(0);
    Box->RunAction(EaseBackOut(ScaleTo(0.25f, 1.0f)));

    RateButton = Content->AddChild(Sprite::Create("RatePopRateBtn.png"));
    RateButton->SetPosition(320, 480);
    RateButton->SetScale(0);
    RateButton->SetVisible(false);
    RateButton->RunAction(Sequence(Delay(1.2f), Show(), ScaleTo(0, 3.0f), ScaleTo(0.1f, 1.0f)));

    CloseButton = Content->AddChild(Sprite::Create("PopCloseBtn.png"));
    CloseButton->SetPosition(525, 810);
    CloseButton->SetScale(0);
    CloseButton->SetVisible(false);
    // The last entry animation to end: 1.5 s hidden, then 0.1 s shrinking from double size. Until
    // 1.6 s have passed ButtonsIdle is false and neither button reacts.
    CloseButton->RunAction(Sequence(Delay(1.5f), Show(), ScaleTo(0, 2.0f), ScaleTo(0.1f, 1.0f)));

    RateUsState().isRateUsPopup = true;
    counted_ = true;

    // The back key does not ask ButtonsIdle, so it also works during the entry animations.
    // Repeated presses queue repeated calls, and closing_ lets only the first one through.
    AddKeyListener(KeyHandlers{{}, [this](Key key) {
                                   if (key != Key::Back) return;
                                   RunAction(Sequence(Delay(0.5f), Call([this] { closeFun(); })));
                               }});
    TouchOneByOne touch;
    touch.began = [this](const Touch& t) { return OnTouch(t.location); };
    touch.swallow = true;
    AddTouchListener(std::move(touch));
}

bool RateUsPopup::ButtonsIdle() const {
    return !RateButton->IsRunningAction() && !CloseButton->IsRunningAction();
}

void RateUsPopup::Bounce(Sprite* button) {
    GameHelper::PlayEffect("button_common.mp3");
    // The trailing delay changes nothing on screen; it keeps the action running, so ButtonsIdle
    // stays false for 0.7 s after a press.
    button->RunAction(Sequence(ScaleTo(0.1f, 1.1f), ScaleTo(0.1f, 1.0f), Delay(0.5f)));
}

bool RateUsPopup::OnTouch(Vec2 worldPoint) {
    // Every touch is ours while the popup is up; only idle buttons react.
    if (closing_ || !ButtonsIdle()) return true;
    const Vec2 p = Content->ToNode(worldPoint);
    if (CloseButton->BoundingBox().Contains(p)) {
        Bounce(CloseButton);
        RunAction(Sequence(Delay(0.2f), Call([this] { closeFun(); })));
    } else if (RateButton->BoundingBox().Contains(p)) {
        NativeBridge::SetUserDefaultBool(keys::FirstTimeRateUs, true);
        Bounce(RateButton);
        RunAction(Sequence(Delay(0.8f), Call([this] {
                               RateUsState().isRateUsPopup = false;
                               if (!NativeBridge::GetUserDefaultBool(keys::Is_Review_Done))
                                   host::Platform().RequestReview();
                               else
                                   OpenLink(host::flgAmazon ? "" : links::kGameStorePage);
                               closeFun();
                           })));
    }
    return true;
}

void RateUsPopup::closeFun() {
    if (closing_) return;
    closing_ = true;
    Dimmer->SetVisible(false);
    // RemoveSelf comes last because the step before it still uses this popup's members. Clearing
    // counted_ there makes the destructor leave the flag alone.
    RunAction(Sequence(Call([] { GameHelper::PlayEffect("PopCloseSnd.mp3"); }), ScaleTo(0.25f, 0),
                       Call([this] {
                           RateUsState().isRateUsPopup = false;
                           counted_ = false;
                       }),
                       RemoveSelf()));
}
