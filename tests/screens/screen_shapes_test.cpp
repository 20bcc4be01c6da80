// Every screen that --open can show, at the window shapes of today's phones (9:21 to 9:16), a
// tablet (3:4) and landscape, launched the way the game launches and drawn headless: full-screen
// art and dimming layers leave no edge of the window uncovered outside the banner strip, no label
// is drawn wider than its box, and the hint tools' prices stay above the banner strip.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "src/app/application.h"
#include "src/app/game_options.h"
#include "src/app/named_screens.h"
#include "src/app/rate_us_popup.h"
#include "src/app/screen_adaptation.h"
#include "src/host/desktop/ad_overlays.h"
#include "src/host/host_activity.h"
#include "src/play/hint_tools.h"
#include "src/play/named_screens.h"
#include "src/play/play_area.h"
#include "src/play/popup_shell.h"
#include "src/tutorial/named_screens.h"
#include "src/tutorial/play_hookup.h"
#include "src/tutorial/tutorial_popup.h"
#include "src/tutorial/tutorial_state.h"

namespace {

using engine::Color;
using engine::Label;
using engine::Node;
using engine::Rect;

struct Shape {
    int width;
    int height;
};
void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}
const Shape kShapes[] = {{640, 1136}, {540, 960}, {1080, 2340}, {1080, 2520}, {1536, 2048}, {2340, 1080}};

// No picture of the game has this colour, so a pixel of it is one nothing was drawn on.
constexpr Color kClear{255, 0, 255, 255};

void Quiet(const std::string&) {}

// The screens of the --open list that `keep` takes.
std::vector<std::string> ScreenNames(bool (*keep)(const std::string&)) {
    InstallNamedAppScreens();
    play::InstallNamedPlayScreens();
    tutorial::InstallNamedTutorialScreens();
    std::vector<std::string> names;
    for (const NamedScreen& s : NamedScreens())
        if (keep(s.name)) names.push_back(s.name);
    return names;
}
bool AnyScreen(const std::string&) {
    return true;
}
bool OverThePlayScreen(const std::string& name) {
    return name != "splash" && name != "home";
}
bool TutorialTopic(const std::string& name) {
    return name.rfind("tutorial-", 0) == 0 && name != "tutorial-index";
}

bool ShownOnScreen(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (!n->Visible() || n->IsBeingRemoved() || n->ScaleX() == 0 || n->ScaleY() == 0) return false;
    return true;
}

void ForEachNode(const Node& node, const std::function<void(const Node&)>& fn) {
    fn(node);
    for (const auto& child : node.Children()) ForEachNode(*child, fn);
}

class ScreenShapesTest : public testing::TestWithParam<std::tuple<std::string, Shape>> {
  protected:
    void SetUp() override {
        engine::SetLogSink(&Quiet);
        const Shape shape = std::get<1>(GetParam());
        engine::Director& d = engine::Director::Get();
        d.Reset();
        renderer_ = engine::Renderer::CreateHeadless(shape.width, shape.height);
        ASSERT_NE(renderer_, nullptr);
        d.SetRenderer(renderer_.get());
        d.SetClearColor(kClear);
        engine::SetAssetFolder(LINKLOOP_BINARY_DIR "/assets");
        engine::InstallSettings(engine::MakeMemorySettings());
        engine::InstallAudio(std::make_unique<engine::SilentAudio>());
        host::DesktopHostOptions options;
        options.dataDir = testing::TempDir();
        options.exitGame = [] {};
        options.copyToClipboard = [](const std::string&) {};
        host::InstallHost(host::MakeDesktopHost(options));
        TutorialFlags().isTutorialPop = false;
        RateUsState().isRateUsPopup = false;

        linkloop::GameOptions open;
        open.open = std::get<0>(GetParam());
        linkloop::SetCurrentOptions(open);
        const NamedScreen* screen = FindNamedScreen(open.open);
        ASSERT_NE(screen, nullptr);
        // Connected as the game's start connects them.
        app_ = std::make_unique<Application>([] {
            play::ConnectToHomeScreen();
            play::InstallPopups();
            tutorial::InstallPlayHooks();
        });
        app_->FinishLaunching();
        // Until the opener has set its state up (over the play screen, once the board dealt has
        // settled), then as long as the state takes to settle.
        constexpr double kFrame = 1.0 / 60.0;
        for (int i = 0; i < 60 * 60 && NamedScreenStateSetAt() < 0; ++i)
            d.RunFrame(static_cast<float>(kFrame));
        const double setAt = NamedScreenStateSetAt();
        ASSERT_GE(setAt, 0) << "the state of " << screen->name << " was not set up within a minute";
        const int frames = static_cast<int>(std::ceil(screen->settleSeconds * 60.0));
        for (int i = 0; i < frames; ++i) d.RunFrame(static_cast<float>(kFrame));
        // The list's shot time is when a shot of the default seed's boards shows the settled state.
        EXPECT_LE(setAt + screen->settleSeconds, screen->readySeconds + kFrame)
            << "--open list gives " << screen->name << " too early a time: its state was set up at " << setAt
            << " s";
    }

