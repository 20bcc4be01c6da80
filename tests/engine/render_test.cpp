#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions.h"
#include "engine/copy_maker.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/pixel_row.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;
using engine_test::LogLinesContaining;

namespace {

struct Rgb {
    int r, g, b;
};

// Renders headless at one pixel per unit, so layout points are pixel centres.
class RenderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer_ = Renderer::CreateHeadless(200, 100);
        ASSERT_NE(renderer_, nullptr);
        Director::Get().SetRenderer(renderer_.get());
        Director::Get().SetDesignResolution({200, 100}, ResolutionPolicy::FixedWidth);
        auto scene = Scene::Create();
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
        shot_ = (std::filesystem::temp_directory_path() /
                 ("engine_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                    .string();
    }
    void TearDown() override {
        Director::Get().Reset();
        Director::Get().SetRenderer(nullptr);
        renderer_.reset();
        std::remove(shot_.c_str());
        EngineTest::TearDown();
    }
    // Colour at layout point (x, y), y up, from a saved frame.
    Rgb At(float x, float y) {
        if (!loaded_) Capture();
        const int px = static_cast<int>(x), py = static_cast<int>(100 - y);
        const Uint32 pixel = engine::PixelRow(frame_, py)[px];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, frame_->format, &r, &g, &b);
        return {r, g, b};
    }
    void Capture() {
        ReleaseFrame();
        ASSERT_TRUE(Director::Get().SaveFrame(shot_));
        SDL_Surface* raw = IMG_Load(shot_.c_str());
        ASSERT_NE(raw, nullptr);
        frame_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        loaded_ = true;
    }
    void ReleaseFrame() {
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = nullptr;
        loaded_ = false;
    }
    ~RenderTest() override { ReleaseFrame(); }
    // A new scene on a 400 x 200 target: two pixels a layout unit.
    void StartAtTwoPixelsAUnit() {
        Director::Get().Reset();
        renderer_ = Renderer::CreateHeadless(400, 200);
        Director::Get().SetRenderer(renderer_.get());
        Director::Get().SetDesignResolution({200, 100}, ResolutionPolicy::FixedWidth);
        auto scene = Scene::Create();
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
    }

    std::unique_ptr<Renderer> renderer_;
    Scene* scene_ = nullptr;
    std::string shot_;
    SDL_Surface* frame_ = nullptr;
    bool loaded_ = false;
};

void ExpectColour(Rgb got, Rgb want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(RenderTest, SpriteCoversItsBoxUprightAndTurned) {
    Sprite* s = scene_->AddChild(Sprite::Create("red_40x20.png"));
    s->SetPosition(100, 50);
    ExpectColour(At(100.5f, 50.5f), kRed);
    ExpectColour(At(81, 50.5f), kRed);
    ExpectColour(At(122, 50.5f), kBlack);
    ExpectColour(At(100.5f, 62), kBlack);
    EXPECT_EQ(renderer_->FrameStats().copies, 1);

    s->SetRotation(90);  // now 20 wide and 40 tall
    ReleaseFrame();
    ExpectColour(At(100.5f, 68), kRed);
    ExpectColour(At(113, 50.5f), kBlack);
    EXPECT_EQ(renderer_->FrameStats().copies, 1);

    s->SetRotation(45);  // off the right angles: blended by the engine itself, no triangles
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kRed);
    ExpectColour(At(81, 69), kBlack);
    ExpectColour(At(100.5f, 62), kRed);  // beyond the upright box, inside the turned one
    EXPECT_EQ(renderer_->FrameStats().triangleQuads, 0);
    EXPECT_EQ(renderer_->FrameStats().surfaceBlends, 1);

    // Parent transforms apply: a parent scaled by 2 doubles the sprite.
    s->SetRotation(0);
    auto holder = Node::Create();
    holder->SetPosition(100, 50);
    holder->SetScale(2);
    Node* h = scene_->AddChild(std::move(holder));
    s->SetVisible(false);
    Sprite* inner = h->AddChild(Sprite::Create("red_40x20.png"));
    inner->SetPosition(0, 0);
    ReleaseFrame();
    ExpectColour(At(62, 50.5f), kRed);
    ExpectColour(At(100.5f, 69), kRed);
}

