/*
 * Builds both pages at once, at scale 0, and lets DemoNum decide which one grows in. After that
 * OnTouchBegan swaps pages or queues a close, and running actions double as locks: touches are
 * ignored while the popup or the page in front is animating. Closing goes through CloseAfter,
 * closeFun and RemoveSelf, with closeQueued_ and closing_ keeping it to one run. The node tree
 * owns the pages and their parts, so the members are plain pointers.
 */
#include "src/tutorial/tutorial_popup.h"

#include <algorithm>
#include <random>

#include "engine/random.h"
#include "src/app/game_helper.h"
#include "src/app/screen_adaptation.h"
#include "src/tutorial/demo_frame.h"
#include "src/tutorial/tutorial_state.h"

namespace tutorial {

using namespace engine;

namespace {

constexpr const char* kFont = "JELLEE-ROMAN.TTF";
constexpr const char* kPopupName = "TutorialPopup";
constexpr int kScreenZ = 6;
// Where the topic text goes on the topic page, and the room inside the page's text box (the box of
// the picture, less its rounded corners).
constexpr Vec2 kTextPlace{241, 95};
constexpr Rect kTextBox{46, 38, 392, 86};

// One generator serves all popups and gives each demonstration its own seed, so reseeding it makes
// the whole run of later demonstrations repeatable.
std::mt19937& Seeder() {
    static std::mt19937 seeder(engine::CosmeticSeed());
    return seeder;
}

// Popups alive now. The destructor clears the flag only with the last one, so destroying an old
// popup after a new one was built does not let touches through too early.
int g_livePopups = 0;

// The bounding box is in the parent's space, so the world point is converted through the parent
// and not through the button itself.
bool Hit(const Sprite* button, Vec2 world) {
    if (!button || !button->Visible() || !button->Parent()) return false;
    return button->BoundingBox().Contains(button->Parent()->ToNode(world));
}

}  // namespace

void SetDemoSeed(std::uint32_t seed) {
    Seeder().seed(seed);
}

std::unique_ptr<TutorialPopup> TutorialPopup::Create() {
    engine::BuildTimer timer("tutorial");
    std::unique_ptr<TutorialPopup> popup(new TutorialPopup());
    ++g_livePopups;
    popup->Build();
    return popup;
}

std::unique_ptr<Scene> TutorialPopup::createScene() {
    auto scene = Scene::Create();
    scene->AddChild(Create());
    return scene;
}

TutorialPopup::~TutorialPopup() {
    // A popup taken down with its screen (a scene change) must not leave the game deaf to touches.
    if (--g_livePopups == 0) TutorialFlags().isTutorialPop = false;
}

void TutorialPopup::Build() {
    TutorialFlags().isTutorialPop = true;
    SetName(kPopupName);
    // Closing shrinks the whole popup towards the middle of the screen.
    SetAnchor({0.5f, 0.5f});
    SetPosition(ContentSize().width * 0.5f, ContentSize().height * 0.5f);

    AddKeyListener(KeyHandlers{{}, [this](Key key) {
                                   if (key == Key::Back) OnBackKey();
                               }});

    Container = AddChild(Layer::Create());
    Container->SetPosition(LayerOffset());

    Background = Container->AddChild(Sprite::Create("Bg_Transparent.png"), 1);
    Background->SetPosition(320, 568);
    CoverVisibleArea(*Background);

    IndexPage = Container->AddChild(Sprite::Create("TutPop1.png"), 2);
    IndexPage->SetPosition(320, 625);
    IndexPage->SetScale(0);
    IndexClose = IndexPage->AddChild(Sprite::Create("PopCloseBtn.png"));
    IndexClose->SetPosition(445, 520);
    for (int i = 0; i < kObstacleTopics; ++i) {
        auto button = IndexPage->AddChild(Sprite::Create(TopicButtonPicture(i)));
        const IndexPlace at = TopicButtonPlace(i);
        button->SetPosition(at.x, at.y);
        TopicButtons[static_cast<std::size_t>(i)] = button;
    }

    TopicPage = Container->AddChild(Sprite::Create("TutPop2.png"), 3);
    TopicPage->SetPosition(320, 625);
    TopicPage->SetScale(0);
    // TopicShown reads visibility, not scale, so the page must start hidden for the index to take
    // touches.
    TopicPage->SetVisible(false);
    TopicClose = TopicPage->AddChild(Sprite::Create("PopCloseBtn.png"));
    TopicClose->SetPosition(450, 525);
    TopicIcon = TopicPage->AddChild(Sprite::Create(TopicIconPicture(0)));
    TopicIcon->SetPosition(135, 533);
    TitleLabel = TopicPage->AddChild(Label::Create("", kFont, 35));
    TitleLabel->SetTextColor(Color::White());
    TitleLabel->SetOutline(Color{145, 59, 55, 255}, 3);
    TitleLabel->SetPosition(270, 537);
    // Between the topic icon and the close button.
    TitleLabel->SetFitSize({190, 0});
    TextLabel = TopicPage->AddChild(Label::Create("", kFont, 23));
    TextLabel->SetTextColor(Color{130, 51, 47, 255});
    TextLabel->SetAlignment(TextAlign::Center);
    TextLabel->SetPosition(kTextPlace);

    // Claims every touch, so the screen underneath hears none while the popup is up.
    TouchOneByOne touch;
    touch.began = [this](const Touch& t) {
        OnTouchBegan(t.location);
        return true;
    };
    touch.swallow = true;
    AddTouchListener(std::move(touch));

    // A topic without a demonstration (a value left by some other path) opens the index instead.
    if (TutorialFlags().DemoNum != kIndexPage && TutorialFlags().DemoNum != kGeneralTopic &&
        (TutorialFlags().DemoNum < 0 || TutorialFlags().DemoNum >= kObstacleTopics)) {
        Log("tutorial: no topic %d; opening the index", TutorialFlags().DemoNum);
        TutorialFlags().DemoNum = kIndexPage;
    }
    if (TutorialFlags().DemoNum == kIndexPage) {
        IndexPage->RunAction(EaseBackOut(ScaleTo(0.5f, 1.0f)));
        return;
    }
    Background->SetOpacity(0);
    createTutos(TutorialFlags().DemoNum);
    ShowTopic(TutorialFlags().DemoNum, 1.0f);
    TopicPage->SetVisible(true);
    TopicPage->RunAction(Sequence(
        Show(), Delay(0.25f), Call([] { GameHelper::PlayEffect("PopOpenSnd.mp3"); }), ScaleTo(0.25f, 1.0f)));
    // Order 2 is still under the topic page's 3. BackToIndex sets 1 again, under the index page's
    // 2.
    Sprite* background = Background;
    Background->RunAction(Sequence(FadeIn(0.25f), Call([background] { background->SetZOrder(2); })));
}

// The callers here run ShowTopic afterwards, so the label that the frame may rewrite starts with
// the topic's own text.
void TutorialPopup::createTutos(int topic) {
    if (Demo) {
        Demo->SetVisible(false);
        Demo->RemoveFromParent();
        Demo = nullptr;
    }
    auto frame = DemoFrame::Create(topic, TextLabel, static_cast<std::uint32_t>(Seeder()()));
    frame->SetPosition(TopicPage->ContentSize().width * 0.5f, TopicPage->ContentSize().height * 0.52f);
    Demo = TopicPage->AddChild(std::move(frame));
}

void TutorialPopup::ShowTopic(int topic, float textScale) {
    TopicIcon->SetTexture(TopicIconPicture(topic));
    TitleLabel->SetText(TopicTitle(topic));
    TextLabel->SetScale(textScale);
    // The text keeps its place and size where it fits the page's text box; a longer one moves
    // down into the box as far as it must, and one too big for the box is drawn smaller.
    const Rect box = TopicTextBox();
    // Keeps the divisions below from dividing by zero.
    const float scale = textScale > 0 ? textScale : 1.0f;
    // The fit size is in the label's unscaled units: at scale 1.2 the 392 by 86 box allows about
    // 327 by 72.
    TextLabel->SetFitSize({box.size.width / scale, box.size.height / scale});
    TextLabel->SetText(TopicText(topic));
    // The box runs from 38 to 124 and y is the middle of the text. A height of 40 allows 58 to
    // 104, so 95 stays; a height of 70 allows 73 to 89, so the text drops to 89. The inner max
    // keeps the upper limit from falling under the lower one, which std::clamp forbids.
    const float half = 0.5f * TextLabel->ContentSize().height * scale;
    const float y =
        std::clamp(kTextPlace.y, box.MinY() + half, std::max(box.MinY() + half, box.MaxY() - half));
    TextLabel->SetPosition(kTextPlace.x, y);
}

Rect TutorialPopup::TopicTextBox() {
    return kTextBox;
}

bool TutorialPopup::TopicShown() const {
    return TopicPage->Visible();
}
// The index page keeps its full scale behind an open topic page, so the topic page is asked first.
// A popup opened on a topic leaves the index at scale 0.
bool TutorialPopup::IndexShown() const {
    return !TopicShown() && IndexPage->Scale() > 0;
}

// Mirrors the guards of OnTouchBegan. A queued close counts as busy, because its delay runs as the
// popup's own action.
bool TutorialPopup::Idle() const {
    if (closing_ || IsRunningAction()) return false;
    if (TopicShown()) return !TopicPage->IsRunningAction();
    return !IndexPage->IsRunningAction() && IndexPage->Scale() > 0;
}

Sprite* TutorialPopup::ActiveCloseButton() const {
    return TopicShown() ? TopicClose : IndexClose;
}

void TutorialPopup::OnTouchBegan(Vec2 world) {
    if (closing_ || IsRunningAction()) return;
    if (TopicShown()) {
        if (TopicPage->IsRunningAction() || !Hit(TopicClose, world)) return;
        GameHelper::Tap_sound();
        GameHelper::Scale_in_out_once(TopicClose);
        // The script repeats forever, so it has to be stopped before the page shrinks away.
        if (Demo) Demo->StopAllActions();
        // DemoNum still holds the value the popup opened with, since choosing a topic on the index
        // does not write it.
        if (TutorialFlags().DemoNum != kIndexPage)
            CloseAfter(0.2f);
        else
            BackToIndex();
        return;
    }
    // Nothing on the index counts until it has finished growing in.
    if (IndexPage->IsRunningAction() || IndexPage->Scale() <= 0) return;
    if (Hit(IndexClose, world)) {
        GameHelper::Tap_sound();
        GameHelper::Scale_in_out_once(IndexClose);
        CloseAfter(0.2f);
        return;
    }
    for (int i = 0; i < kObstacleTopics; ++i) {
        Sprite* button = TopicButtons[static_cast<std::size_t>(i)];
        if (!Hit(button, world)) continue;
        GameHelper::Tap_sound();
        GameHelper::Scale_in_out_once(button);
        createTutos(i);
        ShowTopic(i, IndexTextScale(i));
        TopicPage->SetScale(0);
        TopicPage->SetVisible(true);
        TopicPage->RunAction(Sequence(Show(), Delay(0.1f),
                                      Call([] { GameHelper::PlayEffect("PopOpenSnd.mp3"); }),
                                      ScaleTo(0.25f, 1.0f)));
        Sprite* background = Background;
        Background->RunAction(Sequence(Delay(0.1f), Call([background] { background->SetZOrder(2); })));
        return;
    }
}

// Hide comes last: TopicShown stays true while the page shrinks, and the page's running action
// keeps touches from reaching the index until then.
void TutorialPopup::BackToIndex() {
    TopicPage->RunAction(Sequence(Delay(0.1f), Call([] { GameHelper::PlayEffect("PopCloseSnd.mp3"); }),
                                  ScaleTo(0.25f, 0), Hide()));
    Sprite* background = Background;
    Background->RunAction(Sequence(Delay(0.1f), Call([background] { background->SetZOrder(1); })));
}

// Unlike the close buttons, this does not wait for a page animation to finish; only a close
// already under way stops it.
void TutorialPopup::OnBackKey() {
    if (closing_ || closeQueued_) return;
    CloseAfter(0.5f);
}

void TutorialPopup::CloseAfter(float seconds) {
    if (closeQueued_) return;
    closeQueued_ = true;
    // Run as the popup's own action, so touches wait while it is pending.
    RunAction(Sequence(Delay(seconds), Call([this] { closeFun(); })));
}

// May be called directly as well as from CloseAfter; whichever call comes second finds closing_
// set and returns.
void TutorialPopup::closeFun() {
    if (closing_) return;
    closing_ = true;
    closeQueued_ = true;
    Background->SetVisible(false);
    // The flag drops only after the shrink, so the screen below keeps ignoring touches until the
    // popup is out of view.
    RunAction(Sequence(Call([] { GameHelper::PlayEffect("PopCloseSnd.mp3"); }), ScaleTo(0.25f, 0),
                       Call([] { TutorialFlags().isTutorialPop = false; }), RemoveSelf()));
}

TutorialPopup* OpenTutorialPopup(Node& screen) {
    return screen.AddChild(TutorialPopup::Create(), kScreenZ);
}

// Looks at direct children only and skips a popup already being removed, so a new one can be
// opened in its place.
TutorialPopup* FindTutorialPopup(const Node& screen) {
    for (const auto& child : screen.Children()) {
        auto* popup = dynamic_cast<TutorialPopup*>(child.get());
        if (popup && !popup->IsBeingRemoved()) return popup;
    }
    return nullptr;
}

}  // namespace tutorial
