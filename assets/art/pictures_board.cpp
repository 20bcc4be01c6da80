// Pictures of the board: chains and joints, backdrops and tiles, obstacles, boosters, goal icons,
// hint tools and the particle textures.
#include "assets/art/svg_kit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace art {
namespace {

// Builds the board's SVG fragments as plain strings and pairs them with picture names. The small
// functions draw one object, kBoard lists fixed names with their drawers, and the kGenerated
// object adds the numbered names to Registry() in its constructor, so these entries exist before
// main looks a name up. A drawer receives the width and height from the names file and returns
// markup that main wraps in a document. Gradients take a fresh NewId, and the definition travels
// in the same string as the shapes that refer to it by url(#id). Later shapes paint over earlier
// ones, so the order of the appends matters.
const std::string kStroke3 =
    std::string("stroke=\"") + kOutline + "\" stroke-width=\"3\" stroke-linejoin=\"round\"";

// A joint is a short bar in the chain's colour whose ends reach into the holes of the two links.
std::string Joint(int colour, int w, int h) {
    const Palette& p = ChainColour(colour);
    const std::string id = NewId("jt");
    std::string s = Shade(id, p, 2, h - 2);
    // The radius is half the bar's height, which makes both ends full half circles. At 38 by 18
    // this gives a bar 34 wide and 13 high with radius 6.5; dividing by 2 instead of 2.0 would
    // truncate that to 6.
    s += Rect(2, 2.5, w - 4, h - 5, (h - 5) / 2.0,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"2.5\"", id.c_str(), kOutline));
    // The highlight is inset by 8 at both ends and so follows the width: at width 38 it runs from
    // x 8 to x 30.
    s += Path(Fmt("M%d,6.5 H%d", 8, w - 8),
              "stroke=\"#ffffff\" stroke-width=\"2.5\" stroke-linecap=\"round\" opacity=\"0.7\"");
    return s;
}

// The board backdrop traces the playable places of a grid: each place is a 74-unit square, and
// a round-joined stroke around every square grows the union into one rounded frame.
std::string Backdrop(int w, int h, int cols, int rows, int originX, int originY, const std::set<int>& holes) {
    // The squares are built once and placed in two groups. They carry no fill or stroke of their
    // own, because they must inherit both from whichever group encloses them.
    std::string squares;
    // Places are numbered row by row, so i = r * cols + c. With 7 columns, hole 13 is column 6 of
    // row 1. The number passes straight into the holes lookup, so changing cols moves the places
    // that a hole list removes.
    for (int i = 0; i < cols * rows; ++i) {
        if (holes.count(i)) continue;
        const int c = i % cols, r = i / cols;
        const double x = w / 2.0 + (originX + 74 * c - 320);
        // SVG y grows downward while grid rows grow upward, hence the subtraction: row 0 is the
        // bottom row. Grid position (320, 668) lands on the centre of the picture. With originY
        // 375 and 9 rows, row 0 sits 293 below the centre and row 8 sits 299 above it.
        const double y = h / 2.0 - (originY + 74 * r - 668);
        squares += Rect(x - 37, y - 37, 74, 74, 0, "");
    }
    // Half of a stroke lies outside its shape. This group's 20-unit stroke reaches 10 beyond the
    // squares and the 12-unit stroke of the next group reaches 6, which leaves a white rim 4 units
    // wide. The opacity sits on the group rather than on the squares, so overlapping strokes
    // inside it don't add up to darker seams.
    std::string s =
        "<g fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"20\" stroke-linejoin=\"round\" "
        "opacity=\"0.9\">" +
        squares + "</g>";
    const std::string id = NewId("bk");
    s += Linear(id, 0, 0, 0, h, {{0, "#34307e"}, {1, "#1f2a66"}});
    // The id is passed twice because fill and stroke use the same gradient; a plain stroke colour
    // would make the borders between neighbouring squares visible.
    s += Fmt("<g fill=\"url(#%s)\" stroke=\"url(#%s)\" stroke-width=\"12\" stroke-linejoin=\"round\" "
             "opacity=\"0.82\">",
             id.c_str(), id.c_str()) +
         squares + "</g>";
    return s;
}