// Plain-colour triangles given in the node's own space.
class Triangles final : public Node {
  public:
    explicit Triangles(std::vector<Vertex> vertices) : vertices_(std::move(vertices)) {}
    void Draw(Renderer& renderer, const Transform& world, int) override {
        std::vector<Vertex> placed = vertices_;
        for (Vertex& v : placed) v.position = world.Apply(v.position);
        renderer.DrawTriangles(nullptr, placed);
    }

  private:
    std::vector<Vertex> vertices_;
};

// A box of two triangles fills the pixels whose centres it covers, as a GPU fills them: an edge
// through a pixel's centre takes it on the top and left, not on the bottom and right.
TEST_F(RenderTest, ABoxOfTwoTrianglesFillsThePixelsWhoseCentresItCovers) {
    // Pixel columns 20.5 to 30.5 and rows 59.375 to 69.6 (layout y is up: 100 - row).
    const Vec2 tl{20.5f, 40.625f}, tr{30.5f, 40.625f}, br{30.5f, 30.4f}, bl{20.5f, 30.4f};
    const Color red{255, 0, 0, 255};
    scene_->AddChild(std::make_unique<Triangles>(std::vector<Vertex>{{tl, {0, 0}, red},
                                                                     {tr, {1, 0}, red},
                                                                     {br, {1, 1}, red},
                                                                     {tl, {0, 0}, red},
                                                                     {br, {1, 1}, red},
                                                                     {bl, {0, 1}, red}}));
    // The same half of another box twice covers only that half (its bottom-left corner stays empty).
    const Vec2 htl{100, 80}, htr{140, 80}, hbr{140, 40};
    scene_->AddChild(std::make_unique<Triangles>(std::vector<Vertex>{{htl, {0, 0}, red},
                                                                     {htr, {1, 0}, red},
                                                                     {hbr, {1, 1}, red},
                                                                     {htl, {0, 0}, red},
                                                                     {htr, {1, 0}, red},
                                                                     {hbr, {1, 1}, red}}));
    Director::Get().DrawFrame();
    struct Case {
        int column, row;
        bool filled;
    };
    const Case cases[] = {
        {25, 58, false}, {25, 59, true},   {25, 69, true}, {25, 70, false},  // top and bottom edges
        {19, 64, false}, {20, 64, true},   {29, 64, true}, {30, 64, false},  // left and right edges
        {135, 25, true}, {105, 55, false},                                   // the half box: its corners
    };
    for (const Case& c : cases) {
        const Rgb got = At(static_cast<float>(c.column) + 0.5f, 100.0f - static_cast<float>(c.row) - 0.5f);
        ExpectColour(got, c.filled ? kRed : kBlack);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "pixel " << c.column << ", " << c.row;
            break;
        }
    }
}

// Plain-colour triangles blend by their alpha, on the surface and through the renderer alike,
// whatever was drawn before them.
TEST_F(RenderTest, PlainTrianglesBlendByTheirAlpha) {
    const Color half{255, 0, 0, 128};
    // A box (filled on the surface) and a single triangle (drawn by the renderer).
    scene_->AddChild(std::make_unique<Triangles>(std::vector<Vertex>{{{10, 10}, {0, 0}, half},
                                                                     {{50, 10}, {1, 0}, half},
                                                                     {{50, 50}, {1, 1}, half},
                                                                     {{10, 10}, {0, 0}, half},
                                                                     {{50, 50}, {1, 1}, half},
                                                                     {{10, 50}, {0, 1}, half}}));
    scene_->AddChild(std::make_unique<Triangles>(std::vector<Vertex>{
        {{100, 10}, {0, 0}, half}, {{180, 10}, {1, 0}, half}, {{100, 90}, {0, 1}, half}}));
    Director::Get().DrawFrame();
    ExpectColour(At(30, 30), {128, 0, 0});
    ExpectColour(At(110, 20), {128, 0, 0});
}

TEST_F(RenderTest, OffscreenPicturesAreSkippedAndOpaqueOnesCopied) {
    Sprite* parked = scene_->AddChild(Sprite::Create("red_40x20.png"));
    parked->SetPosition(100000, 100000);
    parked->SetRotation(90);
    Sprite* shown = scene_->AddChild(Sprite::Create("green_16.png"));
    shown->SetPosition(100, 50);
    ExpectColour(At(100.5f, 50.5f), kGreen);
    EXPECT_EQ(renderer_->FrameStats().copies, 1);
    EXPECT_TRUE(shown->GetTexture()->IsOpaque());
    EXPECT_TRUE(LoadTexture("no_such.png")->IsOpaque());
    EXPECT_FALSE(Texture::MakeSolid(2, 2, Color{1, 2, 3, 200})->IsOpaque());
}

