// The application's icon: one chain link across a cream tile. It is drawn for the size it is
// shown at rather than shrunk from a big drawing: up to 32 pixels the outline is one pixel, the
// shade and gloss go, and the link's ring and hole keep at least two pixels each, so the shape
// still reads at 16 x 16 on a panel.
#include "assets/art/svg_kit.h"

#include <algorithm>

namespace art {
namespace {

std::string AppIcon(int w, int h) {
    const double size = std::min(w, h);
    const bool small = size <= 32;
    // Everything below is laid out on a 64-unit grid; `px` is one output pixel in those units.
    const double px = 64.0 / size;
    const double outline = small ? px : std::max(px, 2.5);
    std::string s = Fmt("<g transform=\"scale(%.5f)\">", size / 64.0);
    const std::string tile = NewId("tile");
    s += Linear(tile, 0, 0, 0, 64, {{0, "#fffaf0"}, {1, kCreamDark}});
    s += Rect(1 + outline / 2, 1 + outline / 2, 62 - outline, 62 - outline, 14,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"%.3f\"", tile.c_str(), kOutline, outline));
    // The link lies corner to corner, an oblong ring with rounded ends.
    std::string link;
    const Palette& colour = kOrange;
    const std::string fill = NewId("link");
    link += Linear(fill, 0, -13, 0, 13, {{0, colour.light}, {0.55, colour.base}, {1, colour.dark}});
    // Small: a fatter ring with a wider hole, so both stay two pixels or more.
    const double half = small ? 14 : 12;
    const double hole = small ? 6 : 3.5;
    link += Rect(-26, -half, 52, 2 * half, half,
                 Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"%.3f\"",
                     small ? colour.base : ("url(#" + fill + ")").c_str(), kOutline, outline));
    // The hole shows the tile through it.
    link += Rect(-15, -hole, 30, 2 * hole, hole,
                 Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"%.3f\"", small ? "#fbe9c4" : "#f8e3b8",
                     kOutline, outline));
    if (!small) link += Rect(-17, -9.5, 22, 3, 1.5, "fill=\"#ffffff\" opacity=\"0.75\"");
    s += "<g transform=\"translate(32 32) rotate(-45)\">" + link + "</g>";
    s += "</g>";
    return s;
}

const PictureRegistrar kIcon("AppIcon.png", AppIcon);

}  // namespace
}  // namespace art
