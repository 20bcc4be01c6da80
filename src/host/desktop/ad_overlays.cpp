#include "src/host/desktop/ad_overlays.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "src/host/host_activity.h"

namespace host {
namespace {

constexpr const char* kFont = "JELLEE-ROMAN.TTF";
// Above anything a screen or popup puts on its scene.
constexpr int kOverlayZ = 100000;
// The strip's height in scene units; its width is taken from the visible size when it is built.
constexpr float kBannerHeight = 100.0f;
// Marks the children of an overlay that answer a touch.
constexpr int kButtonTag = 7001;

// A plain rectangle of colour.
class ColorBox final : public engine::Node {
  public:
    ColorBox(engine::Size size, engine::Color fill) : fill_(fill) { SetContentSize(size); }

    void Draw(engine::Renderer& renderer, const engine::Transform& world, int opacity) override {
        const engine::Size s = ContentSize();
        engine::Color c = fill_;
        // The fill's own alpha is scaled by the inherited opacity: 230 at opacity 128 gives 230 *
        // 128 / 255 = 115.
        c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
        const engine::Vec2 p0 = world.Apply({0, 0});
        const engine::Vec2 p1 = world.Apply({s.width, 0});
        const engine::Vec2 p2 = world.Apply({s.width, s.height});
        const engine::Vec2 p3 = world.Apply({0, s.height});
        // Two triangles share the diagonal from p0 to p2. The corners were transformed one by one,
        // so a rotated or scaled parent still gets a correct quad.
        renderer.DrawTriangles(nullptr, {{p0, {0, 0}, c},
                                         {p1, {1, 0}, c},
                                         {p2, {1, 1}, c},
                                         {p0, {0, 0}, c},
                                         {p2, {1, 1}, c},
                                         {p3, {0, 1}, c}});
    }

  private:
    engine::Color fill_;
};

// Returns the label so that callers can change it further: the countdown gives it a name and new
// text, the banner other colours.
engine::Label* AddText(engine::Node& parent, const std::string& text, float size, engine::Vec2 at) {
    auto* label = parent.AddChild(engine::Label::Create(text, kFont, size));
    label->SetPosition(at);
    label->SetOutline(engine::Color::Black(), 2);
    return label;
}

// A box with a caption; its name is what a touch on it reports.
engine::Node* AddButton(engine::Node& parent, const char* name, const std::string& caption,
                        engine::Vec2 centre, engine::Size size, engine::Color fill) {
    auto* button = parent.AddChild(std::make_unique<ColorBox>(size, fill));
    button->SetName(name);
    // Tapped looks for this tag, so a child without it, such as the dimmed backdrop or a plain
    // text, never ends the overlay.
    button->SetTag(kButtonTag);
    button->SetAnchor({0.5f, 0.5f});
    button->SetPosition(centre);
    // The caption is a child of the box, so its position counts from the box's corner: (40, 40)
    // for an 80 by 80 button.
    AddText(*button, caption, 34, {size.width / 2, size.height / 2});
    return button;
}

// A full-screen overlay that reports one outcome, once: from a button, the back key, its timer,
// or (as "closed early") when it is destroyed without one.
class Overlay final : public engine::Node {
  public:
    using Outcome = std::function<void(const std::string& button)>;

    Overlay(const char* name, std::weak_ptr<bool> alive, std::string backButton, Outcome outcome,
            std::uint8_t dim = 230)
        : alive_(std::move(alive)), backButton_(std::move(backButton)), outcome_(std::move(outcome)) {
        SetName(name);
        const engine::Size visible = engine::Director::Get().VisibleSize();
        SetContentSize(visible);
        AddChild(std::make_unique<ColorBox>(visible, engine::Color{10, 12, 24, dim}));
        // Accepting every touch at its start is what brings the matching end to Tapped, wherever
        // on the screen it began.
        AddTouchListener(engine::TouchOneByOne{
            .began = [](const engine::Touch&) { return true; },
            .moved = nullptr,
            .ended = [this](const engine::Touch& touch) { Tapped(touch.location); },
            .cancelled = nullptr,
            .swallow = true,
        });
        AddKeyListener(engine::KeyHandlers{
            .pressed =
                [this](engine::Key key) {
                    // Back takes the same route as a tap on the button named by backButton_, so
                    // callers need no separate case for it.
                    if (key == engine::Key::Back) Finish(backButton_);
                },
            .released = nullptr,
        });
    }

    ~Overlay() override {
        // The scene can be dropped with the overlay still on it. Reporting here means the caller
        // still hears an outcome and is not left waiting for one.
        if (!finished_) Report(backButton_);
    }

    void Finish(const std::string& button) {
        if (finished_) return;
        // Set before reporting, so that a second Finish from inside the callback returns at once
        // and the destructor does not report again.
        finished_ = true;
        Report(button);
        RemoveFromParent();
    }