// A turned picture of opaque 8 x 8 blocks, wider and taller than the pieces the engine's blend
// works in: every pixel well inside a block shows that block's colour exactly, and every pixel
// well outside the picture is untouched.
TEST_F(RenderTest, TurnedPicturesCoverEveryPixelOnceWithTheRightTexel) {
    constexpr int kW = 96, kH = 40, kBlock = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto blockColour = [](int bx, int by) {
        return 0xFF000000u | static_cast<Uint32>((bx * 37 + by * 101) % 256) << 16 |
               static_cast<Uint32>((bx * 11 + 60) % 256) << 8 | static_cast<Uint32>((by * 53 + 7) % 256);
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) engine::PixelRow(surface, y)[x] = blockColour(x / kBlock, y / kBlock);
    Sprite* s = scene_->AddChild(Sprite::CreateEmpty());
    s->SetTexture(std::make_shared<Texture>(surface, "blocks"));
    s->SetPosition(100, 50);
    for (const float degrees : {30.0f, -50.0f, 135.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        s->SetRotation(degrees);
        ReleaseFrame();
        Capture();
        EXPECT_EQ(renderer_->FrameStats().surfaceBlends, 1);
        const float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        int inside = 0, outside = 0;
        for (int py = 0; py < 100; ++py)
            for (int px = 0; px < 200; ++px) {
                // The pixel's centre in the picture's texels (rows from the top).
                const float dx = static_cast<float>(px) + 0.5f - 100,
                            dy = 100 - (static_cast<float>(py) + 0.5f) - 50;
                const float col = cs * dx - sn * dy + kW / 2.0f, row = kH / 2.0f - (sn * dx + cs * dy);
                const Uint32 got = engine::PixelRow(frame_, py)[px] & 0xFFFFFFu;
                if (col < -1 || col > kW + 1 || row < -1 || row > kH + 1) {
                    ++outside;
                    EXPECT_EQ(got, 0u) << "outside at " << px << ", " << py;
                    continue;
                }
                const float inX = col - std::floor(col / kBlock) * kBlock,
                            inY = row - std::floor(row / kBlock) * kBlock;
                if (col < 1 || col > kW - 1 || row < 1 || row > kH - 1 || inX < 1 || inX > kBlock - 1 ||
                    inY < 1 || inY > kBlock - 1)
                    continue;  // near an edge: either neighbour will do
                ++inside;
                EXPECT_EQ(got, blockColour(static_cast<int>(col) / kBlock, static_cast<int>(row) / kBlock) &
                                   0xFFFFFFu)
                    << "inside at " << px << ", " << py;
            }
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 5000);
    }
}

TEST_F(RenderTest, ShearFromAStretchedParentIsDrawnExactly) {
    // A turned child in a parent stretched along x becomes a parallelogram, not a rectangle.
    Node* parent = scene_->AddChild(Node::Create());
    parent->SetPosition(100, 50);
    parent->SetScale(2, 1);
    Sprite* s = parent->AddChild(Sprite::Create("red_40x20.png"));
    s->SetRotation(45);
    ExpectColour(At(100, 50), kRed);
    ExpectColour(At(125, 45), kRed);    // inside the parallelogram
    ExpectColour(At(135, 65), kBlack);  // inside its bounding box, outside the shape
    ExpectColour(At(65, 35), kBlack);
    EXPECT_EQ(renderer_->FrameStats().triangleQuads, 0);
    const Rect box = s->WorldBoundingBox();
    EXPECT_NEAR(box.size.width, 84.85f, 0.1f);
    EXPECT_NEAR(box.size.height, 42.43f, 0.1f);
}

