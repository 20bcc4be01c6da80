/*
 * Builds SVG artwork as plain strings, from single elements up to complete buttons, panels and
 * game pieces. The primitives format one element each, and the larger drawings append them back to
 * front, because SVG paints later elements over earlier ones. A gradient is emitted under an id
 * drawn from one shared counter, and the shapes after it refer to that id through url(#...).
 * Fragments carry no root element, so they must pass through Document to become a standalone
 * image. The counter may be reset only between documents, since two gradients with the same id in
 * one document would make a shape pick up the wrong fill.
 */
#include "assets/art/svg_kit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace art {

// Formats in two passes: the first measures the text, the second writes it into a string of
// exactly that length, so output has no fixed size limit. A formatting error or an empty result
// gives an empty string. Arguments are C varargs, so a std::string must be passed as c_str() and
// each type must match its specifier.
std::string Fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes the argument list it is given, so it works on a copy and leaves
    // args intact for the writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    // The extra one makes room for the terminator that vsnprintf writes; it lands on the string's
    // own trailing null. For "%s%d" with "btn" and 1, length is 4 and the limit passed is 5.
    if (length > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

namespace {
// Okabe-Ito based: vermillion, yellow, bluish green, blue, reddish purple.
const Palette kChain[5] = {
    {"#e8602c", "#ff9e6e", "#a8380f"}, {"#f7d63c", "#fff3a0", "#b8930c"}, {"#17a97b", "#62e2b4", "#0b6447"},
    {"#2d7dd8", "#84bcff", "#15428a"}, {"#cf6fb0", "#f5b3de", "#873670"},
};
// Shared by all prefixes and changed without locking, so drawings that take ids must not be built
// on several threads at once.
int gNextId = 0;
}  // namespace

const Palette kGreen{"#4fbf2f", "#9ef06a", "#2c7d14"};
const Palette kOrange{"#ff9a1f", "#ffd36b", "#c25a00"};
const Palette kBlue{"#2f9ee8", "#8fd6ff", "#17609e"};
const Palette kRed{"#f0453d", "#ff9a8a", "#a11d1d"};
const Palette kPurple{"#8f5fe0", "#c9a8ff", "#54309a"};
const Palette kGold{"#ffc21f", "#fff07a", "#c7790a"};

// The double remainder also wraps negative numbers into 0 to 4, which a single % would not: 7
// gives 2, while -1 gives -1, then 4. The reference points into a static table and stays valid for
// the whole run.
const Palette& ChainColour(int colour) {
    return kChain[((colour % 5) + 5) % 5];
}

// The map is created on the first call, so it can be used even from static initialisers in other
// source files, whatever order those run in. Callers get the one shared map by reference and may
// add to it.
std::map<std::string, Drawer>& Registry() {
    static std::map<std::string, Drawer> registry;
    return registry;
}

// The number alone makes an id unique; the prefix only makes the output readable. After a reset,
// asking for "btn" and then "rb" gives btn1 and rb2.
std::string NewId(const char* prefix) {
    return Fmt("%s%d", prefix, ++gNextId);
}
// Makes the same sequence of drawing calls produce identical text again. Fragments built before
// and after a reset can carry equal ids, so they must not end up in the same document.
void ResetIds() {
    gNextId = 0;
}

// The viewBox repeats the pixel size, so one drawing unit equals one pixel at the natural size and
// the body is laid out from 0,0 at the top left.
std::string Document(int width, int height, const std::string& body) {
    return Fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d "
               "%d\">\n",
               width, height, width, height) +
           body + "\n</svg>\n";
}

// Writes the stops in the order given, with offsets as fractions from 0 to 1. SVG expects offsets
// that do not decrease, and nothing here sorts them.
static std::string Stops(const std::vector<std::pair<double, std::string>>& stops) {
    std::string out;
    for (const auto& [offset, colour] : stops) {
        // "colour" may carry an opacity as "#rrggbb/0.5".
        const auto slash = colour.find('/');
        if (slash == std::string::npos) {
            out += Fmt("<stop offset=\"%.3f\" stop-color=\"%s\"/>", offset, colour.c_str());
        } else {
            // The text after the slash is copied unchanged as the opacity: "#ffffff/0.5" becomes
            // stop-color "#ffffff" and stop-opacity "0.5".
            out += Fmt("<stop offset=\"%.3f\" stop-color=\"%s\" stop-opacity=\"%s\"/>", offset,
                       colour.substr(0, slash).c_str(), colour.substr(slash + 1).c_str());
        }
    }
    return out;
}

// userSpaceOnUse makes the end points drawing coordinates rather than fractions of the filled
// shape's box. Callers therefore pass the shape's real extent, and moving a shape means moving its
// gradient too. When the shape sits inside a transformed group, the gradient follows that group's
// transform.
std::string Linear(const std::string& id, double x1, double y1, double x2, double y2,
                   const std::vector<std::pair<double, std::string>>& stops) {
    return Fmt("<defs><linearGradient id=\"%s\" gradientUnits=\"userSpaceOnUse\" x1=\"%.2f\" y1=\"%.2f\" "
               "x2=\"%.2f\" y2=\"%.2f\">",
               id.c_str(), x1, y1, x2, y2) +
           Stops(stops) + "</linearGradient></defs>";
}

// Works in drawing coordinates like Linear. No focal point is written, so the first colour sits at
// cx, cy; callers put that point up and to the left of the shape's middle to suggest light from
// there.
std::string Radial(const std::string& id, double cx, double cy, double r,
                   const std::vector<std::pair<double, std::string>>& stops) {
    return Fmt("<defs><radialGradient id=\"%s\" gradientUnits=\"userSpaceOnUse\" cx=\"%.2f\" cy=\"%.2f\" "
               "r=\"%.2f\">",
               id.c_str(), cx, cy, r) +
           Stops(stops) + "</radialGradient></defs>";
}

