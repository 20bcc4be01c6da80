// Pictures of the interface: backgrounds, heads-up display, buttons, popups, home and splash
// screens and the tutorial popup. Icons are drawn in a 100 x 100 box.
#include "assets/art/svg_kit.h"

#include <cmath>

namespace art {
namespace {

// Composes the interface pictures from icons, scenery and panels, returned as SVG strings. Icon
// functions draw in their own box and are handed to helpers such as RoundButton, Button and
// IconBadge, which place them on a background. The kUi table pairs fixed names with drawers, and
// kTutorialButtons registers the numbered tutorial buttons when it is constructed, before main
// runs. Drawers run later, once main has found the name, and receive the requested width and
// height. Shapes are layered by the order in which strings are joined, and gradients are tied to
// their users by ids from NewId.
const std::string kIconStroke = std::string("stroke=\"") + kOutline +
                                "\" stroke-width=\"5\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";

// The stem path is stroked twice, white at 7 over dark at 14, which leaves an outline of 3.5 on
// both sides. The note heads come last and cover the lower ends of the stems at (36,70) and
// (78,60).
std::string NoteIcon() {
    return Path("M36,70 V26 L78,16 V60",
                "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"14\" stroke-linejoin=\"round\"") +
           Path("M36,70 V26 L78,16 V60",
                "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"7\" stroke-linejoin=\"round\"") +
           Ellipse(26, 72, 13, 10, "fill=\"#ffffff\" " + kIconStroke) +
           Ellipse(68, 62, 13, 10, "fill=\"#ffffff\" " + kIconStroke);
}

// Draws the speaker, with sound waves on request. The off buttons ask for it without waves, since
// IconBadge then lays a slash across the icon.
std::string SpeakerIcon(bool waves) {
    std::string s = Path("M14,38 H30 L52,18 V82 L30,62 H14 Z", "fill=\"#ffffff\" " + kIconStroke);
    if (waves) {
        // The waves are open lines, so their outline is a wider dark copy underneath: 11 against 5
        // leaves 3 units on both sides.
        s += Path("M64,36 Q74,50 64,64 M74,26 Q92,50 74,74",
                  "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"11\" stroke-linecap=\"round\"");
        s += Path("M64,36 Q74,50 64,64 M74,26 Q92,50 74,74",
                  "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"5\" stroke-linecap=\"round\"");
    }
    return s;
}

std::string VibrateIcon() {
    std::string s = Rect(34, 14, 32, 72, 8, "fill=\"#ffffff\" " + kIconStroke);
    s += Rect(40, 22, 20, 50, 3, "fill=\"#8fd6ff\"");
    // The two zigzags are mirror images about x 50, the middle of the phone: 14 to 22 on the left
    // matches 78 to 86 on the right.
    s += Path("M22,32 L14,40 L22,48 L14,56 L22,64 M78,32 L86,40 L78,48 L86,56 L78,64",
              "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"5\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"round\"");
    return s;
}

// Returns a red bar with a dark border of 4 units, made from two strokes of 16 and 8. It must be
// appended after the icon it crosses out, or the icon would cover it.
std::string Slash() {
    return Path("M18,82 L82,18", "stroke=\"#3a1f4d\" stroke-width=\"16\" stroke-linecap=\"round\"") +
           Path("M18,82 L82,18", "stroke=\"#f0453d\" stroke-width=\"8\" stroke-linecap=\"round\"");
}

std::string GearIcon() {
    // The teeth are dashes on a circle. Radius 30 gives a circumference of about 188.5, and one
    // dash plus one gap is 23.56, so exactly eight teeth fit. Changing the radius without the dash
    // lengths would leave a broken tooth where the circle closes.
    std::string s = Circle(
        50, 50, 30, "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"24\" stroke-dasharray=\"14.1 9.46\"");
    s += Circle(50, 50, 30,
                "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"16\" stroke-dasharray=\"14.1 9.46\" "
                "stroke-dashoffset=\"-2\"");
    // The disc fills the centre and hides the inner part of the teeth. The white dashes reach out
    // to radius 38, so just their outer ends remain visible as teeth.
    s += Circle(50, 50, 28, "fill=\"#ffffff\" " + kIconStroke);
    s += Circle(50, 50, 11, "fill=\"#2f9ee8\" " + kIconStroke);
    return s;
}

std::string HouseIcon() {
    return Path("M50,12 L90,48 H78 V86 H22 V48 H10 Z", "fill=\"#ffffff\" " + kIconStroke) +
           Rect(42, 58, 16, 28, 4, "fill=\"#ff9a1f\" " + kIconStroke);
}

std::string StarIcon() {
    return RoundedStar(50, 54, 42, "fill=\"#fff07a\" " + kIconStroke);
}

// The corners' x values 34, 82 and 34 average 50, so the triangle's centre of gravity is at the
// middle of the box. Centring its bounding box instead would make it look shifted to the left.
std::string PlayIcon() {
    return Path("M34,18 L82,50 L34,82 Z",
                "fill=\"#ffffff\" stroke=\"#3a1f4d\" stroke-width=\"6\" stroke-linejoin=\"round\"");
}

// The arc has radius 28 about (50,50) and runs clockwise from the right, through the bottom and
// left, to the upper right. That is about 300 degrees, and the arrowhead drawn last sits at the
// end of the arc, in the gap.
std::string RestartIcon() {
    return Path("M78,50 A28,28 0 1 1 64,25",
                "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"18\" stroke-linecap=\"round\"") +
           Path("M78,50 A28,28 0 1 1 64,25",
                "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"9\" stroke-linecap=\"round\"") +
           Path("M54,8 L80,20 L60,40 Z", "fill=\"#ffffff\" " + kIconStroke);
}

std::string QuestionIcon() {
    return Circle(50, 50, 40, "fill=\"#ffffff\" " + kIconStroke) +
           Text(50, 72, 62, "?", "#4fbf2f", kOutline, 6);
}

std::string GridIcon() {
    std::string s;
    const char* colours[] = {"#fff07a", "#ffffff", "#ffffff", "#fff07a"};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and the integer division i / 2 the row, so i = 3 lands at
        // (52,52). The colour list follows the same order, which puts the two yellow squares on
        // one diagonal.
        s += Rect(16 + (i % 2) * 36, 16 + (i / 2) * 36, 30, 30, 8,
                  Fmt("fill=\"%s\" ", colours[i]) + kIconStroke);
    }
    return s;
}

std::string CoinIcon() {
    return Coin(50, 50, 40);
}
// Places the video symbol in the 100-unit icon box, so it can be passed to Button like the other
// icons.
std::string VideoIcon100() {
    return VideoIcon(50, 50, 88);
}

// Bright sky with soft bokeh circles and a few faint links drifting about.
std::string Sky(int w, int h, const char* top, const char* middle, const char* bottom) {
    const std::string id = NewId("sky");
    std::string s = Linear(id, 0, 0, 0, h, {{0, top}, {0.55, middle}, {1, bottom}});
    s += Rect(0, 0, w, h, 0, Fmt("fill=\"url(#%s)\"", id.c_str()));
    // Entries are x, y and radius. The y values are laid out for a height of 1136 and scaled by h
    // / 1136.0, so the dots spread over taller pictures: y 140 becomes 280 at height 2272. The x
    // values and radii stay as they are.
    const double dots[][3] = {{80, 140, 60},    {560, 260, 90}, {120, 620, 110}, {540, 820, 70},
                              {300, 1040, 120}, {40, 960, 50},  {600, 520, 40},  {330, 330, 50}};
    for (const auto& d : dots)
        s += Circle(d[0], d[1] * h / 1136.0, d[2], "fill=\"#ffffff\" opacity=\"0.08\"");
    // Entries are x, y, rotation and chain colour. The colour is stored as a double like the rest,
    // hence the cast to int before ChainLink.
    const double links[][4] = {{90, 300, 30, 1},   {560, 110, -20, 3}, {520, 1000, 15, 2},
                               {110, 860, -35, 4}, {330, 700, 10, 0},  {500, 640, 40, 1}};
    for (const auto& l : links) {
        // Subtracting 36, half of a link's 72-unit box, makes the listed point the middle of the
        // link. The opacity sits on a group around the link, so it fades as one piece and its
        // overlapping parts don't show through.
        s += Fmt("<g opacity=\"0.10\">") +
             Group(l[0] - 36, l[1] * h / 1136.0 - 36, 1.0, ChainLink(static_cast<int>(l[3])), l[2]) + "</g>";
    }
    return s;
}

// Draws two ridges whose heights are measured up from the bottom edge, so they keep their size on
// taller pictures. The darker front ridge comes second and covers the foot of the back one. The
// curves have fixed points up to x 560 and then end at w, so w has to be larger than that.
std::string Hills(int w, int h) {
    std::string s = Path(Fmt("M0,%d C120,%d 220,%d 340,%d C460,%d 560,%d %d,%d V%d H0 Z", h - 230, h - 300,
                             h - 260, h - 220, h - 180, h - 250, w, h - 260, h),
                         "fill=\"#7fd65a\" opacity=\"0.9\"");
    s += Path(Fmt("M0,%d C140,%d 260,%d 400,%d C500,%d 580,%d %d,%d V%d H0 Z", h - 150, h - 200, h - 120,
                  h - 150, h - 170, h - 130, w, h - 160, h),
              "fill=\"#4fb83a\"");
    return s;
}

// Joins three circles and a rounded bar that forms the flat base. They are the same opaque white,
// so the overlaps don't show. Before scaling by s the cloud spans about x 8 to 108.
std::string Cloud(double x, double y, double s) {
    return Group(x, y, s,
                 Circle(30, 40, 22, "fill=\"#ffffff\"") + Circle(58, 30, 28, "fill=\"#ffffff\"") +
                     Circle(88, 42, 20, "fill=\"#ffffff\"") + Rect(10, 40, 98, 24, 12, "fill=\"#ffffff\""),
                 0);
}

// The game's name, drawn as a sticker: white underlay, plum outline, golden letters.
std::string Logo(double cx, double baseline, double size) {
    const std::string id = NewId("logo");
    // The gradient ends are tied to the baseline and to 0.8 of the text size, so the gold shading
    // stays on the letters at any size.
    std::string s =
        Linear(id, 0, baseline - size * 0.8, 0, baseline, {{0, "#fff6a0"}, {0.5, "#ffc21f"}, {1, "#ff8a1f"}});
    // The same word is drawn twice, and the wider stroke must come first. Strokes of 0.42 and 0.2
    // of the size leave a white rim of 0.11 of the size around the dark outline, about 10.6 units
    // at size 96.
    s += Text(cx, baseline, size, "Linkloop", "#ffffff", "#ffffff", size * 0.42);
    // The string made by Fmt is a temporary. It lives until the end of this statement, which is
    // long enough for Text to read the pointer.
    s += Text(cx, baseline, size, "Linkloop", Fmt("url(#%s)", id.c_str()).c_str(), kOutline, size * 0.2);
    return s;
}

std::string Toggle(bool on) {
    // The two branches have to yield one type, so the result is a temporary Palette even for
    // kGreen. Binding it to a const reference keeps it alive until the function returns.
    const Palette& p = on ? kGreen : Palette{"#a8a3b8", "#d8d4e4", "#6f6a82"};
    const std::string id = NewId("tg");
    std::string s = Shade(id, p, 4, 56);
    s += Rect(3, 5, 114, 50, 25,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    // The label takes the side the knob leaves free: when on, it is centred at 44 with the knob at
    // 90, and when off at 78 with the knob at 30. The knob positions are symmetric about 60, the
    // middle of the track.
    s += Text(on ? 44 : 78, 38, 22, on ? "ON" : "OFF", "#ffffff", kOutline, 4);
    const double knob = on ? 90 : 30;
    s += Circle(knob, 30, 21, Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
    s += Circle(knob - 6, 24, 6, "fill=\"#ffffff\" opacity=\"0.9\"");
    return s;
}

// Draws an icon on a round button in its on or off state. Off replaces the given palette with grey
// and adds the slash after the icon so that it lies on top. The icon itself is not changed, so a
// caller that wants another drawing for off passes it in.
std::string IconBadge(int w, const Palette& p, const std::string& icon100, bool off) {
    std::string s =
        RoundButton(w, off ? Palette{"#a8a3b8", "#d8d4e4", "#6f6a82"} : p, icon100 + (off ? Slash() : ""));
    return s;
}

// Draws a square button with an object above a label. The object must be made for a 72-unit box.
std::string Tile(int w, const std::string& object72, const std::string& label) {
    const std::string id = NewId("tt");
    std::string s = Shade(id, Palette{"#8fd6ff", "#d8f3ff", "#3a9ee0"}, 4, w - 4);
    // The darker plate ends at w - 2 and the face drawn over it at w - 8, so 6 units of it show
    // below as the button's edge.
    s += Rect(4, 8, w - 8, w - 10, 22, Fmt("fill=\"#2a6fae\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
    s += Rect(4, 4, w - 8, w - 12, 22,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    // The scale 68 / 72 makes the object 68 wide, and starting 34 left of the middle centres it.
    s += Group(w / 2.0 - 34, 8, 68 / 72.0, object72);
    s += Text(w / 2.0, w - 16, 20, label, "#ffffff", kOutline, 5);
    return s;
}

// Shows two links of one colour, the bar that joins them and a white pointer, in that order so
// that the bar lies over both links and the pointer over everything. The bar is a flat-coloured
// version of a 38 by 18 joint, hence the width 38 - 4. Callers scale the result as a 72-unit
// drawing.
std::string LinkPair() {
    return Group(-6, 8, 0.62, ChainLink(0)) + Group(28, 8, 0.62, ChainLink(0)) +
           "<g transform=\"translate(17 26)\">" +
           Rect(0, 2.5, 38 - 4, 13, 6.5,
                Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"2.5\"", ChainColour(0).base, kOutline)) +
           "</g>" +
           Group(22, 30, 0.42,
                 Path("M24,4 V52 M10,40 L24,54 L38,40", "fill=\"none\"") +
                     Path("M30,10 C30,4 40,4 40,10 V40 C48,36 58,40 56,50 L52,74 C50,84 42,90 32,90 C22,90 "
                          "14,84 12,74 L8,52 C6,44 14,40 20,44 V10 C20,4 30,4 30,10 Z",
                          Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"5\" stroke-linejoin=\"round\"",
                              kOutline)));
}

std::string Hand() {
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"4\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Path(
        "M24,10 C30,10 33,14 33,20 V44 C36,40 44,40 46,46 C49,42 57,43 58,50 C61,47 69,48 70,56 V74 C70,88 "
        "60,96 46,96 H40 C28,96 20,90 16,80 L8,62 C5,55 12,50 18,55 L15,52 V20 C15,14 18,10 24,10 Z",
        "fill=\"#ffffff\" " + stroke);
    // These short lines separate the fingers. They have no fill, so they add nothing but strokes
    // to the white shape below.
    s += Path("M46,46 V58 M58,50 V60",
              Fmt("fill=\"none\" stroke=\"%s\" stroke-width=\"3\" stroke-linecap=\"round\"", kOutline));
    s += Path("M20,16 C21,13 25,13 27,15",
              "fill=\"none\" stroke=\"#d8e4f4\" stroke-width=\"3\" stroke-linecap=\"round\"");
    s += Rect(24, 84, 40, 10, 5, "fill=\"#8fd6ff\" opacity=\"0.6\"");
    return s;
}

// Draws a large star between two smaller ones, with cx as the axis of symmetry. The side stars are
// 120 away and their centres lie 18 lower than the middle one, which gives the row its arch.
std::string Stars3(double cx, double y) {
    std::string s;
    s +=
        RoundedStar(cx - 120, y + 34, 40, Fmt("fill=\"#ffd21f\" stroke=\"%s\" stroke-width=\"5\"", kOutline));
    s +=
        RoundedStar(cx + 120, y + 34, 40, Fmt("fill=\"#ffd21f\" stroke=\"%s\" stroke-width=\"5\"", kOutline));
    s += RoundedStar(cx, y + 16, 58, Fmt("fill=\"#ffe24a\" stroke=\"%s\" stroke-width=\"6\"", kOutline));
    s += Ellipse(cx - 12, y + 2, 10, 6, "fill=\"#ffffff\" opacity=\"0.7\"");
    return s;
}

// Draws a curved banner with two notched tails and a centred label, where y is the height of the
// body's upper corners. The tails use the darker shade and come first, because the body has to
// cover their inner ends.
std::string Ribbon(double cx, double y, double w, const std::string& label, double size, const Palette& p) {
    const std::string id = NewId("rb");
    std::string s = Shade(id, p, y, y + 70);
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"4\" stroke-linejoin=\"round\"", kOutline);
    // The tail starts 10 units inside the body and goes 34 outward, so its tips stick out 24
    // beyond the body. Callers must leave that much room: LvlCompF.png uses a body of w - 80,
    // which puts the left tips at x 16.
    s += Path(Fmt("M%.1f,%.1f l-34,6 l16,26 l-16,26 l44,0 Z", cx - w / 2 + 10, y + 14),
              Fmt("fill=\"%s\" ", p.dark) + stroke);
    s += Path(Fmt("M%.1f,%.1f l34,6 l-16,26 l16,26 l-44,0 Z", cx + w / 2 - 10, y + 14),
              Fmt("fill=\"%s\" ", p.dark) + stroke);
    // A quadratic curve rises half as far as its control point, so the 16-unit offset bends both
    // edges upward by 8 in the middle. The two edges share that offset, which keeps the band 62
    // high along its length.
    s += Path(Fmt("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f V%.1f Q%.1f,%.1f %.1f,%.1f Z", cx - w / 2, y, cx, y - 16,
                  cx + w / 2, y, y + 62, cx, y + 46, cx - w / 2, y + 62),
              Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Text(cx, y + 44, size, label, "#ffffff", kOutline, size * 0.18);
    return s;
}

// Draws one row of the settings panel, with y as its vertical middle. Rows are 76 high and are
// placed 90 apart by SetPopB.png, which leaves 14 between them.
std::string RowStripe(int w, double y, const std::string& word) {
    return Rect(44, y - 38, w - 88, 76, 24, "fill=\"#ffe2b0\" stroke=\"#e8b070\" stroke-width=\"2\"") +
           Text(w / 2.0 - 12, y + 10, 30, word, kTextBrown, nullptr, 0);
}

// Names must match the names file exactly, and a drawer's result depends on nothing but the size
// passed in. Lambdas that take just w treat the picture as square or keep their vertical layout
// fixed. Related states, such as on and off, are separate entries that share a helper, so a change
// to that helper affects both.
const PictureRegistrar kUi[] = {
    {"PA_BG.png", [](int w, int h) { return Sky(w, h, "#6b4fd8", "#4f8fe8", "#5fd0f0"); }},
    {"ModeBG.png",
     [](int w, int h) {
         // The clouds must follow the sky and the hills come last, so the scenery stacks from back
         // to front.
         return Sky(w, h, "#4fa8f0", "#7fd0ff", "#c8f0ff") + Cloud(40, 420, 1.2) + Cloud(430, 300, 1.0) +
                Cloud(380, 640, 0.8) + Hills(w, h);
     }},
    {"portrait-splash-screen.png",
     [](int w, int h) {
         // The two discs share a centre, so their faint white adds up inside radius 200 and makes
         // the middle brighter than the ring around it.
         return Sky(w, h, "#6b4fd8", "#4f8fe8", "#5fd0f0") +
                Circle(w / 2.0, h / 2.0, 300, "fill=\"#ffffff\" opacity=\"0.08\"") +
                Circle(w / 2.0, h / 2.0, 200, "fill=\"#ffffff\" opacity=\"0.08\"");
     }},
    {"portrait_splash_screen.png",
     [](int w, int h) {
         std::string s;
         const double cy = h / 2.0 - 60;
         // A closed loop of eight links joined by short bars.
         const double radius = 140, scale = 1.2;
         for (int i = 0; i < 8; ++i) {
             // Links sit every 45 degrees and bars halfway between them. The last bar, at 315 +
             // 22.5 = 337.5 degrees, lies between link 7 and link 0 and closes the loop.
             const double a = i * 45.0, aj = a + 22.5;
             const double x = w / 2.0 + radius * std::cos(a * M_PI / 180),
                          y = cy - 50 + radius * std::sin(a * M_PI / 180);
             // Bars sit slightly inside the circle of links, at 134.4 instead of 140. The straight
             // line between two neighbouring links passes at about 129, so this keeps the bar near
             // both of them.
             const double xj = w / 2.0 + radius * 0.96 * std::cos(aj * M_PI / 180),
                          yj = cy - 50 + radius * 0.96 * std::sin(aj * M_PI / 180);
             // The transforms apply from right to left: the link's 72-unit box is centred on the
             // origin, scaled, turned and then moved into place. Turning before centring would
             // swing it around its corner. The extra 90 degrees lay the link along the circle
             // instead of pointing outward.
             s += Fmt("<g transform=\"translate(%.1f %.1f) rotate(%.1f) scale(%.2f) translate(-36 -36)\">", x,
                      y, a + 90, scale) +
                  ChainLink(i % 5) + "</g>";
             // The offset (-19, -9) is half of the 38 by 18 box in which the bar is drawn. The
             // next link is appended after this bar and covers its far end.
             s += Fmt("<g transform=\"translate(%.1f %.1f) rotate(%.1f) scale(%.2f) translate(-19 -9)\">", xj,
                      yj, aj + 90, scale) +
                  Rect(2, 2.5, 34, 13, 6.5,
                       Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"2.5\"", ChainColour(i % 5).base,
                           kOutline)) +
                  "</g>";
         }
         s += Logo(w / 2.0, cy + 250, 96);
         s += Text(w / 2.0, cy + 320, 30, "tap - link - clear", "#ffffff", kOutline, 6);
         return s;
     }},
    {"ModeTitle.png",
     [](int w, int) {
         std::string s;
         // The sign hangs from two short chains that run off the top of the screen.
         for (double x : {130.0, w - 130.0}) {
             for (int i = 0; i < 6; ++i) {
                 // Turned upright and scaled by 0.6, a link's box is 43.2 long, so steps of 40
                 // make neighbours overlap slightly. The centres run from 12 to 212: the first
                 // link is cut off by the top edge, and the last ends just above the sign's frame.
                 s += Fmt("<g transform=\"translate(%.1f %.1f) rotate(90) scale(0.6) translate(-36 -36)\">",
                          x, 12 + i * 40.0) +
                      ChainLink(i % 2 ? 1 : 3) + "</g>";
             }
         }
         const std::string id = NewId("sign");
         s += Linear(id, 0, 240, 0, 520, {{0, "#fff8e8"}, {1, "#ffd98a"}});
         // The shadow is drawn before the frame and ends 12 units lower, at 534 against 522, so it
         // shows as a strip under the sign.
         s += Rect(24, 244, w - 48, 290, 50, "fill=\"#000000\" opacity=\"0.2\"");
         s += Rect(20, 236, w - 40, 286, 50,
                   Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"5\"", kFrame, kOutline));
         s += Rect(40, 256, w - 80, 246, 34,
                   Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kFrameDark));
         s += Rect(60, 266, w - 120, 16, 8, "fill=\"#ffffff\" opacity=\"0.7\"");
         s += Logo(w / 2.0, 420, 104);
         s += Text(w / 2.0, 478, 30, "link the chains!", kTextBrown, nullptr, 0);
         // The studs use the same x values as the chains and come after the frame, so each chain
         // seems to be fastened to the sign.
         for (double x : {130.0, w - 130.0})
             s += Circle(x, 250, 10, Fmt("fill=\"#c9d1dc\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
         return s;
     }},
    {"ModePlay.png",
     [](int w, int) {
         std::string s = RoundButton(w, kGreen, PlayIcon());
         return s;
     }},
    {"ModeLvlB.png",
     [](int w, int h) {
         // Both plates use half their own height as radius, so they stay pill-shaped when h
         // changes.
         return Rect(3, 3, w - 6, h - 6, (h - 6) / 2.0,
                     Fmt("fill=\"#4a2fa8\" stroke=\"%s\" stroke-width=\"4\"", kOutline)) +
                Rect(12, 10, w - 24, h - 20, (h - 20) / 2.0,
                     "fill=\"#6b4fd8\" stroke=\"#a58cff\" stroke-width=\"2\"") +
                Rect(30, 14, w - 60, 8, 4, "fill=\"#ffffff\" opacity=\"0.3\"");
     }},
    {"ModeRateUs.png", [](int w, int) { return RoundButton(w, kOrange, StarIcon()); }},
    {"ModeMoreGames.png", [](int w, int) { return RoundButton(w, kBlue, GridIcon()); }},
    {"ModeMusicOn.png", [](int w, int) { return IconBadge(w, kPurple, NoteIcon(), false); }},
    {"ModeMusicOff.png", [](int w, int) { return IconBadge(w, kPurple, NoteIcon(), true); }},
    {"ModeSoundOn.png", [](int w, int) { return IconBadge(w, kPurple, SpeakerIcon(true), false); }},
    {"ModeSoundOff.png", [](int w, int) { return IconBadge(w, kPurple, SpeakerIcon(false), true); }},
    {"DDBlack_Part.png",
     [](int w, int h) {
         const std::string id = NewId("dd");
         return Linear(id, 0, 0, 0, h, {{0, "#2a2050"}, {1, "#0d0a1a"}}) +
                Rect(0, 0, w, h, 0, Fmt("fill=\"url(#%s)\"", id.c_str())) +
                Rect(0, 0, w, 3, 0, "fill=\"#8f7fe0\" opacity=\"0.8\"");
     }},
    {"Bg_Transparent.png",
     [](int w, int h) { return Rect(0, 0, w, h, 0, "fill=\"#0c0a1e\" opacity=\"0.7\""); }},
    {"CloseNormal.png",
     [](int w, int) {
         const std::string id = NewId("cn");
         return Radial(id, w / 2.0, w / 2.0, w / 2.0,
                       {{0, "#ffffff/1"}, {0.6, "#ffffff/0.8"}, {1, "#ffffff/0"}}) +
                Circle(w / 2.0, w / 2.0, w / 2.0, Fmt("fill=\"url(#%s)\"", id.c_str()));
     }},
    {"PA_TopPnl1.png",
     [](int w, int h) {
         const std::string id = NewId("tp");
         std::string s = Linear(id, 0, 0, 0, h, {{0, "#5a3fc8"}, {1, "#3a2490"}});
         // The panel starts above and to the left of the picture and is 40 wider than it, so its
         // sides and upper corners are cut away and it seems to hang from the top edge. Its lower
         // edge is at -60 + h + 54 = h - 6.
         s += Rect(-20, -60, w + 40, h + 54, 48,
                   Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"4\"", id.c_str(), kOutline));
         // The gold line uses the same trick but ends 8 units higher, at h - 14, and so runs
         // parallel to the lower edge inside the panel.
         s += Rect(-20, -60, w + 40, h + 46, 44, "fill=\"none\" stroke=\"#ffd95a\" stroke-width=\"4\"");
         s += Rect(20, h - 28, w - 40, 6, 3, "fill=\"#ffffff\" opacity=\"0.2\"");
         return s;
     }},
    {"PA_MoveB.png",
     [](int w, int h) {
         const std::string id = NewId("mb");
         std::string s = Linear(id, 0, 0, 0, h, {{0, "#fffaf0"}, {1, "#ffd98a"}});
         s += Rect(3, 3, w - 6, h - 6, 24,
                   Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"3\"", kFrame, kOutline));
         s += Rect(10, 10, w - 20, h - 20, 18,
                   Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"2\"", id.c_str(), kFrameDark));
         s += Text(w / 2.0, 33, 20, "Moves", kTextBrown, nullptr, 0);
         return s;
     }},
    {"PA_CoinPnl.png",
     [](int w, int h) {
         // The pill begins at x 14 while the coin, drawn last, is centred at 22 with a radius of h
         // / 2 - 2, so the coin sticks out at the left. At height 44 it covers x 2 to 42.
         return Rect(14, 5, w - 17, h - 10, (h - 10) / 2.0,
                     Fmt("fill=\"#2a1a6a\" stroke=\"%s\" stroke-width=\"3\"", kOutline)) +
                Rect(24, 8, w - 40, 6, 3, "fill=\"#ffffff\" opacity=\"0.2\"") +
                Coin(22, h / 2.0, h / 2.0 - 2);
     }},
    {"PA_GoalB.png",
     [](int w, int h) {
         return Rect(3, 3, w - 6, h - 6, 26,
                     Fmt("fill=\"#2a1a6a\" stroke=\"%s\" stroke-width=\"3\" opacity=\"0.85\"", kOutline)) +
                Rect(9, 9, w - 18, h - 18, 20, "fill=\"none\" stroke=\"#8f7fe0\" stroke-width=\"2\"");
     }},
    {"PA_SettingBtn.png", [](int w, int) { return RoundButton(w, kBlue, GearIcon()); }},
    {"PopCloseBtn.png", [](int w, int) { return RoundButton(w, kRed, Cross(50, 50, 40, "#ffffff")); }},
    {"SetPopB.png",
     [](int w, int h) {
         return Panel(w, h, "Settings") + RowStripe(w, 160, "Sound") + RowStripe(w, 250, "Music") +
                RowStripe(w, 340, "Vibrate");
     }},
    {"SetPopSound1.png", [](int w, int) { return IconBadge(w, kBlue, SpeakerIcon(true), false); }},
    {"SetPopSound2.png", [](int w, int) { return IconBadge(w, kBlue, SpeakerIcon(false), true); }},
    {"SetPopMusic1.png", [](int w, int) { return IconBadge(w, kBlue, NoteIcon(), false); }},
    {"SetPopMusic2.png", [](int w, int) { return IconBadge(w, kBlue, NoteIcon(), true); }},
    {"SetPopHaptic1.png", [](int w, int) { return IconBadge(w, kBlue, VibrateIcon(), false); }},
    {"SetPopHaptic2.png", [](int w, int) { return IconBadge(w, kBlue, VibrateIcon(), true); }},
    {"SetPopToggleOn.png", [](int, int) { return Toggle(true); }},
    {"SetPopToggleOff.png", [](int, int) { return Toggle(false); }},
    {"SetPopRate.png", [](int w, int h) { return Button(w, h, kOrange, "Rate", StarIcon()); }},
    {"SetPopHome.png", [](int w, int h) { return Button(w, h, kBlue, "Home", HouseIcon()); }},
    {"SetPopGameTut.png", [](int w, int h) { return Button(w, h, kGreen, "Tutorial", QuestionIcon(), 30); }},
    {"LvlCompF.png",
     [](int w, int) {
         return Stars3(w / 2.0, 30) + Ribbon(w / 2.0, 118, w - 80, "Level Complete!", 38, kRed);
     }},
    {"LvlCompB.png",
     [](int w, int) {
         std::string d;
         const double c = w / 2.0;
         for (int i = 0; i < 20; ++i) {
             // Twenty rays are 18 degrees apart and 9 degrees wide, so rays and gaps alternate
             // evenly. Since c is both centre and radius, the rays reach the edge of a square
             // picture.
             const double a0 = (i * 18.0 - 4.5) * M_PI / 180, a1 = (i * 18.0 + 4.5) * M_PI / 180;
             d += Fmt("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z ", c, c, c + c * std::cos(a0), c + c * std::sin(a0),
                      c + c * std::cos(a1), c + c * std::sin(a1));
         }
         const std::string id = NewId("lb");
         // The rays and the inner disc share one gradient centred on c. The disc repeats its
         // brightest part, which closes the gaps between the rays near the middle.
         return Radial(id, c, c, c, {{0, "#fff6a0/0.95"}, {0.5, "#ffd21f/0.5"}, {1, "#ffb01f/0"}}) +
                Path(d, Fmt("fill=\"url(#%s)\"", id.c_str())) +
                Circle(c, c, c * 0.45, Fmt("fill=\"url(#%s)\" opacity=\"0.6\"", id.c_str()));
     }},
    {"LvlCompCoin.png", [](int w, int) { return Coin(w / 2.0, w / 2.0, w / 2.0 - 2); }},
    {"LvlCompGetCoin.png", [](int w, int h) { return Button(w, h, kOrange, "+100", VideoIcon100()); }},
    {"LvlCompContinue.png", [](int w, int h) { return Button(w, h, kGreen, "Continue"); }},
    {"AddMovePop.png", [](int w, int h) { return Panel(w, h, "Out of Moves"); }},
    {"AddMove+3.png",
     [](int w, int h) {
         const std::string id = NewId("am");
         return Shade(id, kBlue, 4, h - 4) +
                Path(StarPath(w / 2.0, h / 2.0, h / 2.0 - 3, h / 2.0 - 16, 14, 0),
                     Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"4\" stroke-linejoin=\"round\"",
                         id.c_str(), kOutline)) +
                Text(w / 2.0, h / 2.0 + 20, 58, "+3", "#ffffff", kOutline, 9);
     }},
    {"AddMoveCoin.png", [](int w, int h) { return Button(w, h, kGreen, "200", CoinIcon()); }},
    {"AddMoveVideo.png", [](int w, int h) { return Button(w, h, kOrange, "Free", VideoIcon100()); }},
    {"LevelFailedPop.png",
     [](int w, int h) {
         std::string s = Panel(w, h, "Level Failed");
         s += Rect(60, h / 2.0 - 40, w - 120, 80, 26,
                   "fill=\"#ffe2b0\" stroke=\"#e8b070\" stroke-width=\"2\"");
         // The two links tilt in opposite directions, -30 and 30 degrees, which makes them look
         // like a chain that has come apart.
         s += Group(56, h / 2.0 + 40, 0.7, ChainLink(3), -30);
         s += Group(w - 100, h / 2.0 + 8, 0.7, ChainLink(0), 30);
         return s;
     }},
    {"LevelFailedRestart.png", [](int w, int h) { return Button(w, h, kGreen, "Restart", RestartIcon()); }},
    {"LevelFailedHome.png", [](int w, int h) { return Button(w, h, kBlue, "Home", HouseIcon()); }},
    {"FreeCoinPop.png",
     [](int w, int h) {
         std::string s = Panel(w, h, "Free Coins");
         // The middle coin is appended last and lies higher, so the three read as a small pile.
         s += Coin(132, 160, 26) + Coin(176, 150, 26) + Coin(152, 130, 27);
         return s;
     }},
    {"FreeCoinWatchBtn.png", [](int w, int h) { return Button(w, h, kOrange, "Watch", VideoIcon100()); }},
    {"RatePopB.png",
     [](int w, int h) {
         std::string s = Panel(w, h, "Rate Us");
         s += Text(w / 2.0, 150, 32, "Enjoying Linkloop?", kTextBrown, nullptr, 0);
         for (int i = 0; i < 5; ++i)
             s += RoundedStar(w / 2.0 + (i - 2) * 70, 226, 28,
                              Fmt("fill=\"#ffd21f\" stroke=\"%s\" stroke-width=\"4\"", kOutline));
         return s;
     }},
    {"RatePopRateBtn.png", [](int w, int h) { return Button(w, h, kGreen, "Rate", StarIcon()); }},
    {"TutPop1.png", [](int w, int h) { return Panel(w, h, "How to Play", 24); }},
    {"TutPop2.png",
     [](int w, int h) {
         // The title is empty because this panel shows just a strip at the top and a box at the
         // bottom. The box is placed from h, so extra height goes to the free area between them.
         std::string s = Panel(w, h, "");
         s += Rect(34, 28, w - 68, 60, 22, "fill=\"#f2a94a\" stroke=\"#c06a20\" stroke-width=\"2\"");
         s += Rect(34, h - 130, w - 68, 96, 22, "fill=\"#ffe2b0\" stroke=\"#e8b070\" stroke-width=\"2\"");
         return s;
     }},
    {"TutPop2F.png",
     [](int w, int h) {
         std::string s = Rect(3, 3, w - 6, h - 6, 26,
                              "fill=\"#2a2f7a\" stroke=\"#ffffff\" stroke-width=\"5\" opacity=\"0.95\"");
         for (int r = 0; r < 4; ++r) {
             for (int c = 0; c < 5; ++c) {
                 // Squares of 70 repeat every 76 units, leaving gaps of 6. The centres start at
                 // (40,55), so the grid covers x 5 to 379 and y 20 to 318 whatever w and h are,
                 // and only the frame follows the requested size.
                 s +=
                     Rect(40 + 76 * c - 35, 55 + 76 * r - 35, 70, 70, 12, "fill=\"#e8eeff\" opacity=\"0.9\"");
             }
         }
         return s;
     }},
    {"TutPopHand.png", [](int, int) { return Hand(); }},
};