TEST_F(RenderTest, ZOrderOpacityAndVisibility) {
    Sprite* red = scene_->AddChild(Sprite::Create("red_40x20.png"), 1);
    Sprite* green = scene_->AddChild(Sprite::Create("green_16.png"), 0);
    red->SetPosition(100, 50);
    green->SetPosition(100, 50);
    ExpectColour(At(100.5f, 50.5f), kRed);
    green->SetZOrder(2);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kGreen);
    green->SetOpacity(128);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), {127, 128, 0}, 3);
    green->SetVisible(false);
    red->SetOpacity(0);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kBlack);

    // Cascading opacity reaches children only when asked.
    red->SetOpacity(255);
    red->SetCascadeOpacity(true);
    red->SetOpacity(0);
    Sprite* child = red->AddChild(Sprite::Create("green_16.png"));
    child->SetPosition(20, 10);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kBlack);
    red->SetCascadeOpacity(false);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kGreen);
}

TEST_F(RenderTest, MissingPicturesLogOnceAndShowACheckerOfTheExpectedSize) {
    auto t = LoadTexture("no_such_picture.png");
    EXPECT_TRUE(t->IsPlaceholder());
    EXPECT_EQ(t->Width(), 64);
    EXPECT_EQ(LogLinesContaining("no_such_picture.png"), 1);
    LoadTexture("no_such_picture.png");
    EXPECT_EQ(LogLinesContaining("no_such_picture.png"), 1);

    auto broken = LoadTexture("broken.png", 30, 10);
    EXPECT_TRUE(broken->IsPlaceholder());
    EXPECT_EQ(broken->Width(), 30);
    EXPECT_EQ(broken->Height(), 10);
    EXPECT_EQ(LogLinesContaining("broken.png"), 1);

    // A header claiming 30000 x 30000 pixels (gigabytes once decoded) is refused before decoding.
    auto huge = LoadTexture("huge_header.png", 30, 10);
    EXPECT_TRUE(huge->IsPlaceholder());
    EXPECT_EQ(huge->Width(), 30);
    EXPECT_EQ(LogLinesContaining("huge_header.png: its header says 30000 x 30000 pixels"), 1);

    // Replacing a sprite's picture with a missing one keeps the sprite's size, shown as a checker.
    Sprite* s = scene_->AddChild(Sprite::Create("red_40x20.png"));
    s->SetPosition(100, 50);
    s->SetTexture("gone.png");
    EXPECT_EQ(s->ContentSize(), Size(40, 20));
    ExpectColour(At(84, 56), {255, 0, 255});  // the top-left checker cell
    ExpectColour(At(92, 56), kBlack);         // the one beside it
    ExpectColour(At(122, 56), kBlack);        // outside the sprite
}

TEST_F(RenderTest, FadeThroughBlackIsBlackHalfway) {
    Sprite* s = scene_->AddChild(Sprite::Create("red_40x20.png"));
    s->SetPosition(100, 50);
    auto next = Scene::Create();
    Sprite* g = next->AddChild(Sprite::Create("green_16.png"));
    g->SetPosition(100, 50);
    Director::Get().ReplaceScene(std::move(next), {TransitionKind::FadeThroughBlack, 1.0f});
    Frame(0);  // the change starts at the end of this frame
    Frame(0.1f);
    const Rgb early = At(100.5f, 50.5f);
    EXPECT_NEAR(early.r, 204, 3);  // 20 % of the way to black
    Frame(0.4f);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kBlack);
    Frame(0.3f);
    ReleaseFrame();
    EXPECT_NEAR(At(100.5f, 50.5f).g, 153, 3);
    Frame(0.2f);
    ReleaseFrame();
    ExpectColour(At(100.5f, 50.5f), kGreen);
}

TEST_F(RenderTest, CrossFadeBlendsTheNewSceneAsOnePicture) {
    auto next = Scene::Create();
    Sprite* under = next->AddChild(Sprite::Create("red_40x20.png"));
    Sprite* over = next->AddChild(Sprite::Create("green_16.png"), 1);
    under->SetPosition(100, 50);
    over->SetPosition(100, 50);
    Director::Get().ReplaceScene(std::move(next), {TransitionKind::CrossFade, 1.0f});
    Frame(0);
    Frame(0.5f);
    // Half of the new scene's green over the old black; the red under it must not shine through.
    ExpectColour(At(100.5f, 50.5f), {0, 128, 0}, 3);
    ExpectColour(At(84, 50.5f), {128, 0, 0}, 3);
}