// Both x values are 0, so the colour changes only downwards. The base tone sits a little above the
// middle: from top 2 to bottom 52 it falls at y 24.5. Beyond either end the end colour simply
// continues.
std::string Shade(const std::string& id, const Palette& p, double top, double bottom) {
    return Linear(id, 0, top, 0, bottom, {{0, p.light}, {0.45, p.base}, {1, p.dark}});
}

// Only rx is written; SVG then uses it for ry as well and limits each to half the side, so an
// oversized radius gives a pill shape. attrs is pasted in as it stands and must be complete
// attribute text.
std::string Rect(double x, double y, double w, double h, double r, const std::string& attrs) {
    return Fmt("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" %s/>", x, y, w, h, r,
               attrs.c_str());
}

std::string Circle(double cx, double cy, double r, const std::string& attrs) {
    return Fmt("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" %s/>", cx, cy, r, attrs.c_str());
}

std::string Ellipse(double cx, double cy, double rx, double ry, const std::string& attrs) {
    return Fmt("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" %s/>", cx, cy, rx, ry,
               attrs.c_str());
}

std::string Path(const std::string& d, const std::string& attrs) {
    return Fmt("<path d=\"%s\" %s/>", d.c_str(), attrs.c_str());
}

// SVG applies the transform list from right to left: inner is scaled, then rotated about its own
// origin, then moved so that origin lands on x, y. Rotation therefore turns about the inner
// drawing's 0,0, not its centre. Stroke widths inside are scaled as well.
std::string Group(double x, double y, double scale, const std::string& inner, double degrees) {
    return Fmt("<g transform=\"translate(%.2f %.2f) rotate(%.2f) scale(%.4f)\">", x, y, degrees, scale) +
           inner + "</g>";
}

// y is the text baseline, not its top or middle. A null stroke or a width of zero or less leaves
// the outline out altogether.
std::string Text(double x, double y, double size, const std::string& text, const char* fill,
                 const char* stroke, double strokeWidth, const char* anchor) {
    std::string strokeAttrs;
    if (stroke && strokeWidth > 0) {
        // paint-order puts the stroke beneath the fill, so a thick outline grows outwards without
        // eating into the letters; only its outer half is visible. The leading space separates it
        // from the fill attribute before it.
        strokeAttrs =
            Fmt(" stroke=\"%s\" stroke-width=\"%.1f\" stroke-linejoin=\"round\" paint-order=\"stroke\"",
                stroke, strokeWidth);
    }
    return Fmt(
        "<text x=\"%.2f\" y=\"%.2f\" font-family=\"Comfortaa\" font-weight=\"bold\" font-size=\"%.1f\" "
        "text-anchor=\"%s\" fill=\"%s\"%s>%s</text>",
        x, y, size, anchor, fill, strokeAttrs.c_str(), text.c_str());
}

// Walks around the centre through twice as many vertices as points, alternating outer and inner
// radius, and returns only path data. Since y grows downwards, larger angles turn clockwise. With
// 5 points starting at -90 degrees, the first tip is straight up at cy - outer and the next, inner
// vertex follows 36 degrees later. Zero points yields just "Z".
std::string StarPath(double cx, double cy, double outer, double inner, int points, double degrees) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = (degrees + 180.0 * i / points) * M_PI / 180.0;
        d += Fmt("%s%.2f,%.2f ", i == 0 ? "M" : "L", cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return d + "Z";
}

// The join style is added only when the caller has not set one, because repeating an attribute
// makes the XML invalid. It rounds the stroke's corners, not the fill, so attrs needs a stroke for
// the rounding to show.
std::string RoundedStar(double cx, double cy, double r, const std::string& attrs) {
    return Path(StarPath(cx, cy, r, r * 0.48, 5), attrs.find("stroke-linejoin") == std::string::npos
                                                      ? attrs + " stroke-linejoin=\"round\""
                                                      : attrs);
}

// Gives each chain colour its own white shape, so the colours can be told apart by form as well as
// hue. Everything scales with size except the outline, which never gets thinner than 1.5: size 18
// gives 2.0, while size 9 is held at 1.5.
std::string Mark(int colour, double cx, double cy, double size) {
    const double h = size / 2;
    const std::string attrs =
        Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"", kOutline,
            std::max(1.5, size / 9));
    // Same wrapping as ChainColour, so shape and colour always agree for one index. The result is
    // 0 to 4, which means the default star is reached only for 4, for example from -1.
    switch (((colour % 5) + 5) % 5) {
        case 0:
            return Circle(cx, cy, h * 0.85, attrs);
        case 1:
            return Path(Fmt("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", cx, cy - h, cx + h, cy + h * 0.8, cx - h,
                            cy + h * 0.8),
                        attrs);
        case 2:
            return Rect(cx - h * 0.78, cy - h * 0.78, h * 1.56, h * 1.56, h * 0.2, attrs);
        case 3:
            return Path(Fmt("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", cx, cy - h * 1.05, cx + h * 0.85,
                            cy, cx, cy + h * 1.05, cx - h * 0.85, cy),
                        attrs);
        default:
            return Path(StarPath(cx, cy, h * 1.05, h * 0.48, 5), attrs);
    }
}

// Traces the outline clockwise as path data, so it can be joined with another outline in one path,
// which a rect element cannot do. r must not exceed half of w or h, since nothing limits it here
// and the straight edges would run backwards. At exactly half, those edges shrink to zero and the
// ends become semicircles.
static std::string RoundRectPath(double x, double y, double w, double h, double r) {
    return Fmt(
        "M%.2f,%.2f H%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f V%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f H%.2f "
        "A%.2f,%.2f 0 0 1 %.2f,%.2f V%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f Z",
        x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
        y + r, r, r, x + r, y);
}