    void TearDown() override {
        app_.reset();
        host::InstallHost(nullptr);
        engine::Director::Get().Reset();
        engine::Director::Get().SetRenderer(nullptr);
        engine::MainQueue().Drain();
        linkloop::SetCurrentOptions({});
        engine::SetLogSink(nullptr);
    }

    // Draws the running scene, turned pictures (the level-complete rays) included, and reads it
    // back, ARGB.
    std::vector<Uint32> DrawAndRead() {
        engine::Director::Get().Draw();
        const int w = renderer_->Width(), h = renderer_->Height();
        std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        if (SDL_RenderReadPixels(renderer_->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) !=
            0)
            ADD_FAILURE() << "cannot read the frame back: " << SDL_GetError();
        return pixels;
    }

    // The first pixel of the clear colour on the window's outer two rows and columns, leaving out
    // the band of the banner strip along the bottom; "" when there is none.
    std::string UncoveredEdge(const std::vector<Uint32>& pixels) const {
        const int w = renderer_->Width(), h = renderer_->Height();
        const float pixelsPerUnit = static_cast<float>(w) / Screen().ViewResolutionSize.width;
        // Rows from the top; the strip's top edge is BannerStripTop() units above the bottom.
        const int bandTop = h - static_cast<int>(std::floor(BannerStripTop().y * pixelsPerUnit));
        const Uint32 clear = 0xFF000000u | (Uint32{kClear.r} << 16) | (Uint32{kClear.g} << 8) | kClear.b;
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x] == clear; };
        std::ostringstream where;
        for (int y = 0; y < bandTop; ++y) {
            for (int x : {0, 1, w - 2, w - 1}) {
                if (at(x, y)) {
                    where << "pixel (" << x << ", " << y << ") from the top left";
                    return where.str();
                }
            }
        }
        for (int y : {0, 1}) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y)) {
                    where << "pixel (" << x << ", " << y << ") from the top left";
                    return where.str();
                }
            }
        }
        return {};
    }

    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<Application> app_;
};

// No edge of the window shows the clear colour outside the banner strip's band. Over the play
// screen, a dimming layer also covers the window by itself: with the screen's background taken
// away, the edges still show the dim; a play screen without one shows the clear colour then, which
// is how this test knows it can see an uncovered edge at all.
TEST_P(ScreenShapesTest, ArtAndDimmingLayersCoverTheWindowOutsideTheBannerStrip) {
    EXPECT_EQ(UncoveredEdge(DrawAndRead()), "") << "the clear colour shows at the window's edge";

    const std::string& name = std::get<0>(GetParam());
    play::PlayArea* area = play::PlayArea::Running();
    if (!OverThePlayScreen(name)) return;
    ASSERT_NE(area, nullptr);
    engine::Scene* scene = engine::Director::Get().RunningScene();
    const bool interstitial = scene->ChildByName(host::OverlayAdPresenter::kInterstitialName) != nullptr;
    if (name == "ad-interstitial") {
        ASSERT_TRUE(interstitial);
    }
    const bool dimmed =
        area->PopupBackdrop->Opacity() > 0 || play::PopupShell::Of(*area)->Hints().Placing() ||
        tutorial::FindTutorialPopup(*area) != nullptr || interstitial || RateUsState().isRateUsPopup;
    area->PlayBackground->SetVisible(false);
    const std::string uncovered = UncoveredEdge(DrawAndRead());
    if (dimmed)
        EXPECT_EQ(uncovered, "") << "the dimming layer leaves the window's edge uncovered";
    else
        EXPECT_NE(uncovered, "") << "without its background the screen should show the clear colour";
}