TEST_F(RenderTest, HeadlessRunStepsFixedFramesAndSavesAtTheGivenTimes) {
    Sprite* s = scene_->AddChild(Sprite::Create("green_16.png"));
    s->SetPosition(10, 50);
    s->RunAction(MoveTo(1.0f, {190, 50}));
    const std::string half = shot_ + ".half.png";
    LoopOptions options;
    options.quitAtSeconds = 1.0;
    options.screenshots = {{0.5, half}};
    const auto frames = engine::Run(*renderer_, options);
    EXPECT_EQ(frames, 60u);
    EXPECT_NEAR(Director::Get().Time(), 1.0, 1e-4);
    EXPECT_NEAR(s->X(), 190, 0.01f);
    SDL_Surface* shot = IMG_Load(half.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(engine::PixelRow(argb, 100 - y)[x], argb->format, &r, &g, &b);
        return Rgb{r, g, b};
    };
    ExpectColour(pixel(100, 50), kGreen);  // halfway along at 0.5 s
    ExpectColour(pixel(15, 50), kBlack);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    std::remove(half.c_str());
}

const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";

TEST_F(RenderTest, LabelSizeFollowsLinesAndOutline) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "system font missing: " << kFont;
    auto one = Label::Create("Level", kFont, 30);
    auto two = Label::Create("Level\nLevel", kFont, 30);
    auto outlined = Label::Create("Level", kFont, 30);
    outlined->SetOutline(Color{114, 41, 14}, 3);
    EXPECT_GT(one->ContentSize().width, 30);
    EXPECT_EQ(two->LineCount(), 2);
    EXPECT_NEAR(two->ContentSize().height, 2 * one->ContentSize().height, 2);
    EXPECT_NEAR(outlined->ContentSize().width, one->ContentSize().width + 6, 2);
    EXPECT_NEAR(outlined->ContentSize().height, one->ContentSize().height + 6, 2);
    const Size before = one->ContentSize();
    one->SetText("Level 225");
    EXPECT_GT(one->ContentSize().width, before.width);
    EXPECT_EQ(one->Text(), "Level 225");

    // Drawn: white text over black shows white pixels inside its box.
    Label* drawn = scene_->AddChild(Label::Create("IIII", kFont, 60));
    drawn->SetPosition(100, 50);
    int bright = 0;
    const Rect box = drawn->BoundingBox();
    for (float x = box.MinX() + 1; x < box.MaxX() - 1; x += 1) bright += At(x, 50.5f).r > 200 ? 1 : 0;
    EXPECT_GT(bright, 4);
}

// A label with a box keeps its font size while the text fits, and is drawn at the largest size
// that fits when it does not: for a width, a height, each later text, and an outline added later.
TEST_F(RenderTest, LabelShrinksToItsBoxOnlyWhenTooBig) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "system font missing: " << kFont;
    auto label = Label::Create("Level 7", kFont, 30);
    const Size natural = label->ContentSize();
    label->SetFitSize({natural.width + 1, 0});
    EXPECT_EQ(label->DrawnFontSize(), 30);
    EXPECT_EQ(label->ContentSize(), natural);

    struct Case {
        std::string text;
        Size box;
    };
    const Case cases[] = {
        {"Link next to the Letterbox and", {200, 0}},
        {"Level 1000000", {natural.width, 0}},
        {"one\ntwo\nthree\nfour", {0, 3 * natural.height}},
        {"a rather long line\nand another", {150, 40}},
    };
    for (const Case& c : cases) {
        label->SetFitSize(c.box);
        label->SetText(c.text);
        const Size s = label->ContentSize();
        if (c.box.width > 0) {
            EXPECT_LE(s.width, c.box.width) << c.text;
        }
        if (c.box.height > 0) {
            EXPECT_LE(s.height, c.box.height) << c.text;
        }
        EXPECT_LT(label->DrawnFontSize(), 30) << c.text;
        EXPECT_EQ(label->FontSize(), 30) << c.text;
        // The largest size that fits: one size up would not.
        auto bigger = Label::Create(c.text, kFont, label->DrawnFontSize() + 1);
        const Size b = bigger->ContentSize();
        EXPECT_TRUE((c.box.width > 0 && b.width > c.box.width) ||
                    (c.box.height > 0 && b.height > c.box.height))
            << c.text;
    }

    // Back to a short text: the asked size again.
    label->SetFitSize({natural.width + 1, 0});
    label->SetText("Level 7");
    EXPECT_EQ(label->DrawnFontSize(), 30);
    EXPECT_EQ(label->ContentSize(), natural);
    // An outline makes the same text wider; it is fitted again.
    label->SetOutline(Color{114, 41, 14}, 3);
    EXPECT_LE(label->ContentSize().width, natural.width + 1);
    EXPECT_LT(label->DrawnFontSize(), 30);
}