// Stacks a dark base, a shaded face and a gloss strip, then the optional icon and label. The face
// ends at h - 7 and the base at h - 2, so 5 units of dark edge show below and make the button look
// raised. h must be well above 10 for a face to remain.
std::string Button(int w, int h, const Palette& p, const std::string& label, const std::string& icon,
                   double labelSize) {
    const double face = h - 10;
    const double r = face / 2;
    const std::string id = NewId("btn");
    std::string s = Shade(id, p, 2, 2 + face);
    s += Rect(3, 7, w - 6, h - 9, r, Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"3\"", p.dark, kOutline));
    s += Rect(3, 3, w - 6, face, r,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    s += Rect(w * 0.1, 7, w * 0.8, face * 0.3, face * 0.15, "fill=\"#ffffff\" opacity=\"0.38\"");
    double textX = w / 2.0;
    if (!icon.empty()) {
        const double iconSize = face * 0.78;
        // Icons are drawn for a 100 by 100 box, hence the division by 100. This centres the icon
        // vertically on the face and puts its middle at x = r + 8, near the rounded left end.
        s += Group(r + 2 - iconSize / 2 + 6, 3 + (face - iconSize) / 2, iconSize / 100.0, icon);
        // Recentres the label in the room to the right of the icon. For w 200 and h 60, face is
        // 50, r is 25 and iconSize is 39, so textX moves from 100 to 125.25.
        textX = (r + 2 + iconSize / 2 + 4 + w - 8) / 2.0 + 4;
    }
    if (!label.empty()) {
        // A labelSize of zero or less means automatic: a face of 50 gives size 26. The 0.36 shift
        // below drops the baseline under the face's middle so that the letters themselves look
        // centred.
        const double size = labelSize > 0 ? labelSize : face * 0.52;
        s += Text(textX, 3 + face / 2 + size * 0.36, size, label, "#ffffff", kOutline, size * 0.2);
    }
    return s;
}

// Round counterpart of Button. The dark disc sits lower and is slightly larger than the face: at w
// 100 it reaches y 99 and the face y 95, leaving a 4 unit rim below. The gloss goes down before
// the icon so it does not veil it. icon100 must be drawn for a 100 unit box.
std::string RoundButton(int w, const Palette& p, const std::string& icon100) {
    const double c = w / 2.0;
    const double r = w / 2.0 - 3;
    const std::string id = NewId("rb");
    std::string s = Shade(id, p, 3, w - 6);
    s += Circle(c, c + 2, r, Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"3\"", p.dark, kOutline));
    s += Circle(c, c - 1, r - 1,
                Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    s += Ellipse(c, c - r * 0.5, r * 0.62, r * 0.3, "fill=\"#ffffff\" opacity=\"0.35\"");
    const double iconSize = w * 0.62;
    s += Group(c - iconSize / 2, c - 1 - iconSize / 2, iconSize / 100.0, icon100);
    return s;
}

// Layers a soft shadow, an orange frame, a cream body and a gloss line, then a ribbon if there is
// a title. The shadow ends 6 units below the frame, so it shows mainly along the bottom. It takes
// two ids, or three with a title.
std::string Panel(int w, int h, const std::string& title, double titleY) {
    const std::string frame = NewId("pf");
    const std::string body = NewId("pb");
    std::string s = Linear(frame, 0, 0, 0, h, {{0, "#ffa64d"}, {0.5, kFrame}, {1, "#b9501a"}});
    s += Linear(body, 0, 0, 0, h, {{0, "#fffaf0"}, {1, "#ffe6b8"}});
    s += Rect(8, 14, w - 16, h - 18, 42, "fill=\"#000000\" opacity=\"0.22\"");
    s += Rect(4, 4, w - 8, h - 14, 42,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"4\"", frame.c_str(), kOutline));
    s += Rect(20, 20, w - 40, h - 46, 28,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", body.c_str(), kFrameDark));
    s += Rect(30, 26, w - 60, 12, 6, "fill=\"#ffffff\" opacity=\"0.6\"");
    if (!title.empty()) {
        // Allows 24 units per byte of title plus 80 for padding, but keeps the ribbon 150 narrower
        // than the panel. On a 400 wide panel an 8 letter title asks for 272 and gets 250. The
        // text size stays fixed, so a long title is not shrunk to fit.
        const double ribbonW = std::min(w - 150.0, title.size() * 24.0 + 80);
        const double y = titleY > 0 ? titleY : 32;
        const std::string rid = NewId("rib");
        s += Shade(rid, kRed, y, y + 62);
        // The notched tails are drawn before the ribbon bar, which then hides the 8 units where
        // they overlap. Each tail sticks out 18 units and hangs 8 below the bar. The second one
        // mirrors this, so change both together.
        s += Path(Fmt("M%.1f,%.1f l-26,10 l12,22 l-12,22 l26,8 Z", w / 2.0 - ribbonW / 2 + 8, y + 6),
                  Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kRed.dark,
                      kOutline));
        s += Path(Fmt("M%.1f,%.1f l26,10 l-12,22 l12,22 l-26,8 Z", w / 2.0 + ribbonW / 2 - 8, y + 6),
                  Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kRed.dark,
                      kOutline));
        s += Rect(w / 2.0 - ribbonW / 2, y, ribbonW, 60, 18,
                  Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", rid.c_str(), kOutline));
        s +=
            Rect(w / 2.0 - ribbonW / 2 + 14, y + 6, ribbonW - 28, 12, 6, "fill=\"#ffffff\" opacity=\"0.35\"");
        s += Text(w / 2.0, y + 43, 34, title, "#ffffff", "#7a1b1b", 7);
    }
    return s;
}

