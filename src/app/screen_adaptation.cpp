#include "src/app/screen_adaptation.h"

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