// Registers two buttons for each tutorial topic from a single list: TutPop1Btn is a labelled tile
// and TutPop2Btn a round picture without text. Adding a topic to the list creates both, and its
// index becomes part of both names.
struct TutorialButtons {
    TutorialButtons() {
        struct Topic {
            int index;
            const char* word;
            std::function<std::string()> draw;
        };
        // The drawers are scaled as 72-unit drawings, so smaller ones are shifted towards the
        // middle first: the chick, drawn in a 64-unit box, gets an offset of 4 on both axes.
        // Button 7 says Letter but shows the post box.
        const Topic topics[] = {
            {1, "Balloon", [] { return Balloon(); }}, {2, "Bird", [] { return Group(4, 4, 1.0, Chick(1)); }},
            {3, "Box", [] { return Crate(0); }},      {4, "Bulb", [] { return Group(8, 6, 1.0, Bulb(1)); }},
            {5, "Grass", [] { return GrassTuft(); }}, {6, "Jug", [] { return Jug(); }},
            {7, "Letter", [] { return PostBox(); }},
        };
        for (const Topic& t : topics) {
            // The topics array is gone once this constructor returns, while the registered lambdas
            // run later. They therefore capture copies of the drawer and the word, not references
            // to t.
            const std::function<std::string()> draw = t.draw;
            const std::string word = t.word;
            Registry()[Fmt("TutPop1Btn%d.png", t.index)] = [draw, word](int w, int) {
                return Tile(w, draw(), word);
            };
            // The object fills 0.76 of the width with a margin of 0.12 on either side, which adds
            // up to 1 and keeps it centred on the disc at any size.
            Registry()[Fmt("TutPop2Btn%d.png", t.index)] = [draw](int w, int) {
                return Circle(w / 2.0, w / 2.0, w / 2.0 - 2,
                              Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"3\"", kOutline)) +
                       Group(w * 0.12, w * 0.12, w * 0.76 / 72.0, draw());
            };
        }
        // Button 11 is registered by hand because it has a round version here but no labelled
        // tile. Its margin is 0.1 and its share of the width 0.8, so the link pair appears a
        // little larger than the other objects.
        Registry()["TutPop2Btn11.png"] = [](int w, int) {
            return Circle(w / 2.0, w / 2.0, w / 2.0 - 2,
                          Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"3\"", kOutline)) +
                   Group(w * 0.1, w * 0.1, w * 0.8 / 72.0, LinkPair());
        };
    }
} kTutorialButtons;

}  // namespace
}  // namespace art