// Draws one link whose stroke spans x 0 to 72 exactly, so links placed 72 units apart meet without
// a gap. The shape is centred on 36,36, where the mark also sits.
std::string ChainLink(int colour) {
    const Palette& p = ChainColour(colour);
    const std::string id = NewId("lk");
    std::string s = Shade(id, p, 12, 60);
    // Both radii are half their height (24 of 48, 13 of 26), which gives the ring fully round ends
    // inside and out.
    const std::string ring = RoundRectPath(1.5, 12, 69, 48, 24) + " " + RoundRectPath(12.5, 23, 47, 26, 13);
    // Both outlines run clockwise, so the default fill rule would paint the hole as well. evenodd
    // leaves it open.
    s += Path(ring, Fmt("fill=\"url(#%s)\" fill-rule=\"evenodd\" stroke=\"%s\" stroke-width=\"3\"",
                        id.c_str(), kOutline));
    s += Path(
        "M18,17.5 H54",
        "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3.5\" stroke-linecap=\"round\" opacity=\"0.75\"");
    s += Path(
        "M6,34 Q6,22 14,19",
        "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\" stroke-linecap=\"round\" opacity=\"0.5\"");
    s += Path("M20,54.5 H52",
              Fmt("fill=\"none\" stroke=\"%s\" stroke-width=\"3\" stroke-linecap=\"round\" opacity=\"0.45\"",
                  p.dark));
    s += Mark(colour, 36, 36, 18);
    return s;
}

// Every dimension derives from r. The rim and inner ring have minimum widths of 1.5 and 1, which
// keeps them visible on small coins: the rim stops thinning below r 13.5.
std::string Coin(double cx, double cy, double r) {
    const std::string id = NewId("coin");
    std::string s = Linear(id, 0, cy - r, 0, cy + r, {{0, "#fff27a"}, {0.5, "#ffc51f"}, {1, "#e08a0a"}});
    s += Circle(cx, cy, r,
                Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"%.1f\"", id.c_str(), kOutline,
                    std::max(1.5, r / 9)));
    s += Circle(cx, cy, r * 0.72,
                Fmt("fill=\"none\" stroke=\"#c7790a\" stroke-width=\"%.1f\"", std::max(1.0, r / 10)));
    s += Path(StarPath(cx, cy + r * 0.02, r * 0.46, r * 0.22, 5),
              "fill=\"#fff6b0\" stroke=\"#c7790a\" stroke-width=\"1\" stroke-linejoin=\"round\"");
    s += Ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14,
                 "fill=\"#ffffff\" opacity=\"0.7\" transform=\"rotate(-30)\" transform-origin=\"center\"");
    return s;
}

std::string VideoIcon(double cx, double cy, double size) {
    const double w = size, h = size * 0.74;
    std::string s = Rect(cx - w / 2, cy - h / 2, w, h, size * 0.2,
                         Fmt("fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"%.1f\"", kOutline, size / 16));
    // The play triangle reaches further right (0.24) than left (0.14) because its weight lies
    // towards the flat side. That puts its centroid almost on cx, so it looks centred.
    s += Path(Fmt("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", cx - size * 0.14, cy - size * 0.2, cx + size * 0.24,
                  cy, cx - size * 0.14, cy + size * 0.2),
              "fill=\"#f0453d\" stroke-linejoin=\"round\"");
    return s;
}

