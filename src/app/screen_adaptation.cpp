#include "src/app/screen_adaptation.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

engine::Size designResolutionSize{640, 1136};
engine::Size screenSize{0, 0};
engine::Size CurscreenSize{0, 0};
engine::Size deviceResolutionSize{640, 1136};
float designResolutionScale = 0;
float deviceResolutionScale = 0;
engine::Size ViewResolutionSize{640, 1136};
float BackgroundScale = 1.0f;
float GameLayerPositionX = 0;
float GameLayerPositionY = 0;
float LongdeviceScaleYDiff = 0;
bool isIphoneX = false;
bool isPad = false;

bool MUSIC = false;
bool SOUND = false;
bool VIBRATE = true;

namespace {
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHeight = 1136.0f;
// Screens taller than this many units above the frame get the extra HUD spacing.
constexpr float kLongScreenMargin = 35.0f;
constexpr float kLongScreenDiff = 40.0f;
}  // namespace

ScreenLayout ComputeScreenLayout(engine::Size device) {
    ScreenLayout out;
    if (!(device.width > 0) || !(device.height > 0))
        device = {kFrameWidth, kFrameHeight};  // no frame: as the frame
    out.deviceSize = device;
    out.designScale = kFrameWidth / kFrameHeight;
    out.deviceScale = device.width / device.height;
    // Equality counts as tall: a screen of exactly the frame's shape needs no margin either way.
    const bool narrow = out.designScale >= out.deviceScale;
    if (narrow)
        out.viewSize.height = (kFrameWidth / device.width) * device.height;
    else
        out.viewSize.width = device.width * (kFrameHeight / device.height);

    // A landscape window is simply a very wide one: it keeps the portrait frame, centred, with
    // the same wide-screen layout, so every ScaledPos point stays on screen.
    out.screenSize = {kFrameWidth, kFrameHeight};
    if (narrow) {
        out.tall = true;
        out.fixedWidth = true;
        out.layerY = (out.viewSize.height - kFrameHeight) * 0.5f;
        out.backgroundScale = out.viewSize.height / kFrameHeight;
        out.viewSize.width = kFrameWidth;
        if (out.viewSize.height > kFrameHeight + kLongScreenMargin) out.longDeviceYDiff = kLongScreenDiff;
    } else {
        out.wide = true;
        out.fixedWidth = false;
        out.layerX = (out.viewSize.width - kFrameWidth) * 0.5f;
        out.backgroundScale = out.viewSize.width / kFrameWidth;
        out.viewSize.height = kFrameHeight;
    }
    return out;
}

void PublishScreenLayout(const ScreenLayout& layout) {
    CurscreenSize = layout.deviceSize;
    deviceResolutionSize = layout.deviceSize;
    designResolutionScale = layout.designScale;
    deviceResolutionScale = layout.deviceScale;
    ViewResolutionSize = layout.viewSize;
    screenSize = layout.screenSize;
    isIphoneX = layout.tall;
    isPad = layout.wide;
    GameLayerPositionX = layout.layerX;
    GameLayerPositionY = layout.layerY;
    BackgroundScale = layout.backgroundScale;
    LongdeviceScaleYDiff = layout.longDeviceYDiff;
}

engine::Vec2 ScaledPos(float x, float y) {
    // Before launch screenSize is zero; the frame itself is the only sensible answer then.
    const float w = screenSize.width > 0 ? screenSize.width : kFrameWidth;
    const float h = screenSize.height > 0 ? screenSize.height : kFrameHeight;
    return {x * ViewResolutionSize.width / w, y * ViewResolutionSize.height / h};
}

engine::Vec2 LayerOffset() {
    return {GameLayerPositionX, GameLayerPositionY};
}

float CoverScale(const engine::Node& picture) {
    const engine::Node* parent = picture.Parent();
    const engine::Transform toWorld = parent ? parent->NodeToWorld() : engine::Transform::Identity();
    // A parent not yet grown in (scale 0) says nothing about the size on screen: count it as 1.
    const float px = std::fabs(toWorld.a) > 1e-6f ? std::fabs(toWorld.a) : 1.0f;
    const float py = std::fabs(toWorld.d) > 1e-6f ? std::fabs(toWorld.d) : 1.0f;
    const engine::Vec2 centre = toWorld.Apply(picture.Position());
    const engine::Size size = picture.ContentSize();
    const engine::Vec2 anchor = picture.Anchor();
    // How far the picture reaches from its anchor on each side, against how far the window's edge
    // is, that edge `margin` units further out.
    auto cover = [&](float margin) {
        float scale = BackgroundScale;
        auto need = [&scale](float edgeDistance, float reach) {
            if (edgeDistance > 0 && reach > 0) scale = std::max(scale, edgeDistance / reach);
        };
        need(centre.x + margin, anchor.x * size.width * px);
        need(ViewResolutionSize.width - centre.x + margin, (1 - anchor.x) * size.width * px);
        need(centre.y + margin, anchor.y * size.height * py);
        need(ViewResolutionSize.height - centre.y + margin, (1 - anchor.y) * size.height * py);
        return scale;
    };
    const float exact = cover(0);
    // A picture that has to grow anyway grows by a pixel more on every side: drawn stretched, an
    // edge that falls exactly on the window's edge can round to one column short of it.
    if (exact <= 1.0f || CurscreenSize.width <= 0 || ViewResolutionSize.width <= 0) return exact;
    return cover(ViewResolutionSize.width / CurscreenSize.width);
}

void CoverVisibleArea(engine::Node& picture) {
    picture.SetScale(CoverScale(picture));
}

engine::Vec2 BannerStripTop() {
    return isPad ? ScaledPos(320, 95) : ScaledPos(320, 100);
}

float BannerBandTop() {
    constexpr float kBannerHeight = 100.0f;
    return std::max(BannerStripTop().y, kBannerHeight);
}

void FitBannerStrip(engine::Node& strip) {
    strip.SetAnchor({0.5f, 1.0f});
    strip.SetPosition(BannerStripTop());
    const engine::Size size = strip.ContentSize();
    const float top = strip.Position().y;
    const float sx = size.width > 0 ? std::max(1.0f, ViewResolutionSize.width / size.width) : 1.0f;
    const float sy = size.height > 0 ? std::max(1.0f, top / size.height) : 1.0f;
    strip.SetScale(sx, sy);
}