TEST_F(RenderTest, LabelAlignmentAndColours) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "system font missing: " << kFont;
    // Where the short second line sits within the long first one, by alignment.
    struct Case {
        TextAlign align;
        bool leftLit, rightLit;
    };
    const Case cases[] = {
        {TextAlign::Left, true, false}, {TextAlign::Right, false, true}, {TextAlign::Center, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        scene_->RemoveAllChildren();
        Frame(0);
        Label* l = scene_->AddChild(Label::Create("HHHHHHHH\nH", kFont, 28));
        l->SetAlignment(c.align);
        l->SetPosition(100, 50);
        const Rect box = l->BoundingBox();
        const float row = box.MinY() + box.size.height * 0.25f;  // through the second line
        bool left = false, right = false;
        for (float x = box.MinX(); x < box.MinX() + box.size.width * 0.2f; x += 1)
            left = left || At(x, row).r > 128;
        for (float x = box.MaxX() - box.size.width * 0.2f; x < box.MaxX(); x += 1)
            right = right || At(x, row).r > 128;
        EXPECT_EQ(left, c.leftLit);
        EXPECT_EQ(right, c.rightLit);
        ReleaseFrame();
    }

    // Red letters with a blue outline: both colours appear across the letter.
    scene_->RemoveAllChildren();
    Frame(0);
    Label* l = scene_->AddChild(Label::Create("H", kFont, 60));
    l->SetTextColor(Color{255, 0, 0});
    l->SetOutline(Color{0, 0, 255}, 3);
    l->SetPosition(100, 50);
    int red = 0, blue = 0;
    for (float x = 60; x < 140; x += 1) {
        const Rgb p = At(x, 50.5f);
        red += (p.r > 200 && p.b < 60) ? 1 : 0;
        blue += (p.b > 200 && p.r < 60) ? 1 : 0;
    }
    EXPECT_GT(red, 3);
    EXPECT_GT(blue, 3);
}

TEST_F(RenderTest, MissingFontLogsAndLeavesAVisibleBox) {
    auto l = Label::Create("Hello\nthere", "NO_SUCH_FONT.TTF", 20);
    EXPECT_EQ(LogLinesContaining("NO_SUCH_FONT.TTF"), 1);
    EXPECT_GT(l->ContentSize().width, 20);
    EXPECT_GT(l->ContentSize().height, 20);
    l->SetText("again");
    EXPECT_EQ(LogLinesContaining("NO_SUCH_FONT.TTF"), 1);
}

}  // namespace

namespace {

// A `width` x 1 picture: the left half opaque red, the right half fully transparent black.
std::shared_ptr<Texture> HalfRed(int width) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* row = static_cast<Uint32*>(s->pixels);
    for (int x = 0; x < width; ++x) row[x] = x < width / 2 ? 0xFFFF0000u : 0x00000000u;
    return std::make_shared<Texture>(s, "half_red");
}

TEST(ScaledCopy, IsSharedPerSizeAndFreedOnceNoOneHoldsIt) {
    auto picture = HalfRed(10);
    EXPECT_FALSE(picture->IsUniform());
    auto copy = picture->ScaledCopy(1.5f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 15);
    EXPECT_EQ(copy->Height(), 2);  // 1.5 rounds up
    EXPECT_FLOAT_EQ(copy->CopyScale(), 1.5f);
    EXPECT_EQ(picture->ScaledCopy(1.5f), copy);
    EXPECT_EQ(picture->SizedCopy(15, 2), copy);
    EXPECT_EQ(picture->ScaledCopy(1.0f), nullptr);
    EXPECT_EQ(Texture::MakeSolid(4, 4, Color{0, 0, 0, 128})->ScaledCopy(2.0f), nullptr);  // one colour

    std::weak_ptr<Texture> watch = copy;
    Texture::DropUnusedCopies();
    EXPECT_FALSE(watch.expired());  // still held here
    copy.reset();
    EXPECT_FALSE(watch.expired());  // the picture keeps it until the next drop
    Texture::DropUnusedCopies();
    EXPECT_TRUE(watch.expired());
}