// Describes one backdrop for Backdrop(): the picture's name, the grid size, the centre of place 0
// in grid units, and the numbers of the places left out. Hole numbers depend on cols: 13 means
// column 6 of row 1 in a seven-column grid but column 5 of row 1 in an eight-column one.
struct Shape {
    const char* name;
    int cols, rows, originX, originY;
    std::set<int> holes;
};

// The origins keep the grids close to the middle: eight columns from 60 have their centre at 319
// and seven columns from 99 at 321, against the 320 that Backdrop subtracts. PA_Back1 shows how
// holes shape the outline, losing three places at each corner, for example 0, 1 and 7 at the
// bottom left. Generated keeps pointers to these elements, so the array must stay static and be
// defined before kGenerated.
const Shape kShapes[] = {
    {"PA_Back0.png", 8, 9, 60, 375, {}},
    {"PA_Back1.png", 7, 9, 99, 375, {0, 1, 5, 6, 7, 13, 49, 55, 56, 57, 61, 62}},
    {"PA_Back2.png", 8, 8, 60, 411, {0,  1,  2,  5,  6,  7,  8,  9,  14, 15, 16, 23,
                                     40, 47, 48, 49, 54, 55, 56, 57, 58, 61, 62, 63}},
    {"PA_Back3.png", 7, 9, 99, 375, {0,  1,  2,  3,  7,  8,  9,  14, 15, 21,
                                     35, 42, 43, 49, 50, 51, 56, 57, 58, 59}},
    {"PA_Back4.png", 7, 9, 99, 375, {2,  3,  4,  5,  6,  10, 11, 12, 13, 18, 19, 20,
                                     42, 43, 44, 49, 50, 51, 52, 56, 57, 58, 59, 60}},
    {"PA_Back5.png", 7, 9, 99, 375, {0,  1,  2,  4,  5,  6,  7,  8,  12, 13, 14, 20,
                                     42, 48, 49, 50, 54, 55, 56, 57, 58, 60, 61, 62}},
};

// Draws one of two fragments of a crate: piece 1 is the four-cornered splinter, and any other
// value gives the notched board with a nail. The rim colour ties the fragment to its crate.
std::string CratePiece(int boxColour, int piece) {
    const bool coloured = boxColour <= 4;
    // Box numbers 0 to 4 borrow the colour of the chain with that number. Number 5, the last one
    // Generated registers, gets the plain wood tone, and the condition keeps it from reaching
    // ChainColour.
    const char* rim = coloured ? ChainColour(boxColour).base : "#c98340";
    std::string s;
    if (piece == 1) {
        s += Path("M4,12 L24,4 L29,14 L10,27 Z", "fill=\"#f0b56a\" " + kStroke3);
        // The rim repeats the body's top edge from (4,12) to (24,4) and is painted after the body,
        // so it covers a strip along that edge instead of floating beside it.
        s += Path(
            "M4,12 L24,4 L26,8 L6,17 Z",
            Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\"", rim, kOutline));
        s += Path("M12,20 L25,13", "stroke=\"#a8652a\" stroke-width=\"1.5\"");
    } else {
        s += Path("M5,5 L27,8 L20,18 L26,27 L6,25 Z", "fill=\"#e3a058\" " + kStroke3);
        s += Path(
            "M5,5 L13,6 L12,25 L6,25 Z",
            Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\"", rim, kOutline));
        s += Circle(9, 9, 1.8, "fill=\"#fff1d0\" stroke=\"#5a3418\" stroke-width=\"0.8\"");
    }
    return s;
}

