#include "src/app/screen_adaptation.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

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

namespace {

ScreenAdaptation& Adaptation() {
    static ScreenAdaptation adaptation;
    return adaptation;
}

}  // namespace

const ScreenAdaptation& Screen() {
    return Adaptation();
}

void PublishScreenLayout(const ScreenLayout& layout) {
    ScreenAdaptation& out = Adaptation();
    out.CurscreenSize = layout.deviceSize;
    out.deviceResolutionSize = layout.deviceSize;
    out.designResolutionScale = layout.designScale;
    out.deviceResolutionScale = layout.deviceScale;
    out.ViewResolutionSize = layout.viewSize;
    out.screenSize = layout.screenSize;
    out.isIphoneX = layout.tall;
    out.isPad = layout.wide;
    out.GameLayerPositionX = layout.layerX;
    out.GameLayerPositionY = layout.layerY;
    out.BackgroundScale = layout.backgroundScale;
    out.LongdeviceScaleYDiff = layout.longDeviceYDiff;
}

engine::Vec2 ScaledPos(float x, float y) {
    // Before launch screenSize is zero; the frame itself is the only sensible answer then.
    const float w = Screen().screenSize.width > 0 ? Screen().screenSize.width : kFrameWidth;
    const float h = Screen().screenSize.height > 0 ? Screen().screenSize.height : kFrameHeight;
    return {x * Screen().ViewResolutionSize.width / w, y * Screen().ViewResolutionSize.height / h};
}

engine::Vec2 LayerOffset() {
    return {Screen().GameLayerPositionX, Screen().GameLayerPositionY};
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
        float scale = Screen().BackgroundScale;
        auto need = [&scale](float edgeDistance, float reach) {
            if (edgeDistance > 0 && reach > 0) scale = std::max(scale, edgeDistance / reach);
        };
        need(centre.x + margin, anchor.x * size.width * px);
        need(Screen().ViewResolutionSize.width - centre.x + margin, (1 - anchor.x) * size.width * px);
        need(centre.y + margin, anchor.y * size.height * py);
        need(Screen().ViewResolutionSize.height - centre.y + margin, (1 - anchor.y) * size.height * py);
        return scale;
    };
    const float exact = cover(0);
    // A picture that has to grow anyway grows by a pixel more on every side: drawn stretched, an
    // edge that falls exactly on the window's edge can round to one column short of it.
    if (exact <= 1.0f || Screen().CurscreenSize.width <= 0 || Screen().ViewResolutionSize.width <= 0)
        return exact;
    return cover(Screen().ViewResolutionSize.width / Screen().CurscreenSize.width);
}

void CoverVisibleArea(engine::Node& picture) {
    picture.SetScale(CoverScale(picture));
}

engine::Vec2 BannerStripTop() {
    return Screen().isPad ? ScaledPos(320, 95) : ScaledPos(320, 100);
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
    const float sx = size.width > 0 ? std::max(1.0f, Screen().ViewResolutionSize.width / size.width) : 1.0f;
    const float sy = size.height > 0 ? std::max(1.0f, top / size.height) : 1.0f;
    strip.SetScale(sx, sy);
}