// The string is drawn first so that the knot, added after the body, covers the point where they
// meet. The off-centre gradient and the two white spots place the light at the upper left.
std::string Balloon() {
    const std::string id = NewId("bal");
    std::string s = Radial(id, 28, 20, 34, {{0, "#ff9ab0"}, {0.55, "#f23a64"}, {1, "#b3123c"}});
    s += Path("M37,57 Q33,64 38,70",
              "fill=\"none\" stroke=\"#6b4a5a\" stroke-width=\"2\" stroke-linecap=\"round\"");
    s += Path("M36,4 C53,4 61,18 61,30 C61,45 48,56 36,57 C24,56 11,45 11,30 C11,18 19,4 36,4 Z",
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    s += Path("M31,56 L41,56 L38,62 L34,62 Z",
              Fmt("fill=\"#d3204c\" stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline));
    s += Ellipse(25, 20, 6, 10, "fill=\"#ffffff\" opacity=\"0.75\" transform=\"rotate(25 25 20)\"");
    s += Circle(23, 34, 2.5, "fill=\"#ffffff\" opacity=\"0.6\"");
    return s;
}

// Unlike the other colour-taking functions this one does not wrap: any number outside 0 to 4
// selects the plain wooden crate. That crate gets crossed braces and a star, while a coloured one
// gets a single brace and a badge with its colour's mark.
std::string Crate(int boxColour) {
    const bool coloured = boxColour >= 0 && boxColour <= 4;
    const Palette wood{"#d58b42", "#f4bf78", "#9b5a22"};
    // Refers either to the static palette table or to the local wood, without copying, so it must
    // not be used after this function returns.
    const Palette& rim = coloured ? ChainColour(boxColour) : wood;
    const std::string rimId = NewId("cr");
    const std::string woodId = NewId("cw");
    std::string s = Shade(rimId, rim, 3, 69);
    s += Linear(woodId, 0, 12, 0, 60, {{0, "#f7c987"}, {1, "#d08a45"}});
    s += Rect(3, 3, 66, 66, 10,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", rimId.c_str(), kOutline));
    s += Rect(12, 12, 48, 48, 5,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"2.5\"", woodId.c_str(), kOutline));
    for (int i = 1; i < 3; ++i) {
        // Seams at y 28 and 44 split the 48 unit panel into three equal boards.
        s += Path(Fmt("M13,%d H59", 12 + 16 * i), "stroke=\"#a8652a\" stroke-width=\"2\" opacity=\"0.8\"");
    }
    // A wide dark line with a narrower coloured one on top gives an outlined bar: widths 9 and 5
    // leave 2 units of outline on each side. The outline has to come first.
    s += Path("M14,56 L56,16", Fmt("stroke=\"%s\" stroke-width=\"9\" stroke-linecap=\"round\"", kOutline));
    s += Path("M14,56 L56,16", Fmt("stroke=\"%s\" stroke-width=\"5\" stroke-linecap=\"round\"",
                                   coloured ? rim.base : "#e9a860"));
    if (!coloured) {
        s +=
            Path("M14,16 L56,56", Fmt("stroke=\"%s\" stroke-width=\"9\" stroke-linecap=\"round\"", kOutline));
        s += Path("M14,16 L56,56", "stroke=\"#e9a860\" stroke-width=\"5\" stroke-linecap=\"round\"");
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{8, 8}, {64, 8}, {8, 64}, {64, 64}}) {
        s += Circle(x, y, 2.2, "fill=\"#fff1d0\" stroke=\"#5a3418\" stroke-width=\"1\"");
    }
    s += Rect(8, 5, 56, 3.5, 1.7, "fill=\"#ffffff\" opacity=\"0.45\"");
    if (coloured) {
        s += Circle(36, 36, 14, Fmt("fill=\"%s\" stroke=\"%s\" stroke-width=\"2.5\"", rim.base, kOutline));
        s += Mark(boxColour, 36, 36, 15);
    } else {
        s += RoundedStar(36, 36, 13, Fmt("fill=\"#fff3a0\" stroke=\"%s\" stroke-width=\"2.5\"", kOutline));
    }
    return s;
}

// The gradient runs from left to right, which makes the body look round. The handle is drawn
// before the body so that its ends disappear behind it, and the collar later covers the body's
// flat top edge.
std::string Jug() {
    const std::string id = NewId("jug");
    std::string s = Linear(id, 10, 0, 62, 0, {{0, "#f6a06a"}, {0.5, "#e0703a"}, {1, "#a4421a"}});
    // Has no leading space, so the fill text placed before it must end in one; otherwise the two
    // attributes would run together.
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kOutline);
    s += Path("M50,22 C66,20 68,44 52,48",
              Fmt("fill=\"none\" stroke=\"%s\" stroke-width=\"9\" stroke-linecap=\"round\"", kOutline));
    s += Path("M50,22 C66,20 68,44 52,48",
              "fill=\"none\" stroke=\"#c85a2a\" stroke-width=\"4\" stroke-linecap=\"round\"");
    s +=
        Path("M26,6 H46 L44,18 C58,26 62,40 56,54 C52,64 44,68 36,68 C28,68 20,64 16,54 C10,40 14,26 28,18 Z",
             Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Rect(23, 3, 26, 8, 4, "fill=\"#f3915a\" " + stroke);
    s += Path("M17,40 L22,34 L27,40 L32,34 L37,40 L42,34 L47,40 L52,34 L56,40",
              "fill=\"none\" stroke=\"#fff1d0\" stroke-width=\"3\" stroke-linejoin=\"round\" "
              "stroke-linecap=\"round\"");
    s += Path("M18,46 H55", "stroke=\"#8a3412\" stroke-width=\"2\" opacity=\"0.6\"");
    s += Ellipse(25, 30, 4, 8, "fill=\"#ffffff\" opacity=\"0.45\" transform=\"rotate(20 25 30)\"");
    return s;
}

// The support post comes before the box, whose bottom edge at y 50 hides the post's top at y 44.
// The letter is drawn after the slot and overlaps it.
std::string PostBox() {
    const std::string id = NewId("post");
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Shade(id, Palette{"#27a8c9", "#7fe0f5", "#146c88"}, 10, 50);
    s += Rect(31, 44, 10, 26, 3, "fill=\"#b5733a\" " + stroke);
    s += Path("M8,50 V28 C8,14 18,8 30,8 H44 C56,8 64,14 64,28 V50 Z",
              Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Path("M30,8 C18,8 8,14 8,28 V50",
              "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\" opacity=\"0.5\"");
    s += Rect(16, 24, 30, 7, 3.5, "fill=\"#10485a\" " + stroke);
    // The envelope and its flap line are tilted about the same point, 30,21, which is the
    // envelope's centre. Both need the same transform or the flap slides off the paper.
    s += Rect(20, 14, 20, 14, 2,
              "fill=\"#fffaf0\" stroke=\"#3a1f4d\" stroke-width=\"2\" transform=\"rotate(-10 30 21)\"");
    s += Path("M21,15 L30,22 L39,13",
              "fill=\"none\" stroke=\"#d33\" stroke-width=\"1.8\" transform=\"rotate(-10 30 21)\"");
    s += Rect(56, 12, 4, 26, 2, "fill=\"#7a3b1c\" stroke=\"#3a1f4d\" stroke-width=\"1.5\"");
    s += Path("M60,12 H70 L66,17 L70,22 H60 Z", "fill=\"#f0453d\" " + stroke);
    return s;
}

// Uses flat colours only, so it takes no id and leaves the counter where it was.
std::string Letter() {
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Rect(3, 4, 50, 34, 5, "fill=\"#fffaf0\" " + stroke);
    s += Path("M5,7 L28,24 L51,7",
              "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"2.5\" stroke-linejoin=\"round\"");
    s += Path("M5,36 L21,21 M51,36 L35,21", "fill=\"none\" stroke=\"#b9a88a\" stroke-width=\"2\"");
    s +=
        Path("M28,31 C20,25 22,19 26,19 C27.5,19 28,20.5 28,21.5 C28,20.5 28.5,19 30,19 C34,19 36,25 28,31 Z",
             "fill=\"#f0453d\" stroke=\"#8a1616\" stroke-width=\"1.5\"");
    return s;
}

// A stage of 3 or more shows the hatching chick and 2 shows a cracked shell; anything lower,
// including zero and negative values, gives a whole egg. All variants share the same outline and
// gradient, so the egg keeps its place when the stage changes.
std::string Egg(int stage) {
    const std::string id = NewId("egg");
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"3\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Radial(id, 28, 24, 46, {{0, "#ffffff"}, {0.6, "#fbeed0"}, {1, "#e3c48e"}});
    const std::string shell =
        "M36,5 C52,5 62,30 62,45 C62,60 50,69 36,69 C22,69 10,60 10,45 C10,30 20,5 36,5 Z";
    if (stage >= 3) {
        // The shell has split along the crack and the chick looks out.
        s += Path(shell, Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
        // The lower edge of this dark opening uses the same zigzag points as the crack line
        // stroked at the end of this branch. Change them together, or a gap appears between
        // opening and crack.
        s += Path(
            "M12,38 L20,44 L27,36 L34,45 L41,36 L48,45 L55,37 L61,42 L60,34 C56,22 48,14 36,14 C24,14 16,22 "
            "12,34 Z",
            "fill=\"#3a2a3f\"");
        s += Circle(36, 33, 13, "fill=\"#ffd93a\" stroke=\"#3a1f4d\" stroke-width=\"2\"");
        s += Circle(31, 30, 2.6, "fill=\"#3a1f4d\"");
        s += Circle(41, 30, 2.6, "fill=\"#3a1f4d\"");
        s += Path("M33,35 L39,35 L36,40 Z",
                  "fill=\"#ff8a1f\" stroke=\"#3a1f4d\" stroke-width=\"1.2\" stroke-linejoin=\"round\"");
        // The broken piece of shell is tilted about 22,24, so it appears to lift away at the upper
        // left.
        s += Path("M10,37 C12,22 20,9 32,7 L28,17 L20,14 L21,24 L13,28 Z",
                  Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke + " transform=\"rotate(-18 22 24)\"");
        // Comes last so that the jagged rim passes in front of the chick.
        s += Path("M12,38 L20,44 L27,36 L34,45 L41,36 L48,45 L55,37 L61,42", "fill=\"none\" " + stroke);
    } else {
        s += Path(shell, Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
        s += Circle(24, 48, 4, "fill=\"#f2b36b\" opacity=\"0.8\"");
        s += Circle(46, 54, 3, "fill=\"#f2b36b\" opacity=\"0.8\"");
        s += Circle(44, 26, 3.5, "fill=\"#f2b36b\" opacity=\"0.8\"");
        s += Circle(31, 60, 2.5, "fill=\"#f2b36b\" opacity=\"0.8\"");
        s += Ellipse(26, 22, 4, 8, "fill=\"#ffffff\" opacity=\"0.9\" transform=\"rotate(25 26 22)\"");
        if (stage == 2) {
            s += Path("M13,40 L21,35 L27,42 L34,34 L40,42 L47,35 L53,41 L60,38",
                      "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"3\" stroke-linejoin=\"round\" "
                      "stroke-linecap=\"round\"");
            s += Path("M34,34 L32,28 M47,35 L50,30",
                      "fill=\"none\" stroke=\"#3a1f4d\" stroke-width=\"2\" stroke-linecap=\"round\"");
        }
    }
    return s;
}

// Frame 1 raises the wings and any other value lowers them; the rest is identical, so switching
// frames makes the chick flap. The wings go in before the body, which covers their roots.
std::string Chick(int frame) {
    const std::string id = NewId("chk");
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Radial(id, 26, 28, 30, {{0, "#fff6a0"}, {0.6, "#ffd93a"}, {1, "#f0a81c"}});
    const std::string wing = frame == 1 ? "M14,34 C2,24 4,14 10,12 C14,20 18,26 22,32 Z"
                                        : "M14,38 C2,44 4,54 10,56 C14,50 18,46 22,42 Z";
    // Mirror image of the first wing about x 32, the body's centre: each x becomes 64 - x, so 10
    // turns into 54. An edit to one wing needs the same edit mirrored here.
    const std::string wing2 = frame == 1 ? "M50,34 C62,24 60,14 54,12 C50,20 46,26 42,32 Z"
                                         : "M50,38 C62,44 60,54 54,56 C50,50 46,46 42,42 Z";
    s += Path(wing, "fill=\"#f7b81e\" " + stroke);
    s += Path(wing2, "fill=\"#f7b81e\" " + stroke);
    s += Circle(32, 36, 20, Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Path("M29,17 C28,11 32,9 33,14 C35,9 39,12 35,17", "fill=\"#ffd93a\" " + stroke);
    s += Circle(25, 32, 3, "fill=\"#3a1f4d\"");
    s += Circle(39, 32, 3, "fill=\"#3a1f4d\"");
    s += Circle(26, 31, 1, "fill=\"#ffffff\"");
    s += Circle(40, 31, 1, "fill=\"#ffffff\"");
    s += Path("M28,37 L36,37 L32,43 Z", "fill=\"#ff8a1f\" " + stroke);
    s += Circle(21, 40, 3, "fill=\"#ff9aa0\" opacity=\"0.7\"");
    s += Circle(43, 40, 3, "fill=\"#ff9aa0\" opacity=\"0.7\"");
    s +=
        Path("M27,56 L25,61 M37,56 L39,61", "stroke=\"#ff8a1f\" stroke-width=\"3\" stroke-linecap=\"round\"");
    return s;
}

std::string GrassPatch() {
    const std::string id = NewId("gr");
    std::string s = Linear(id, 0, 2, 0, 70, {{0, "#a6ec6a"}, {1, "#4fae34"}});
    s += Rect(2, 2, 68, 68, 14, Fmt("fill=\"url(#%s)\" stroke=\"#2f7a1e\" stroke-width=\"3\"", id.c_str()));
    const int tufts[][2] = {{10, 14}, {30, 10}, {52, 14}, {62, 34}, {56, 58},
                            {34, 62}, {12, 58}, {8, 36},  {24, 34}, {46, 38}};
    for (const auto& t : tufts) {
        const int x = t[0], y = t[1] + 4;
        // Each tuft is three curved blades rising from a common base line, the outer two leaning
        // away from the middle. For the entry 10,14 the base is y 18 and the middle blade runs
        // from 10,18 to 11,7. The coordinates must stay integers because the format uses %d.
        s += Path(Fmt("M%d,%d Q%d,%d %d,%d M%d,%d Q%d,%d %d,%d M%d,%d Q%d,%d %d,%d", x - 4, y, x - 4, y - 5,
                      x - 8, y - 8, x, y, x, y - 6, x + 1, y - 11, x + 4, y, x + 4, y - 5, x + 8, y - 8),
                  "fill=\"none\" stroke=\"#2f7a1e\" stroke-width=\"2.4\" stroke-linecap=\"round\"");
    }
    s += Rect(8, 6, 56, 4, 2, "fill=\"#ffffff\" opacity=\"0.35\"");
    return s;
}

// The mound goes first and the blades follow from left to right, each overlapping the one before.
// The alternating greens keep neighbours distinct.
std::string GrassTuft() {
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Ellipse(36, 60, 28, 8, "fill=\"#4fae34\" " + stroke);
    s += Path("M14,60 C14,44 10,32 6,24 C16,30 22,44 24,58 Z", "fill=\"#6fcf3f\" " + stroke);
    s += Path("M24,60 C24,38 26,20 34,6 C34,22 34,40 36,58 Z", "fill=\"#8ee05a\" " + stroke);
    s += Path("M34,60 C38,40 46,26 58,14 C52,30 48,44 46,60 Z", "fill=\"#6fcf3f\" " + stroke);
    s += Path("M46,60 C52,48 60,42 68,38 C62,46 58,54 58,60 Z", "fill=\"#8ee05a\" " + stroke);
    return s;
}

// The fuse is drawn first, so the ball and the tilted cap cover its lower end. The spark is added
// last, and its centre 62,8 must match the end of the fuse path.
std::string Bomb() {
    const std::string id = NewId("bomb");
    std::string s = Radial(id, 26, 34, 34, {{0, "#8a8aa8"}, {0.45, "#3b3b52"}, {1, "#15151f"}});
    s += Path("M50,20 C54,12 60,12 62,8",
              "fill=\"none\" stroke=\"#8a5a2a\" stroke-width=\"3.5\" stroke-linecap=\"round\"");
    s += Circle(33, 42, 24, Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3\"", id.c_str(), kOutline));
    s += Rect(
        43, 17, 13, 10, 2.5,
        Fmt("fill=\"#6b6b85\" stroke=\"%s\" stroke-width=\"2.5\" transform=\"rotate(40 49 22)\"", kOutline));
    s += Ellipse(24, 32, 7, 4.5, "fill=\"#ffffff\" opacity=\"0.55\" transform=\"rotate(-35 24 32)\"");
    s += Path(StarPath(62, 8, 8, 3.5, 8),
              "fill=\"#ffd93a\" stroke=\"#ff6a1f\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
    s += Circle(62, 8, 2.5, "fill=\"#ffffff\"");
    return s;
}

// Cones and fins are drawn first and reach one unit under the body, which hides the joins. The
// outline is symmetric about 36,36, with a cone at either end.
std::string Rocket() {
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
    const std::string id = NewId("rk");
    std::string s = Linear(id, 0, 26, 0, 46, {{0, "#ffffff"}, {1, "#c7d2e6"}});
    s += Path("M28,27 L33,14 L40,14 L45,27 Z", "fill=\"#f0453d\" " + stroke);
    s += Path("M28,45 L33,58 L40,58 L45,45 Z", "fill=\"#f0453d\" " + stroke);
    s += Path("M15,26 Q2,36 15,46 Z", "fill=\"#f0453d\" " + stroke);
    s += Path("M57,26 Q70,36 57,46 Z", "fill=\"#f0453d\" " + stroke);
    s += Rect(14, 26, 44, 20, 6, Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Path("M22,27 V45 M50,27 V45", "stroke=\"#f0453d\" stroke-width=\"3\"");
    s += Circle(36, 36, 5.5, "fill=\"#5cc8ff\" stroke=\"#3a1f4d\" stroke-width=\"2\"");
    s += Path("M17,30 H55", "stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\" opacity=\"0.8\"");
    return s;
}

// Builds three copies of one blade at 0, 120 and 240 degrees, then turns the whole set by degrees,
// so 30 places them at 30, 150 and 270. The hub and its highlight stay outside the turning group,
// which keeps the light fixed while the blades spin.
std::string Fan(double degrees) {
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
    const std::string id = NewId("fan");
    std::string s = Linear(id, 0, 6, 0, 36, {{0, "#9fe8ff"}, {1, "#1f9ad6"}});
    std::string blades;
    for (int i = 0; i < 3; ++i) {
        // The gradient is resolved inside this rotated group, so every blade carries the same
        // shading along its own length.
        blades += Fmt("<g transform=\"rotate(%d 36 36)\">", i * 120) +
                  Path("M36,36 C28,28 24,12 32,6 C40,2 50,8 46,18 C44,24 40,30 36,36 Z",
                       Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke) +
                  Path("M33,10 C37,8 42,10 42,14",
                       "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\" "
                       "opacity=\"0.8\"") +
                  "</g>";
    }
    s += Fmt("<g transform=\"rotate(%.1f 36 36)\">", degrees) + blades + "</g>";
    s += Circle(36, 36, 8, "fill=\"#ff9a1f\" " + stroke);
    s += Circle(34, 34, 2.5, "fill=\"#ffffff\" opacity=\"0.8\"");
    return s;
}

std::string Hammer() {
    const std::string head = NewId("hh");
    std::string s = Linear(head, -18, 0, 18, 0, {{0, "#eef3fa"}, {0.5, "#aab6c8"}, {1, "#6c7890"}});
    s += Path("M40,136 L106,84", Fmt("stroke=\"%s\" stroke-width=\"17\" stroke-linecap=\"round\"", kOutline));
    s += Path("M40,136 L106,84", "stroke=\"#c8843e\" stroke-width=\"11\" stroke-linecap=\"round\"");
    s += Path("M43,129 L100,85", "stroke=\"#f0b870\" stroke-width=\"3\" stroke-linecap=\"round\"");
    s += Path("M40,136 L58,122", "stroke=\"#f0453d\" stroke-width=\"11\" stroke-linecap=\"round\"");
    // From here the head is drawn upright around its own 0,0, then placed near the handle's end.
    // The tilt is close to the handle's slope (52 up over 66 across, about 38 degrees), so the
    // head sits square to it. The gradient's -18 to 18 range belongs to these local coordinates,
    // and the group must be closed by hand below.
    s += "<g transform=\"translate(112 78) rotate(-38.66)\">";
    s += Rect(-20, -38, 40, 76, 8,
              Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3.5\"", head.c_str(), kOutline));
    s += Rect(-20, -38, 40, 12, 5, Fmt("fill=\"#5c6880\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
    s += Rect(-20, 26, 40, 12, 5, Fmt("fill=\"#5c6880\" stroke=\"%s\" stroke-width=\"3\"", kOutline));
    s += Rect(-12, -22, 6, 44, 3, "fill=\"#ffffff\" opacity=\"0.6\"");
    s += "</g>";
    return s;
}

// A larger relative of Bomb with the same layering, but without a spark: its fuse ends bare at
// 85,35.
std::string BigBomb() {
    const std::string id = NewId("bb");
    std::string s = Radial(id, 34, 50, 52, {{0, "#8a8aa8"}, {0.45, "#3b3b52"}, {1, "#15151f"}});
    s += Path("M74,38 C78,32 82,36 85,35",
              "fill=\"none\" stroke=\"#8a5a2a\" stroke-width=\"4\" stroke-linecap=\"round\"");
    s +=
        Circle(46, 66, 37, Fmt("fill=\"url(#%s)\" stroke=\"%s\" stroke-width=\"3.5\"", id.c_str(), kOutline));
    s += Rect(
        64, 34, 16, 13, 3,
        Fmt("fill=\"#6b6b85\" stroke=\"%s\" stroke-width=\"3\" transform=\"rotate(45 72 40)\"", kOutline));
    s += Ellipse(32, 50, 11, 6.5, "fill=\"#ffffff\" opacity=\"0.55\" transform=\"rotate(-35 32 50)\"");
    s += Circle(28, 74, 3, "fill=\"#ffffff\" opacity=\"0.25\"");
    return s;
}

// The faint disc behind the glass acts as a glow. The palette and the mark wrap the index in the
// same way, so they match for any number. The socket is drawn after the glass and covers its lower
// edge.
std::string Bulb(int colour) {
    const Palette& p = ChainColour(colour);
    const std::string id = NewId("bulb");
    const std::string stroke = Fmt("stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"", kOutline);
    std::string s = Radial(id, 24, 18, 26, {{0, "#ffffff"}, {0.35, p.light}, {1, p.base}});
    s += Circle(28, 28, 27, Fmt("fill=\"%s\" opacity=\"0.3\"", p.light));
    s += Path("M28,4 C40,4 46,13 46,22 C46,30 40,34 37,40 H19 C16,34 10,30 10,22 C10,13 16,4 28,4 Z",
              Fmt("fill=\"url(#%s)\" ", id.c_str()) + stroke);
    s += Rect(19, 40, 18, 12, 4, "fill=\"#c9d1dc\" " + stroke);
    s += Path("M20,44 H36 M20,48 H36", "stroke=\"#7b8799\" stroke-width=\"1.5\"");
    s += Mark(colour, 28, 22, 14);
    return s;
}

std::string Tick(double cx, double cy, double r) {
    std::string s =
        Circle(cx, cy, r, Fmt("fill=\"#4fbf2f\" stroke=\"%s\" stroke-width=\"%.1f\"", kOutline, r / 7));
    // The three points are fractions of r around the centre. With r 10 at the origin the stroke
    // runs from -4.5,0.2 down to -1,3.8 and up to 5,-3.5, at width 2.8.
    s += Path(Fmt("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f", cx - r * 0.45, cy + r * 0.02, cx - r * 0.1,
                  cy + r * 0.38, cx + r * 0.5, cy - r * 0.35),
              Fmt("fill=\"none\" stroke=\"#ffffff\" stroke-width=\"%.1f\" stroke-linecap=\"round\" "
                  "stroke-linejoin=\"round\"",
                  r * 0.28));
    return s;
}

// Strokes the same two diagonals twice, first wide and dark, then narrower in the given colour.
// Keeping both diagonals in one path stops the outline of one from cutting across the colour of
// the other. At size 50 the widths are 21 and 12, and the round caps extend 10.5 beyond the
// nominal square.
std::string Cross(double cx, double cy, double size, const char* colour) {
    const double h = size / 2;
    const std::string d = Fmt("M%.2f,%.2f L%.2f,%.2f M%.2f,%.2f L%.2f,%.2f", cx - h, cy - h, cx + h, cy + h,
                              cx + h, cy - h, cx - h, cy + h);
    return Path(d,
                Fmt("stroke=\"%s\" stroke-width=\"%.1f\" stroke-linecap=\"round\"", kOutline, size * 0.42)) +
           Path(d, Fmt("stroke=\"%s\" stroke-width=\"%.1f\" stroke-linecap=\"round\"", colour, size * 0.24));
}

}  // namespace art
