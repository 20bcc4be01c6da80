#include "src/app/screen_adaptation.h"

#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/node.h"

namespace {

struct Case {
    float w, h;
    bool tall, wide;
    float viewW, viewH;
    float layerX, layerY;
    float background;
    float longDiff;
    float tolerance;
};

// Worked examples of the common phone and tablet shapes, and the two edges of the classes.
const Case kCases[] = {
    {1080, 1920, true, false, 640, 1137.78f, 0, 0.889f, 1.0016f, 0, 0.001f},  // just narrower than the frame
    {1080, 2160, true, false, 640, 1280, 0, 72, 1.1268f, 40, 0.001f},         // 18:9
    {1536, 2048, false, true, 852, 1136, 106, 0, 1.3313f, 0, 0.001f},         // 4:3 tablet
    {640, 1136, true, false, 640, 1136, 0, 0, 1, 0, 0},                       // exactly the frame's shape
    {1280, 2272, true, false, 640, 1136, 0, 0, 1, 0, 0},                      // the same shape, larger
    {640, 1171, true, false, 640, 1171, 0, 17.5f, 1171.f / 1136, 0, 0},       // 35 units over: not yet long
    {1280, 2342, true, false, 640, 1171, 0, 17.5f, 1171.f / 1136, 0, 0},      // the same, scaled
    {640, 1172, true, false, 640, 1172, 0, 18, 1172.f / 1136, 40, 0},         // just over: long
    {641, 1136, false, true, 641, 1136, 0.5f, 0, 641.f / 640, 0, 0.0001f},    // a hair wider than the frame
    {540, 960, true, false, 640, 1137.78f, 0, 0.889f, 1.0016f, 0, 0.001f},    // the desktop default window
};

TEST(ScreenAdaptationTest, WorkedShapes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ScreenLayout l = ComputeScreenLayout({c.w, c.h});
        EXPECT_EQ(l.tall, c.tall);
        EXPECT_EQ(l.wide, c.wide);
        EXPECT_EQ(l.fixedWidth, c.tall);
        EXPECT_NEAR(l.viewSize.width, c.viewW, c.tolerance == 0 ? 0 : 0.5f);
        EXPECT_NEAR(l.viewSize.height, c.viewH, c.tolerance == 0 ? 0 : 0.01f);
        EXPECT_NEAR(l.layerX, c.layerX, c.tolerance == 0 ? 0 : 0.5f);
        EXPECT_NEAR(l.layerY, c.layerY, c.tolerance == 0 ? 0 : 0.01f);
        EXPECT_NEAR(l.backgroundScale, c.background, c.tolerance);
        EXPECT_EQ(l.longDeviceYDiff, c.longDiff);
        EXPECT_EQ(l.screenSize, (engine::Size{640, 1136}));
        EXPECT_EQ(l.deviceSize, (engine::Size{c.w, c.h}));
    }
}

TEST(ScreenAdaptationTest, PublishedGlobalsDriveScaledPosAndTheLayerOffset) {
    PublishScreenLayout(ComputeScreenLayout({1080, 2160}));
    EXPECT_TRUE(Screen().isIphoneX);
    EXPECT_FALSE(Screen().isPad);
    EXPECT_EQ(Screen().LongdeviceScaleYDiff, 40);
    EXPECT_EQ(Screen().CurscreenSize, (engine::Size{1080, 2160}));
    EXPECT_EQ(Screen().deviceResolutionSize, (engine::Size{1080, 2160}));
    EXPECT_NEAR(Screen().deviceResolutionScale, 0.5f, 1e-6);
    EXPECT_NEAR(Screen().designResolutionScale, 640.f / 1136, 1e-6);
    // The frame's centre is the visible centre, its top stays at the top edge.
    EXPECT_NEAR(ScaledPos(320, 568).y, 640, 0.01f);
    EXPECT_NEAR(ScaledPos(320, 1136).y, 1280, 0.01f);
    EXPECT_EQ(ScaledPos(320, 568).x, 320);
    EXPECT_EQ(LayerOffset(), (engine::Vec2{0, 72}));

    PublishScreenLayout(ComputeScreenLayout({1536, 2048}));
    EXPECT_TRUE(Screen().isPad);
    EXPECT_FALSE(Screen().isIphoneX);
    EXPECT_NEAR(ScaledPos(320, 568).x, 426, 0.01f);
    EXPECT_EQ(ScaledPos(320, 568).y, 568);
    EXPECT_EQ(LayerOffset(), (engine::Vec2{106, 0}));
    EXPECT_EQ(Screen().LongdeviceScaleYDiff, 0);
}