// No label is drawn larger than its box or wider than the picture it is on; a tutorial topic's
// text stays inside the page's text box; the open hint tools' prices sit above the banner's band.
TEST_P(ScreenShapesTest, TextAndPricesStayInsideTheirPlaces) {
    ForEachNode(*engine::Director::Get().RunningScene(), [](const Node& node) {
        const auto* label = dynamic_cast<const Label*>(&node);
        if (!label || label->Text().empty() || !ShownOnScreen(*label)) return;
        const engine::Size size = label->ContentSize();
        const engine::Size fit = label->FitSize();
        if (fit.width > 0) {
            EXPECT_LE(size.width, fit.width + 0.5f) << '"' << label->Text() << '"';
        }
        if (fit.height > 0) {
            EXPECT_LE(size.height, fit.height + 0.5f) << '"' << label->Text() << '"';
        }
        const auto* picture = dynamic_cast<const engine::Sprite*>(label->Parent());
        if (!picture || picture->ContentSize().width <= 0) return;
        const Rect box = label->BoundingBox();
        EXPECT_GE(box.MinX(), -0.5f) << '"' << label->Text() << "\" leaves its picture on the left";
        EXPECT_LE(box.MaxX(), picture->ContentSize().width + 0.5f)
            << '"' << label->Text() << "\" leaves its picture on the right";
    });

    const std::string& name = std::get<0>(GetParam());
    if (!OverThePlayScreen(name)) return;
    play::PlayArea* area = play::PlayArea::Running();
    ASSERT_NE(area, nullptr);
    if (TutorialTopic(name)) {
        tutorial::TutorialPopup* popup = tutorial::FindTutorialPopup(*area);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->TopicShown());
        const Rect inside = tutorial::TutorialPopup::TopicTextBox();
        const Rect text = popup->TextLabel->BoundingBox();
        EXPECT_GE(text.MinX(), inside.MinX() - 0.5f) << popup->TextLabel->Text();
        EXPECT_LE(text.MaxX(), inside.MaxX() + 0.5f) << popup->TextLabel->Text();
        EXPECT_GE(text.MinY(), inside.MinY() - 0.5f) << popup->TextLabel->Text();
        EXPECT_LE(text.MaxY(), inside.MaxY() + 0.5f) << popup->TextLabel->Text();
    }
    const play::HintTools& hints = play::PopupShell::Of(*area)->Hints();
    for (int k = 0; k < 2; ++k) {
        if (!hints.Unlocked(k)) continue;
        const Rect box = hints.HintPriceTags[static_cast<std::size_t>(k)]->WorldBoundingBox();
        EXPECT_GE(box.MinY(), BannerBandTop() - 0.01f) << "price of tool " << k;
        EXPECT_LE(box.MaxY(), Screen().ViewResolutionSize.height) << "price of tool " << k;
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<std::string, Shape>>& info) {
    std::string name = std::get<0>(info.param);
    for (char& c : name)
        if (c == '-') c = '_';
    const Shape s = std::get<1>(info.param);
    return name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         testing::Combine(testing::ValuesIn(ScreenNames(&AnyScreen)),
                                          testing::ValuesIn(kShapes)),
                         CaseName);

}  // namespace