std::string RainbowLink() {
    const std::string id = NewId("rl");
    std::vector<std::pair<double, std::string>> stops;
    // Dividing by 4.0 spreads the five chain colours over the offsets 0, 0.25, 0.5, 0.75 and 1.
    // Integer division would put the first four at 0.
    for (int c = 0; c < 5; ++c) stops.push_back({c / 4.0, ChainColour(c).base});
    std::string s = Linear(id, 2, 0, 70, 0, stops);
    // The path has two closed outlines, the outer one with end radius 24 and the inner one with
    // 13. Even-odd filling leaves the inner one open, which gives a ring 11 units thick.
    s += Path(
        "M25.5,12 H46.5 A24,24 0 0 1 70.5,36 A24,24 0 0 1 46.5,60 H25.5 A24,24 0 0 1 1.5,36 A24,24 0 0 1 "
        "25.5,12 Z "
        "M25.5,23 A13,13 0 0 0 12.5,36 A13,13 0 0 0 25.5,49 H46.5 A13,13 0 0 0 59.5,36 A13,13 0 0 0 46.5,23 "
        "Z",
        Fmt("fill=\"url(#%s)\" fill-rule=\"evenodd\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(),
            kOutline));
    s += Path("M18,17.5 H54",
              "stroke=\"#ffffff\" stroke-width=\"3.5\" stroke-linecap=\"round\" opacity=\"0.75\"");
    s += RoundedStar(36, 36, 11, Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"2\"", kOutline));
    return s;
}

std::string Padlock() {
    // The shackle is the same path stroked twice. Grey at 4.5 over the outline colour at 9 leaves
    // a border of 2.25 on both sides. Its legs run down to y 24, and the body drawn later starts
    // at 22 and hides their ends.
    std::string s =
        Path("M12,24 V16 C12,6 32,6 32,16 V24",
             Fmt("fill=\"none\" stroke=\"%s\" stroke-width=\"9\" stroke-linecap=\"round\"", kOutline));
    s += Path("M12,24 V16 C12,6 32,6 32,16 V24",
              "fill=\"none\" stroke=\"#c9d1dc\" stroke-width=\"4.5\" stroke-linecap=\"round\"");
    const std::string id = NewId("lock");
    s += Shade(id, kGold, 22, 50);
    s += Rect(4, 22, 36, 27, 7, Fmt("fill=\"url(#%s)\" ", id.c_str()) + kStroke3);
    s += Circle(22, 33, 4, Fmt("fill=\"%s\"", kOutline));
    s += Rect(20.5, 34, 3, 8, 1.5, Fmt("fill=\"%s\"", kOutline));
    s += Rect(8, 25, 28, 4, 2, "fill=\"#ffffff\" opacity=\"0.5\"");
    return s;
}