// A landscape window keeps the portrait frame as a wide screen; every frame point stays visible.
TEST(ScreenAdaptationTest, LandscapeWindowIsLaidOutAsAWideScreen) {
    const ScreenLayout l = ComputeScreenLayout({1920, 1080});
    EXPECT_TRUE(l.wide);
    EXPECT_FALSE(l.tall);
    EXPECT_EQ(l.screenSize, (engine::Size{640, 1136}));
    EXPECT_NEAR(l.viewSize.width, 2019.56f, 0.01f);
    EXPECT_EQ(l.viewSize.height, 1136);
    PublishScreenLayout(l);
    const engine::Vec2 centre = ScaledPos(320, 568);
    EXPECT_NEAR(centre.x, l.viewSize.width / 2, 0.01f);
    EXPECT_EQ(centre.y, 568);
    const engine::Vec2 corner = ScaledPos(640, 1136);
    EXPECT_LE(corner.x, l.viewSize.width + 0.01f);
    EXPECT_LE(corner.y, l.viewSize.height);
}

// Full-screen pictures cover the visible area at every shape: scaled by BackgroundScale (a little
// more where it has to grow, so a rounded edge cannot fall short of the window), larger where the
// picture is smaller than the frame or off the centre, and left alone at the frame's own shape.
TEST(ScreenAdaptationTest, FullScreenPicturesCoverTheVisibleArea) {
    const struct {
        engine::Size device;
        engine::Size picture;
        engine::Vec2 frameCentre;  // where it goes, ScaledPos'd
    } cases[] = {
        {{640, 1136}, {640, 1136}, {320, 568}},  {{1080, 2520}, {640, 1136}, {320, 568}},
        {{1080, 2340}, {720, 1400}, {320, 568}}, {{1536, 2048}, {640, 1136}, {320, 568}},
        {{2340, 1080}, {640, 1136}, {320, 568}}, {{1080, 2520}, {720, 1400}, {320, 593}},
        {{540, 960}, {640, 1136}, {320, 568}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.device.width) + "x" + std::to_string(c.device.height));
        PublishScreenLayout(ComputeScreenLayout(c.device));
        auto screen = engine::Node::Create();
        engine::Node* picture = screen->AddChild(engine::Node::Create());
        picture->SetContentSize(c.picture);
        picture->SetAnchor({0.5f, 0.5f});
        picture->SetPosition(ScaledPos(c.frameCentre.x, c.frameCentre.y));
        CoverVisibleArea(*picture);
        const engine::Rect box = picture->BoundingBox();
        EXPECT_LE(box.MinX(), 0);
        EXPECT_LE(box.MinY(), 0);
        EXPECT_GE(box.MaxX(), Screen().ViewResolutionSize.width);
        EXPECT_GE(box.MaxY(), Screen().ViewResolutionSize.height);
        EXPECT_GE(picture->Scale(), Screen().BackgroundScale);
        // A frame-sized picture in the middle grows by BackgroundScale and at most a pixel more.
        if (c.picture == engine::Size{640, 1136}) {
            const float unitsPerPixel = Screen().ViewResolutionSize.width / c.device.width;
            EXPECT_LE(picture->Scale(), Screen().BackgroundScale + 2 * unitsPerPixel / 640);
        }
    }
    PublishScreenLayout(ComputeScreenLayout({640, 1136}));
    auto frame = engine::Node::Create();
    frame->SetContentSize({640, 1136});
    frame->SetAnchor({0.5f, 0.5f});
    frame->SetPosition(ScaledPos(320, 568));
    EXPECT_EQ(CoverScale(*frame), 1.0f);
}

// The banner's backdrop reaches across the window and down to its bottom edge; at the frame's
// shape it is left as drawn.
TEST(ScreenAdaptationTest, BannerStripFillsItsBand) {
    for (const engine::Size device :
         {engine::Size{640, 1136}, engine::Size{1080, 2520}, engine::Size{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(device.width) + "x" + std::to_string(device.height));
        PublishScreenLayout(ComputeScreenLayout(device));
        auto screen = engine::Node::Create();
        engine::Node* strip = screen->AddChild(engine::Node::Create());
        strip->SetContentSize({1200, 100});
        FitBannerStrip(*strip);
        const engine::Rect box = strip->BoundingBox();
        EXPECT_FLOAT_EQ(box.MaxY(), BannerStripTop().y);
        EXPECT_LE(box.MinY(), 0.01f);
        EXPECT_LE(box.MinX(), 0.01f);
        EXPECT_GE(box.MaxX(), Screen().ViewResolutionSize.width - 0.01f);
    }
    PublishScreenLayout(ComputeScreenLayout({640, 1136}));
    auto strip = engine::Node::Create();
    strip->SetContentSize({1200, 100});
    FitBannerStrip(*strip);
    EXPECT_EQ(strip->ScaleX(), 1.0f);
    EXPECT_EQ(strip->ScaleY(), 1.0f);
}

}  // namespace