  private:
    // The place where the finger lifts decides: sliding off a button before letting go cancels the
    // tap. Only direct children are tested, so buttons must be added to the overlay itself and not
    // to a panel inside it.
    void Tapped(engine::Vec2 location) {
        for (const auto& child : Children()) {
            if (child->Tag() == kButtonTag && child->WorldBoundingBox().Contains(location)) {
                Finish(child->Name());
                // Finish has taken the overlay off its parent, so the loop over the children must
                // not go on.
                return;
            }
        }
    }

    void Report(const std::string& button) {
        // The outcome may lead back into the host that owned the presenter, so nothing is called
        // once the presenter is gone.
        if (alive_.expired() || !outcome_) return;
        // Moved to a local first: the member is empty before the call, so the callback cannot run
        // twice, and it stays alive while it runs.
        auto outcome = std::move(outcome_);
        outcome_ = nullptr;
        outcome(button);
    }

    std::weak_ptr<bool> alive_;
    std::string backButton_;
    Outcome outcome_;
    bool finished_ = false;
};

// Returns null, after logging, when no scene is running; the caller must then answer its own
// callback.
engine::Scene* RunningScene(const char* what) {
    engine::Scene* scene = engine::Director::Get().RunningScene();
    if (!scene) engine::Log("desktop host: no scene to show the %s on", what);
    return scene;
}

}  // namespace

OverlayAdPresenter::OverlayAdPresenter() : alive_(std::make_shared<bool>(true)) {
    // The callback holds a bare pointer to the presenter and is registered under it, so the
    // destructor has to remove it by the same key.
    engine::Director::Get().AddLateUpdate(this, [this](float) { KeepBannerOnScene(); });
}

OverlayAdPresenter::~OverlayAdPresenter() {
    // Expires the weak pointers held by overlays still on a scene, which from here on report
    // nothing.
    alive_.reset();
    engine::Director::Get().RemoveLateUpdate(this);
}

void OverlayAdPresenter::ShowRewarded(const char* network, std::function<void(bool)> completion) {
    engine::Scene* scene = RunningScene("rewarded video");
    if (!scene) {
        // Answered inside the call. The desktop host marks a full-screen advertisement as showing
        // before it calls, so this answer also clears that mark.
        completion(false);
        return;
    }
    // No button is named "Watched"; only the timer reports it. The close button, the back key and
    // a lost scene all report kCloseName and so complete with false.
    auto overlay = std::make_unique<Overlay>(
        kRewardedName, alive_, kCloseName,
        [completion = std::move(completion)](const std::string& button) { completion(button == "Watched"); });
    const engine::Size size = overlay->ContentSize();
    AddText(*overlay, std::string("Rewarded video (") + network + ")", 44,
            {size.width / 2, size.height * 0.62f});
    engine::Label* countdown = AddText(*overlay, "5", 120, {size.width / 2, size.height / 2});
    countdown->SetName(kCountdownName);
    // The centre lies 60 units in from both edges and the box reaches 40 further, which leaves a
    // margin of 20.
    AddButton(*overlay, kCloseName, "X", {size.width - 60, size.height - 60}, {80, 80}, {150, 40, 40, 255});
    Overlay* shown = scene->AddChild(std::move(overlay), kOverlayZ);
    // Shared, so that the count carries over from one call to the next even if the callback itself
    // is copied.
    auto elapsed = std::make_shared<float>(0.0f);
    shown->ScheduleEvery("countdown", 0, [shown, countdown, elapsed](float dt) {
        *elapsed += dt;
        const float left = kRewardedSeconds - *elapsed;
        if (left <= 0) {
            // Finish removes the overlay together with its countdown label, so the text must not
            // be touched afterwards.
            shown->Finish("Watched");
            return;
        }
        // Rounded up, so the display starts at 5 and never shows 0: after 1.2 seconds 3.8 are left
        // and it reads 4.
        countdown->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    });
    engine::Log("desktop host: rewarded video from %s, %.0f s", network, double{kRewardedSeconds});
}

void OverlayAdPresenter::ShowInterstitial(const char* network, std::function<void()> closed) {
    engine::Scene* scene = RunningScene("interstitial");
    if (!scene) {
        closed();
        return;
    }
    auto overlay = std::make_unique<Overlay>(kInterstitialName, alive_, kCloseName,
                                             [closed = std::move(closed)](const std::string& button) {
                                                 // Every way out of this overlay reports kCloseName,
                                                 // so `closed` runs for a tap, the back key and a
                                                 // lost scene alike.
                                                 if (button == kCloseName) closed();
                                             });
    const engine::Size size = overlay->ContentSize();
    AddText(*overlay, std::string("Advertisement (") + network + ")", 48, {size.width / 2, size.height / 2});
    AddButton(*overlay, kCloseName, "X", {size.width - 60, size.height - 60}, {80, 80}, {150, 40, 40, 255});
    scene->AddChild(std::move(overlay), kOverlayZ);
    engine::Log("desktop host: interstitial from %s", network);
}

void OverlayAdPresenter::ShowBanner(const char* network) {
    bannerWanted_ = true;
    // Compares the text of the names. The same network asking again keeps its strip.
    if (bannerNetwork_ != network) {
        // Another network's strip replaces the one on the scene.
        if (engine::Scene* scene = engine::Director::Get().RunningScene()) {
            if (engine::Node* old = scene->ChildByName(kBannerName)) old->RemoveFromParent();
        }
        bannerNetwork_ = network;
    }
    // Puts the strip up now instead of at the next late update.
    KeepBannerOnScene();
}

void OverlayAdPresenter::HideBanner() {
    // Cleared before the strip is removed; while it is set, the next late update would put a new
    // strip up.
    bannerWanted_ = false;
    if (engine::Scene* scene = engine::Director::Get().RunningScene()) {
        if (engine::Node* banner = scene->ChildByName(kBannerName)) banner->RemoveFromParent();
    }
}

// Each screen is a new scene; the strip follows onto every one while the banner is up.
void OverlayAdPresenter::KeepBannerOnScene() {
    if (!bannerWanted_) return;
    engine::Scene* scene = engine::Director::Get().RunningScene();
    if (!scene) return;
    engine::Node* existing = scene->ChildByName(kBannerName);
    // A strip already on its way out does not count, so its replacement can be added without
    // waiting.
    if (existing && !existing->IsBeingRemoved()) return;
    const float width = engine::Director::Get().VisibleSize().width;
    auto strip =
        std::make_unique<ColorBox>(engine::Size{width, kBannerHeight}, engine::Color{235, 235, 240, 255});
    strip->SetName(kBannerName);
    auto* label =
        AddText(*strip, "Advertisement - " + bannerNetwork_ + " banner", 30, {width / 2, kBannerHeight / 2});
    // The light strip needs dark text, and a zero-width outline in place of the black one AddText
    // sets.
    label->SetTextColor({40, 40, 60, 255});
    label->SetOutline({255, 255, 255, 255}, 0);
    // Below the full-screen overlays, above the screen itself.
    scene->AddChild(std::move(strip), kOverlayZ - 1);
}

void OverlayAdPresenter::AskReview(std::function<void(bool)> completion) {
    engine::Scene* scene = RunningScene("review question");
    if (!scene) {
        completion(false);
        return;
    }
    auto overlay = std::make_unique<Overlay>(
        kReviewName, alive_, kNoName,
        [completion = std::move(completion)](const std::string& button) { completion(button == kYesName); },
        160);  // a dialog over the game, which stays in view
    const engine::Size panel{520, 360};
    auto* back = overlay->AddChild(std::make_unique<ColorBox>(panel, engine::Color{45, 50, 80, 255}));
    back->SetAnchor({0.5f, 0.5f});
    back->SetPosition({overlay->ContentSize().width / 2, overlay->ContentSize().height * 0.5f});
    const engine::Size size = overlay->ContentSize();
    AddText(*overlay, "Enjoying the game?", 50, {size.width / 2, size.height * 0.58f});
    AddText(*overlay, "Leave a review in the store", 34, {size.width / 2, size.height * 0.52f});
    // The two buttons are 220 wide with centres 130 either side of the middle, so each spans 20 to
    // 240 from it: a gap of 40 between them, and 20 left to the panel's edge at 260.
    AddButton(*overlay, kYesName, "Review", {size.width / 2 - 130, size.height * 0.42f}, {220, 90},
              {40, 140, 70, 255});
    AddButton(*overlay, kNoName, "Not now", {size.width / 2 + 130, size.height * 0.42f}, {220, 90},
              {110, 110, 120, 255});
    scene->AddChild(std::move(overlay), kOverlayZ);
}

// Looks for the interstitial alone; a rewarded video or the review question gives None. `tap` is
// written only when the result is Tappable.
HostOverlay OverlayAdPresenter::OverlayOnTop(engine::Vec2& tap) {
    engine::Scene* scene = engine::Director::Get().RunningScene();
    engine::Node* ad = scene ? scene->ChildByName(kInterstitialName) : nullptr;
    if (!ad) return HostOverlay::None;
    engine::Node* close = ad->ChildByName(kCloseName);
    // An overlay being removed still hangs on the scene for a moment; Busy tells the caller to
    // wait rather than tap.
    if (!close || ad->IsBeingRemoved()) return HostOverlay::Busy;
    const engine::Rect box = close->WorldBoundingBox();
    tap = {box.MidX(), box.MidY()};
    return HostOverlay::Tappable;
}

std::unique_ptr<HostActivity> MakeDesktopHost(DesktopHostOptions options) {
    return std::make_unique<DesktopHost>(std::move(options), std::make_unique<OverlayAdPresenter>());
}

}  // namespace host
