#pragma once
// How the 640 x 1136 layout frame meets the real screen. Every screen lays itself out either
// stretched over the visible area (ScaledPos) or in a centred 640 x 1136 frame (LayerOffset).
// The adaptation of the running game is written once at launch, before the first scene
// (PublishScreenLayout), and is constant after that.

#include "engine/geometry.h"

namespace engine {
class Node;
}

// Everything the adaptation decides for one device frame.
struct ScreenLayout {
    engine::Size screenSize;
    engine::Size deviceSize;
    float designScale = 0;
    float deviceScale = 0;
    engine::Size viewSize{640, 1136};
    float backgroundScale = 1.0f;
    float layerX = 0;
    float layerY = 0;
    float longDeviceYDiff = 0;
    bool tall = false;  // isIphoneX
    bool wide = false;  // isPad
    // Which layout axis is held fixed: the width (tall screens) or the height (wide screens).
    bool fixedWidth = true;
};

// Pure: the layout for a device frame of `device` pixels (both sides > 0).
ScreenLayout ComputeScreenLayout(engine::Size device);

// The layout the running game's screens read, under the names the screens have always used.
struct ScreenAdaptation {
    // The layout frame; never changes.
    engine::Size designResolutionSize{640, 1136};
    // The layout frame as the screens see it (640 x 1136; zero until launch).
    engine::Size screenSize{0, 0};
    // The device frame at launch, in pixels, and its copy.
    engine::Size CurscreenSize{0, 0};
    engine::Size deviceResolutionSize{640, 1136};
    // Width / height of the layout frame and of the device frame.
    float designResolutionScale = 0;
    float deviceResolutionScale = 0;
    // The visible area in layout units.
    engine::Size ViewResolutionSize{640, 1136};
    // Visible length / frame length along the axis that grew.
    float BackgroundScale = 1.0f;
    // Half the extra visible width (wide screens) or height (tall screens).
    float GameLayerPositionX = 0;
    float GameLayerPositionY = 0;
    // 40 on very tall screens, else 0: extra spacing of the play screen's top panel.
    float LongdeviceScaleYDiff = 0;
    // Tall class: the device is as narrow as 640:1136 or narrower.
    bool isIphoneX = false;
    // Wide class: the device is wider than 640:1136.
    bool isPad = false;
};

// The running game's adaptation; only PublishScreenLayout changes it.
const ScreenAdaptation& Screen();
// Makes `layout` the running game's adaptation.
void PublishScreenLayout(const ScreenLayout& layout);

// A point of the 640 x 1136 frame at the same relative place of the visible area.
engine::Vec2 ScaledPos(float x, float y);
// Where a full-frame container goes so that the frame sits centred on the screen.
engine::Vec2 LayerOffset();

// Full-screen art and dimming layers cover the whole window at every shape: the uniform scale at
// which `picture` (already placed in the tree) covers the visible area, BackgroundScale or more
// where the picture is smaller than the frame or sits off the visible centre. At the frame's own
// shape a frame-sized picture keeps scale 1.
float CoverScale(const engine::Node& picture);
void CoverVisibleArea(engine::Node& picture);

// The top centre of the banner advertisement's backdrop strip (anchored there): a little lower on
// the wide class. Nothing that must be seen goes below it.
engine::Vec2 BannerStripTop();
// The top of the band along the bottom that the banner may cover: the strip's top edge, and no
// lower than the banner's own height (100 units, the strip's; on the wide class the strip sits 5
// units lower than the banner reaches).
float BannerBandTop();
// The strip, placed at BannerStripTop, widened to the visible width and lengthened down to the
// window's bottom edge where the visible area is larger than the strip's picture.
void FitBannerStrip(engine::Node& strip);
