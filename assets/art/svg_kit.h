#pragma once
// Small toolkit for drawing the game's pictures as SVG text. Every picture is a function from its
// size to an SVG document; rsvg-convert turns the documents into PNGs at build time.
//
// Coordinates are SVG ones (y grows downwards). One look for everything: bright fills with a soft
// top-to-bottom shade, a dark plum outline, rounded corners and a white gloss on top.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace art {

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct Palette {
    const char* base;
    const char* light;
    const char* dark;
};

// The five chain colours, chosen to stay apart in hue and lightness for the common colour-vision
// deficiencies; each also carries its own mark (circle, triangle, square, diamond, star).
const Palette& ChainColour(int colour);

// Shared colours of the interface.
inline constexpr const char* kOutline = "#3a1f4d";  // dark plum around every object
inline constexpr const char* kBrown = "#72290e";    // label outline used by the game's text
inline constexpr const char* kCream = "#fff4dc";    // popup body
inline constexpr const char* kCreamDark = "#f3d9a6";
inline constexpr const char* kFrame = "#d9702c";  // popup frame
inline constexpr const char* kFrameDark = "#8f3c12";
inline constexpr const char* kTextBrown = "#82332f";

extern const Palette kGreen;
extern const Palette kOrange;
extern const Palette kBlue;
extern const Palette kRed;
extern const Palette kPurple;
extern const Palette kGold;

using Drawer = std::function<std::string(int width, int height)>;
std::map<std::string, Drawer>& Registry();
struct PictureRegistrar {
    PictureRegistrar(const std::string& name, Drawer drawer) { Registry()[name] = std::move(drawer); }
};

// A fresh id for a gradient or filter inside the document being drawn.
std::string NewId(const char* prefix);
void ResetIds();

std::string Document(int width, int height, const std::string& body);

// Gradients return the <defs> block; use "url(#id)" as the fill.
std::string Linear(const std::string& id, double x1, double y1, double x2, double y2,
                   const std::vector<std::pair<double, std::string>>& stops);
std::string Radial(const std::string& id, double cx, double cy, double r,
                   const std::vector<std::pair<double, std::string>>& stops);
// A vertical shade of a palette over [top, bottom] in user space.
std::string Shade(const std::string& id, const Palette& p, double top, double bottom);

std::string Rect(double x, double y, double w, double h, double r, const std::string& attrs);
std::string Circle(double cx, double cy, double r, const std::string& attrs);
std::string Ellipse(double cx, double cy, double rx, double ry, const std::string& attrs);
std::string Path(const std::string& d, const std::string& attrs);
std::string Group(double x, double y, double scale, const std::string& inner, double degrees = 0);

// Outlined label in the game's rounded bold face; y is the baseline of a single line.
std::string Text(double x, double y, double size, const std::string& text, const char* fill = "#ffffff",
                 const char* stroke = kBrown, double strokeWidth = 6, const char* anchor = "middle");

std::string StarPath(double cx, double cy, double outer, double inner, int points, double degrees = -90);
std::string RoundedStar(double cx, double cy, double r, const std::string& attrs);

// The colour mark of chain colour c, centred at (cx, cy), about `size` across.
std::string Mark(int colour, double cx, double cy, double size);

// A glossy pill button filling a w x h picture, with a label and an optional icon on its left.
std::string Button(int w, int h, const Palette& p, const std::string& label, const std::string& icon = "",
                   double labelSize = 0);
// A round button filling a w x w picture, with an icon drawn in a 100 x 100 box.
std::string RoundButton(int w, const Palette& p, const std::string& icon100);
// A popup body: cream panel with a thick orange frame; a ribbon with the title when it is not empty.
std::string Panel(int w, int h, const std::string& title, double titleY = 0);

// Objects drawn in their own 72 x 72 box (scale with Group).
std::string ChainLink(int colour);
std::string Coin(double cx, double cy, double r);
std::string VideoIcon(double cx, double cy, double size);
std::string Balloon();
std::string Crate(int boxColour);
std::string Jug();
std::string PostBox();
std::string Letter();  // 56 x 42 box
std::string Egg(int stage);
std::string Chick(int frame);  // 64 x 64 box
std::string GrassPatch();
std::string GrassTuft();
std::string Bomb();
std::string Rocket();
std::string Fan(double degrees);
std::string Hammer();          // 160 x 160 box, handle end at (40, 136)
std::string BigBomb();         // 110 x 110 box, fuse tip at (85, 35)
std::string Bulb(int colour);  // 56 x 56 box
std::string Tick(double cx, double cy, double r);
std::string Cross(double cx, double cy, double size, const char* colour);

}  // namespace art