// Draws the amount as given next to a coin, at fixed coordinates. The price exists only as text in
// the picture, so a changed price needs a changed argument in kBoard.
std::string PriceTag(const char* amount) {
    std::string s =
        Rect(2, 2, 100, 38, 19, Fmt("fill=\"#5a2a14\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
    s += Rect(8, 5, 88, 8, 4, "fill=\"#ffffff\" opacity=\"0.2\"");
    s += Coin(22, 21, 14);
    s += Text(62, 31, 26, amount, "#ffe766", kOutline, 4);
    return s;
}

// Draws count wedges around the point (c, c), with r as their length. A wedge reaches a quarter
// step to either side of its direction, so wedges and gaps are equally wide: with 16 rays the step
// is 22.5 degrees and the first wedge runs from -5.625 to 5.625.
std::string Rays(double c, double r, int count, const char* colour, double opacity) {
    std::string d;
    for (int i = 0; i < count; ++i) {
        const double a0 = (i * 360.0 / count - 360.0 / count / 4) * M_PI / 180;
        const double a1 = (i * 360.0 / count + 360.0 / count / 4) * M_PI / 180;
        d += Fmt("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z ", c, c, c + r * std::cos(a0), c + r * std::sin(a0),
                 c + r * std::cos(a1), c + r * std::sin(a1));
    }
    // The stops fall from 1 through 0.5 to 0 at radius r, so the wedges fade out before their
    // straight outer edges could show.
    const std::string id = NewId("ray");
    std::string s = Radial(id, c, c, r,
                           {{0, std::string(colour) + "/1"},
                            {0.7, std::string(colour) + "/0.5"},
                            {1, std::string(colour) + "/0"}});
    s += Path(d, Fmt("fill=\"url(#%s)\" opacity=\"%.2f\"", id.c_str(), opacity));
    return s;
}

// Paints a round glow that fills a square of side w. The inner colour belongs to the centre alone;
// the outer one takes over at 40 percent of the radius and fades to 0 at the border, so no hard
// edge appears there.
std::string SoftDot(int w, const char* inner, const char* outer) {
    const std::string id = NewId("dot");
    return Radial(id, w / 2.0, w / 2.0, w / 2.0,
                  {{0, std::string(inner) + "/1"},
                   {0.4, std::string(outer) + "/0.8"},
                   {1, std::string(outer) + "/0"}}) +
           Circle(w / 2.0, w / 2.0, w / 2.0, Fmt("fill=\"url(#%s)\"", id.c_str()));
}

// The key must match the name in the names file exactly. Drawers with unnamed parameters use fixed
// coordinates and don't follow a changed size, while the others derive positions or a scale from w
// and h. Scaling by w / 72.0 fits a drawing made in a 72-unit box to the requested width.
const PictureRegistrar kBoard[] = {
    {"PA_ChainGlow.png", [](int w, int) { return SoftDot(w, "#ffffff", "#fff39a"); }},
    {"PA_Box.png",
     [](int, int) {
         const std::string id = NewId("tile");
         // The tile spans 2.5 to 71.5, which centres it in a 74-unit square, the same pitch
         // Backdrop uses for its places. Neighbouring tiles therefore keep a narrow gap.
         return Linear(id, 0, 2, 0, 72, {{0, "#f4f7ff"}, {1, "#cad6f2"}}) +
                Rect(2.5, 2.5, 69, 69, 13,
                     Fmt("fill=\"url(#%s)\" stroke=\"#9aa8d6\" stroke-width=\"1.5\" opacity=\"0.93\"",
                         id.c_str())) +
                Rect(9, 6, 56, 5, 2.5, "fill=\"#ffffff\" opacity=\"0.7\"");
     }},
    {"PA_Ballon.png", [](int, int) { return Balloon(); }},
    {"PA_BalonPiece1.png",
     [](int, int) {
         return Path("M4,10 C10,2 20,6 26,4 C28,12 22,16 28,24 C20,28 12,22 6,26 C8,18 2,16 4,10 Z",
                     "fill=\"#f23a64\" " + kStroke3) +
                Path("M9,11 C13,8 17,9 20,8",
                     "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\" "
                     "opacity=\"0.7\"");
     }},
    {"PA_BalonPiece2.png",
     [](int, int) {
         return Path("M6,6 L24,8 C20,14 26,18 22,26 L10,22 C14,16 6,12 6,6 Z",
                     "fill=\"#d3204c\" " + kStroke3) +
                Path("M10,9 L19,10",
                     "stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\" opacity=\"0.6\"");
     }},
    {"PA_Jug1.png", [](int, int) { return Jug(); }},
    {"PA_Post.png", [](int, int) { return PostBox(); }},
    {"PA_Letter.png", [](int, int) { return Letter(); }},
    {"PA_Egg1.png", [](int, int) { return Egg(1); }},
    {"PA_Egg2.png", [](int, int) { return Egg(2); }},
    {"PA_Egg3.png", [](int, int) { return Egg(3); }},
    {"PA_EggAn1.png", [](int, int) { return Chick(1); }},
    {"PA_EggAn2.png", [](int, int) { return Chick(2); }},
    {"PA_Grass.png", [](int, int) { return GrassPatch(); }},
    {"PA_Bomb.png", [](int, int) { return Bomb(); }},
    {"PA_Rocket0.png", [](int, int) { return Rocket(); }},
    {"PA_FanAn1.png", [](int, int) { return Fan(0); }},
    {"PA_FanAn2.png", [](int, int) { return Fan(40); }},
    {"PA_FanAn5.png", [](int, int) { return Fan(80); }},
    {"PA_Goal5.png", [](int w, int) { return Group(0, 0, w / 72.0, RainbowLink()); }},
    {"PA_Goal6.png", [](int w, int) { return Group(0, 0, w / 72.0, Balloon()); }},
    {"PA_Goal7.png", [](int w, int) { return Group(0, 0, w / 72.0, Crate(5)); }},
    {"PA_Goal9.png", [](int w, int) { return Group(0, 0, w / 72.0, GrassTuft()); }},
    {"PA_Goal10.png", [](int w, int) { return Group(0, 0, w / 72.0, Jug()); }},
    {"PA_Goal11.png", [](int w, int) { return Group(2, 9, (w - 4) / 56.0, Letter()); }},
    {"PA_Goal12.png", [](int w, int) { return Group(-2, -2, (w + 4) / 64.0, Chick(1)); }},
    {"PA_GoalTick.png", [](int w, int) { return Tick(w / 2.0, w / 2.0, w / 2.0 - 2); }},
    {"PA_CoinTrim.png", [](int w, int) { return Coin(w / 2.0, w / 2.0, w / 2.0 - 2); }},
    {"PA_HintBtnB.png",
     [](int w, int h) {
         const std::string id = NewId("hb");
         std::string s = Shade(id, Palette{"#ffd95a", "#fff6c8", "#e59a1c"}, 3, h - 8);
         // The dark plate has the same size as the face drawn next but sits 5 units lower, so a
         // lip shows below the face and makes the button look raised. It has to come first.
         s += Rect(3, 8, w - 6, h - 10, 26,
                   Fmt("fill=\"#b8660c\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
         s += Rect(3, 3, w - 6, h - 10, 26,
                   Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
         s += Rect(14, 13, w - 28, h - 30, 18, "fill=\"#fff8de\" stroke=\"#e0a040\" stroke-width=\"2\"");
         s += Rect(22, 16, w - 44, 8, 4, "fill=\"#ffffff\" opacity=\"0.8\"");
         return s;
     }},
    {"PA_HintBtn1.png", [](int w, int) { return Group(-6, -4, w / 150.0 * 1.05, Hammer()); }},
    {"PA_HintBtn2.png",
     [](int w, int) {
         // The star's centre is a fraction of w, so it stays on the same spot of the scaled bomb.
         // Its radii of 10 and 4 are fixed and don't grow with the picture.
         return Group(0, 0, w / 110.0, BigBomb()) +
                Path(StarPath(w * 0.79, w * 0.3, 10, 4, 8),
                     "fill=\"#ffd93a\" stroke=\"#ff6a1f\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
     }},
    {"PA_HintBtnLock.png", [](int, int) { return Padlock(); }},
    {"PA_HintBtnPrice1.png", [](int, int) { return PriceTag("50"); }},
    {"PA_HintBtnPrice2.png", [](int, int) { return PriceTag("100"); }},
    {"PA_HintUse1.png", [](int, int) { return Hammer(); }},
    {"PA_HintUse2.png", [](int, int) { return BigBomb(); }},
    {"PA_HintBG.png", [](int w, int h) { return Rect(0, 0, w, h, 0, "fill=\"#0c0a24\" opacity=\"0.72\""); }},
    {"PA_HintBack.png", [](int w, int) { return RoundButton(w, kRed, Cross(50, 50, 40, "#ffffff")); }},
    {"PA_HintRays.png", [](int w, int) { return Rays(w / 2.0, w / 2.0, 16, "#fff27a", 0.9); }},
    {"PA_BulbBox.png",
     [](int w, int) {
         const std::string id = NewId("bx");
         std::string s = Shade(id, Palette{"#4a3f8f", "#7a6fd0", "#2a2260"}, 4, w - 4);
         s += Rect(3, 3, w - 6, w - 6, 22,
                   Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
         s += Rect(9, 9, w - 18, w - 18, 16, "fill=\"none\" stroke=\"#ffd95a\" stroke-width=\"3\"");
         // The four sockets have fixed centres at 45 and 115, symmetric about 80. The frame around
         // them follows w, so the two line up for a width of 160.
         for (const auto& [x, y] :
              std::vector<std::pair<int, int>>{{45, 45}, {115, 45}, {45, 115}, {115, 115}}) {
             s += Circle(x, y, 30, "fill=\"#1a1440\" stroke=\"#7a6fd0\" stroke-width=\"2\"");
         }
         return s;
     }},
    {"PA_BulbB.png",
     [](int w, int) {
         // The disc follows w, but the bulb on it is drawn at fixed coordinates symmetric about x
         // 32, which matches a width of 64.
         return Circle(w / 2.0, w / 2.0, w / 2.0 - 3,
                       Fmt("fill=\"#3a3560\" stroke=\"%s\" stroke-width=\"2.5\"", kOutline)) +
                Path(
                    "M32,12 C41,12 46,19 46,26 C46,32 41,35 39,40 H25 C23,35 18,32 18,26 C18,19 23,12 32,12 "
                    "Z",
                    "fill=\"#5a5588\" stroke=\"#28244a\" stroke-width=\"2\"") +
                Rect(25, 40, 14, 9, 3, "fill=\"#4a4670\" stroke=\"#28244a\" stroke-width=\"2\"");
     }},
    {"Par_Spark.png",
     [](int w, int) {
         // An inner radius of w / 12 against an outer one of nearly w / 2 makes the four points
         // long and thin, like a glint crossing the soft dot.
         return SoftDot(w, "#ffffff", "#ffffff") +
                Path(StarPath(w / 2.0, w / 2.0, w / 2.0 - 1, w / 12.0, 4, 0), "fill=\"#ffffff\"");
     }},
    {"Par_Star.png",
     [](int w, int) {
         return RoundedStar(w / 2.0, w / 2.0 + 1, w / 2.0 - 2,
                            "fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"1\"");
     }},
    {"Par_Smoke.png",
     [](int w, int) {
         const std::string id = NewId("sm");
         return Radial(id, w / 2.0, w / 2.0, w / 2.0,
                       {{0, "#ffffff/0.9"}, {0.55, "#e8e8f0/0.55"}, {1, "#d0d0e0/0"}}) +
                Circle(w / 2.0, w / 2.0, w / 2.0, Fmt("fill=\"url(#%s)\"", id.c_str()));
     }},
    {"Par_Leaf.png",
     [](int, int) {
         return Path("M3,21 C4,10 12,3 21,3 C21,13 14,20 3,21 Z",
                     "fill=\"#7fd64a\" stroke=\"#2f7a1e\" stroke-width=\"2\" stroke-linejoin=\"round\"") +
                Path("M4,20 L17,7", "stroke=\"#2f7a1e\" stroke-width=\"1.3\"");
     }},
    {"Par_JugShard.png",
     [](int, int) {
         return Path("M3,8 L18,3 L25,14 L14,25 L5,20 Z",
                     "fill=\"#e0703a\" stroke=\"#6b2a10\" stroke-width=\"2\" stroke-linejoin=\"round\"") +
                Path("M6,10 L17,6", "stroke=\"#fff1d0\" stroke-width=\"2\" stroke-linecap=\"round\"");
     }},
    {"Par_Confetti.png", [](int w, int h) { return Rect(1, 1, w - 2, h - 2, 3, "fill=\"#ffffff\""); }},
    {"Par_Fire.png",
     [](int w, int) {
         const std::string id = NewId("fire");
         // The last stop has opacity 0 at the same radius as the circle, so the flame fades out
         // within the picture.
         return Radial(id, w / 2.0, w / 2.0, w / 2.0,
                       {{0, "#ffffff/1"}, {0.3, "#fff0a0/0.95"}, {0.65, "#ffb040/0.6"}, {1, "#ff6a1f/0"}}) +
                Circle(w / 2.0, w / 2.0, w / 2.0, Fmt("fill=\"url(#%s)\"", id.c_str()));
     }},
};

// Registers the pictures whose names contain a running number, together with the backdrops and the
// rocket halves. Assigning through Registry()[name] replaces an entry that already has that name,
// so these names must not overlap those in kBoard; the goals, for example, are 0 to 4 here and
// start at 5 there.
struct Generated {
    Generated() {
        for (int c = 0; c < 5; ++c) {
            // The last digit is the colour, so colour 2 gives PA_Chain12. The lambdas capture c by
            // value because they run long after this loop has ended. The names starting with 2, 3
            // and 4 share Joint and differ only in the size they are asked for.
            Registry()[Fmt("PA_Chain1%d.png", c)] = [c](int, int) { return ChainLink(c); };
            Registry()[Fmt("PA_Chain2%d.png", c)] = [c](int w, int h) { return Joint(c, w, h); };
            Registry()[Fmt("PA_Chain3%d.png", c)] = [c](int w, int h) { return Joint(c, w, h); };
            Registry()[Fmt("PA_Chain4%d.png", c)] = [c](int w, int h) { return Joint(c, w, h); };
            Registry()[Fmt("PA_Goal%d.png", c)] = [c](int w, int) {
                return Group(0, 0, w / 72.0, ChainLink(c));
            };
        }
        // This loop includes 5, unlike the colour loop above, because crates have one variant
        // without a chain colour.
        for (int b = 0; b <= 5; ++b) {
            Registry()[Fmt("PA_Box%d.png", b)] = [b](int, int) { return Crate(b); };
            Registry()[Fmt("PA_Box%dPiece1.png", b)] = [b](int, int) { return CratePiece(b, 1); };
            Registry()[Fmt("PA_Box%dPiece2.png", b)] = [b](int, int) { return CratePiece(b, 2); };
        }
        for (int b = 0; b < 4; ++b) {
            Registry()[Fmt("PA_Bulb%d.png", b)] = [b](int, int) { return Bulb(b); };
        }
        for (const Shape& shape : kShapes) {
            // The lambda keeps a pointer to the table entry rather than a copy of its hole set.
            // That works because kShapes has static lifetime.
            const Shape* s = &shape;
            Registry()[s->name] = [s](int w, int h) {
                return Backdrop(w, h, s->cols, s->rows, s->originX, s->originY, s->holes);
            };
        }
        // A rocket half points the way it flies: half 1 along +x, half 2 along -x.
        Registry()["PA_Rocket1.png"] = [](int, int) { return RocketHalf(false); };
        Registry()["PA_Rocket2.png"] = [](int, int) { return RocketHalf(true); };
    }

    // Draws one half of a rocket with its nose towards +x, and mirrors the finished drawing for
    // the other direction. A change to the shapes therefore shows up in both halves.
    static std::string RocketHalf(bool mirrored) {
        const std::string stroke =
            Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
        const std::string id = NewId("rh");
        std::string s = Linear(id, 0, 12, 0, 28, {{0, "#ffffff"}, {1, "#c7d2e6"}});
        s += Path("M4,20 L12,13 L12,27 Z",
                  "fill=\"#ffb020\" stroke=\"#ff6a1f\" stroke-width=\"2\" stroke-linejoin=\"round\"");
        s += Path("M14,13 L10,4 L22,4 L26,13 Z", "fill=\"#f0453d\" " + stroke);
        s += Path("M14,27 L10,36 L22,36 L26,27 Z", "fill=\"#f0453d\" " + stroke);
        s += Path("M46,12 Q62,20 46,28 Z", "fill=\"#f0453d\" " + stroke);
        // The hull is painted after the flame, fins and nose, so it covers the edges where they
        // meet it: the nose starts at x 46, while the hull reaches to 48.
        s += Rect(12, 12, 36, 16, 5, Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
        s += Circle(36, 20, 4.5, "fill=\"#5cc8ff\" stroke=\"#3a1f4d\" stroke-width=\"2\"");
        s += Path("M20,13 V27", "stroke=\"#f0453d\" stroke-width=\"3\"");
        s += Path("M15,16 H44",
                  "stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\" opacity=\"0.8\"");
        // The transforms apply from right to left: x is negated and then moved by 64, so the flame
        // tip at 4 ends up at 60. Without the shift the mirrored drawing would lie at negative x,
        // outside the picture.
        return mirrored ? "<g transform=\"translate(64 0) scale(-1 1)\">" + s + "</g>" : s;
    }
} kGenerated;

}  // namespace
}  // namespace art