// Filtering weights colours by alpha: the soft edge between red and transparent black stays red.
TEST(ScaledCopy, SoftEdgesKeepTheirColour) {
    auto copy = HalfRed(8)->SizedCopy(20, 1);
    ASSERT_NE(copy, nullptr);
    const auto* row = static_cast<const Uint32*>(copy->Surface()->pixels);
    int partial = 0;
    for (int x = 0; x < 20; ++x) {
        const Uint32 p = row[x], a = p >> 24;
        if (a == 0) continue;
        EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF0000u) << "pixel " << x << " alpha " << a;
        if (a < 255) ++partial;
    }
    EXPECT_GE(partial, 1);  // filtered, not copied texel by texel
    EXPECT_EQ(row[0], 0xFFFF0000u);
    EXPECT_EQ(row[19], 0u);
}

// A picture drawn stretched to one size frame after frame gets a copy of that size: made at once
// headless, on a worker when asked to (as in a window), and then it is the same copy and the
// same pixels either way.
TEST_F(RenderTest, SteadilyStretchedSpritesGetACopyOfTheirSize) {
    struct Case {
        bool background;
    };
    std::vector<Uint32> drawn[2];
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.background ? "in the background" : "at once");
        SetBackgroundCopiesWhenHeadless(c.background);
        Director::Get().Reset();
        auto scene = Scene::Create();
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
        auto picture = HalfRed(10);
        Sprite* s = scene_->AddChild(Sprite::CreateEmpty());
        s->SetTexture(picture);
        s->SetPosition(100, 50);
        s->SetScale(3.0f, 20.0f);  // 30 x 20 pixels
        int frames = 0;
        for (; frames < 400 && !picture->FindCopy(30, 20); ++frames) {
            Frame(1.0f / 60.0f);
            Director::Get().Draw();
            if (frames > 31) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(picture->FindCopy(30, 20), nullptr);
        EXPECT_GE(frames, 30);  // not before the size has held for a while
        Frame(1.0f / 60.0f);
        Capture();
        EXPECT_EQ(renderer_->FrameStats().prescaled, 1);
        for (int x = 80; x < 120; ++x) drawn[c.background].push_back(engine::PixelRow(frame_, 50)[x]);
    }
    SetBackgroundCopiesWhenHeadless(false);
    EXPECT_EQ(drawn[0], drawn[1]);
}

// A picture that goes away while its copy is being made: the copy is dropped, nothing else.
TEST_F(RenderTest, APictureGoneBeforeItsCopyIsReadyIsLeftAlone) {
    auto picture = HalfRed(64);
    MakeCopyInBackground(picture, 300, 7);
    MakeCopyInBackground(picture, 300, 7);  // asked twice: made once
    std::weak_ptr<Texture> watch = picture;
    picture.reset();
    EXPECT_TRUE(watch.expired());
    StopMakingCopies();
    Frames(1);                                // the finished copy, if any, arrives to nobody
    MakeCopyInBackground(HalfRed(8), 16, 2);  // the worker starts again after a stop
    StopMakingCopies();
    Frames(1);
}

// Copies asked for while the worker is busy with the ones before: each arrives, of its own size.
// (Under ThreadSanitizer this is the test that has the main thread and the worker meet.)
TEST_F(RenderTest, CopiesAskedWhileTheWorkerIsBusyAllArrive) {
    auto picture = HalfRed(64);
    constexpr int kFirst = 10, kLast = 40;
    for (int width = kFirst; width <= kLast; ++width) MakeCopyInBackground(picture, width, 5);
    auto arrived = [&] {
        for (int width = kFirst; width <= kLast; ++width)
            if (!picture->FindCopy(width, 5)) return false;
        return true;
    };
    for (int i = 0; i < 2000 && !arrived(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int width = kFirst; width <= kLast; ++width) {
        const auto copy = picture->FindCopy(width, 5);
        ASSERT_NE(copy, nullptr) << width;
        EXPECT_EQ(copy->Width(), width);
    }
    StopMakingCopies();
}

// At two pixels per unit a sprite at scale 1 is drawn from its copy for that scale, unscaled.
TEST_F(RenderTest, SpritesAtTheWindowsScaleAreDrawnFromTheirCopy) {
    StartAtTwoPixelsAUnit();
    // A 16 x 16 checker of 8-texel squares, the top-left one magenta.
    Sprite* s = scene_->AddChild(Sprite::CreateEmpty());
    s->SetTexture(Texture::MakePlaceholder(16, 16, "checker"));
    Sprite* stretched = scene_->AddChild(Sprite::CreateEmpty());
    stretched->SetTexture(Texture::MakePlaceholder(16, 16, "checker"));
    s->SetPosition(50, 50);
    stretched->SetPosition(150, 50);
    stretched->SetScale(3);
    Capture();
    EXPECT_EQ(renderer_->FrameStats().prescaled, 1);
    // The picture covers the 32 pixels from (84, 84); its magenta square the first 16 of them.
    const auto pixel = [&](int x, int y) { return engine::PixelRow(frame_, y)[x] & 0xFFFFFFu; };
    EXPECT_EQ(pixel(90, 90), 0xFF00FFu);
    EXPECT_EQ(pixel(83, 90), 0u);
    EXPECT_EQ(pixel(90, 83), 0u);
    EXPECT_EQ(pixel(96, 90), 0xFF00FFu);
    EXPECT_EQ(pixel(108, 90), 0u);  // the black square next to it
}

// A sprite drawn stretched, always alike, settles on a copy of the size it is drawn at; that copy
// outlives the screen, so the next screen showing the picture draws from it at once instead of
// making it again (or a copy for the window's scale it will not use).
TEST_F(RenderTest, AStretchedSpriteSettlesOnACopyTheNextScreenTakesAtOnce) {
    StartAtTwoPixelsAUnit();
    Scene* firstScene = scene_;
    auto picture = Texture::MakePlaceholder(16, 16, "checker");
    Sprite* s = firstScene->AddChild(Sprite::CreateEmpty());
    s->SetTexture(picture);
    s->SetPosition(100, 50);
    s->SetScale(3);  // 96 x 96 pixels
    std::weak_ptr<Texture> windowCopy = picture->FindCopy(32, 32);
    ASSERT_FALSE(windowCopy.expired());
    for (int frame = 0; frame < 29; ++frame) Director::Get().DrawFrame();
    EXPECT_EQ(picture->FindCopy(96, 96), nullptr);  // not before half a second at that size
    EXPECT_EQ(renderer_->FrameStats().prescaled, 0);
    for (int frame = 0; frame < 2; ++frame) Director::Get().DrawFrame();
    std::weak_ptr<Texture> settled = picture->FindCopy(96, 96);
    ASSERT_FALSE(settled.expired());
    EXPECT_EQ(picture->SettledCopy(), settled.lock());
    Director::Get().DrawFrame();
    EXPECT_EQ(renderer_->FrameStats().prescaled, 1);

    // The next screen: its sprite is made before the old screen goes, as screens are.
    auto second = Scene::Create();
    Sprite* again = second->AddChild(Sprite::CreateEmpty());
    again->SetTexture(picture);
    again->SetPosition(100, 50);
    again->SetScale(3);
    Director::Get().ReplaceScene(std::move(second), {});
    Director::Get().RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(windowCopy.expired());  // no one draws at the window's scale any more
    ASSERT_FALSE(settled.expired());
    Director::Get().DrawFrame();
    EXPECT_EQ(renderer_->FrameStats().prescaled, 1);  // from its first frame

    // Kept even while no screen shows the picture.
    Director::Get().ReplaceScene(Scene::Create(), {});
    Director::Get().RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(settled.expired());
    EXPECT_EQ(picture->FindCopy(32, 32), nullptr);
}

// A veil of one colour is blended in one pass of the engine's own, as a blend would come out.
TEST_F(RenderTest, OneColourVeilDarkensWhatIsUnder) {
    Sprite* green = scene_->AddChild(Sprite::Create("green_16.png"));
    green->SetPosition(100, 50);
    green->SetScale(4);
    Sprite* veil = scene_->AddChild(Sprite::CreateEmpty());
    veil->SetTexture(Texture::MakeSolid(10, 10, Color{0, 0, 0, 255}));
    veil->SetPosition(100, 50);
    veil->SetScale(3);
    veil->SetOpacity(128);
    ExpectColour(At(100.5f, 50.5f), Rgb{0, 127, 0});
    ExpectColour(At(125, 50.5f), kGreen);  // outside the veil
    EXPECT_GE(renderer_->FrameStats().surfaceBlends, 1);
}

}  // namespace
