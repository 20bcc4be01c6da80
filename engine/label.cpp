/*
 * Rasterises text on the CPU into one texture per label, which Draw then hands to the renderer
 * like a picture. Create and the setters store their values and go through Render, which picks a
 * font size and has RenderAt draw the lines, merge outline and fill into one canvas and set the
 * content size from it. When a fit box is set, Render reads that size back through Fits and
 * repeats RenderAt with smaller fonts. Open fonts and failed font files are remembered
 * process-wide and shared by all labels.
 */
#include "engine/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/asset_reader.h"
#include "engine/log.h"
#include "engine/pixel_row.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Tries to start SDL_ttf once; a failure is remembered, so it is logged a single time and later
// calls just return false.
bool EnsureTtf() {
    static int state = 0;  // 0 untried, 1 ready, 2 failed
    if (state == 0) {
        state = (TTF_WasInit() || TTF_Init() == 0) ? 1 : 2;
        if (state == 2) Log("engine: font support failed to start: %s", TTF_GetError());
    }
    return state == 1;
}

// Fonts stay open for the life of the process; a game uses a handful.
TTF_Font* OpenFont(const std::string& file, int size, int outline) {
    static auto* fonts = new std::map<std::tuple<std::string, int, int>, TTF_Font*>();
    static auto* failed = new std::set<std::string>();
    // The outline width belongs in the key because TTF_SetFontOutline changes the font object
    // itself; fill and outline of one label therefore need separate handles.
    const auto key = std::make_tuple(file, size, outline);
    if (auto it = fonts->find(key); it != fonts->end()) return it->second;
    // Failures are kept per file, not per size: after one, no new size of that file is tried,
    // though sizes already open are still found above.
    if (failed->count(file) || !EnsureTtf()) return nullptr;
    // The font reads from its file for as long as it is open, which is the life of the process.
    SDL_RWops* source = OpenAsset(file, "font");
    // The 1 makes SDL_ttf close the source, also when opening fails, so it must not be closed
    // here.
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, size) : nullptr;
    if (!font) {
        if (source) Log("engine: cannot read font %s: %s", AssetPath(file).c_str(), TTF_GetError());
        failed->insert(file);
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    (*fonts)[key] = font;
    return font;
}

// Always gives at least one line: empty text yields one empty line, and "a\n" yields "a" and an
// empty one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

// Both surfaces ARGB8888. mode 0: keep the stronger alpha (outline layers may overlap), 1: blend over.
void Merge(SDL_Surface* src, SDL_Surface* dst, int dx, int dy, int mode) {
    for (int y = 0; y < src->h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        const auto* s = PixelRow(src, y);
        auto* d = PixelRow(dst, ty);
        for (int x = 0; x < src->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            const Uint32 sp = s[x];
            const Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32& dp = d[tx];
            if (mode == 0) {
                if (sa > (dp >> 24)) dp = sp;
                continue;
            }
            const Uint32 da = dp >> 24;
            // Source-over on colours not multiplied by alpha, hence the division by outA in
            // channel. White at alpha 128 over opaque black gives outA 128 + 127 = 255 and
            // channels 255 * 128 / 255 = 128.
            const Uint32 outA = sa + da * (255 - sa) / 255;
            if (outA == 0) continue;
            auto channel = [&](int shift) {
                const Uint32 sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * da * (255 - sa) / 255) / outA) & 0xFF;
            };
            dp = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

// Takes ownership of the surface: the caller keeps only the returned one, which is null if the
// conversion fails.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

Label::Label() {
    SetAnchor({0.5f, 0.5f});
}
Label::~Label() = default;

std::unique_ptr<Label> Label::Create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto l = std::make_unique<Label>();
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->Render();
    return l;
}

void Label::SetText(const std::string& text) {
    // Unchanged text is still rendered when there is no texture yet.
    if (text == text_ && texture_) return;
    text_ = text;
    Render();
}

void Label::SetFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    Render();
}

void Label::SetTextColor(Color c) {
    if (c == textColor_) return;
    textColor_ = c;
    Render();
}

void Label::SetOutline(Color c, int width) {
    outlineColor_ = c;
    outlineWidth_ = std::max(0, width);
    Render();
}

void Label::SetAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    Render();
}

int Label::LineCount() const {
    return static_cast<int>(SplitLines(text_).size());
}

// A side of 0 is unlimited, and negative sides become 0.
void Label::SetFitSize(Size box) {
    if (box == fitSize_) return;
    fitSize_ = {std::max(0.0f, box.width), std::max(0.0f, box.height)};
    Render();
}

bool Label::Fits() const {
    const Size s = ContentSize();
    return (fitSize_.width <= 0 || s.width <= fitSize_.width + 0.01f) &&
           (fitSize_.height <= 0 || s.height <= fitSize_.height + 0.01f);
}

void Label::Render() {
    const int asked = std::max(1, static_cast<int>(std::lround(fontSize_)));
    drawnFontSize_ = static_cast<float>(asked);
    // A placeholder is left at the asked size; shrinking is only for real text.
    if (!RenderAt(asked) || Fits()) return;
    // Too big for its box: first a guess from how much too big it is (text grows about in
    // proportion to its font size), then one size down at a time.
    const Size s = ContentSize();
    float ratio = 1.0f;
    if (fitSize_.width > 0 && s.width > 0) ratio = std::min(ratio, fitSize_.width / s.width);
    if (fitSize_.height > 0 && s.height > 0) ratio = std::min(ratio, fitSize_.height / s.height);
    // With size 40, a box 300 wide and text 400 wide, the ratio 0.75 gives 30. The upper bound
    // makes the first retry at least one size smaller. The loop only goes down and stops at 1 even
    // if the text still does not fit.
    int size = std::clamp(static_cast<int>(static_cast<float>(asked) * ratio), 1, asked - 1);
    while (true) {
        drawnFontSize_ = static_cast<float>(size);
        RenderAt(size);
        if (Fits() || size == 1) break;
        --size;
    }
}

// Returns false only when the fill font is missing and a placeholder was made. Lines are rendered
// first and placed afterwards, since alignment needs the widest one.
bool Label::RenderAt(int size) {
    const std::vector<std::string> lines = SplitLines(text_);
    const int w = outlineWidth_;
    TTF_Font* fill = OpenFont(fontFile_, size, 0);
    TTF_Font* outline = w > 0 ? OpenFont(fontFile_, size, w) : nullptr;
    if (!fill) {
        size_t longest = 0;
        for (const auto& l : lines) longest = std::max(longest, l.size());
        const float px = static_cast<float>(size);
        // Length counts bytes, not characters: "abcd" at size 20 gives a box 44 by 24.
        const int pw = std::max(8, static_cast<int>(static_cast<float>(longest) * px * 0.55f));
        const int ph = std::max(8, static_cast<int>(static_cast<float>(lines.size()) * px * 1.2f));
        texture_ = Texture::MakePlaceholder(pw, ph, fontFile_);
        SetContentSize(texture_->PixelSize());
        return false;
    }
    const int skip = TTF_FontLineSkip(fill);
    std::vector<SDL_Surface*> fills, outlines;
    int width = 0;
    for (const auto& line : lines) {
        SDL_Surface* f = nullptr;
        SDL_Surface* o = nullptr;
        if (!line.empty()) {
            const SDL_Color fc{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
            f = ToArgb(TTF_RenderUTF8_Blended(fill, line.c_str(), fc));
            if (outline) {
                const SDL_Color oc{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
                o = ToArgb(TTF_RenderUTF8_Blended(outline, line.c_str(), oc));
            }
        }
        // Reserves the outline width on both sides of the fill; an empty line has no surfaces and
        // counts as 0 wide.
        int lineWidth = f ? f->w + 2 * w : 0;
        if (o) lineWidth = std::max(lineWidth, o->w);
        width = std::max(width, lineWidth);
        fills.push_back(f);
        outlines.push_back(o);
    }
    // Empty text still gets a canvas one pixel wide and one line high.
    const int height = skip * static_cast<int>(lines.size()) + 2 * w;
    width = std::max(width, 1);
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
        SDL_FillRect(canvas, nullptr, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineWidth = fills[i] ? fills[i]->w + 2 * w : 0;
            int x = 0;
            // In a canvas 200 wide, a line of 120 starts at 40 when centred and at 80 when
            // right-aligned.
            if (align_ == TextAlign::Center) x = (width - lineWidth) / 2;
            if (align_ == TextAlign::Right) x = width - lineWidth;
            const int y = static_cast<int>(i) * skip;
            // The outline goes down first and the fill over it, shifted by the outline width to
            // sit in its middle. Where a later line's outline reaches into the line above, mode 0
            // leaves opaque pixels there untouched.
            if (outlines[i]) Merge(outlines[i], canvas, x, y, 0);
            if (fills[i]) Merge(fills[i], canvas, x + w, y + w, 1);
        }
    }
    for (SDL_Surface* s : fills)
        if (s) SDL_FreeSurface(s);
    for (SDL_Surface* s : outlines)
        if (s) SDL_FreeSurface(s);
    // The canvas passes to the texture and is not freed here, unlike the line surfaces. Without a
    // canvas the size becomes zero, which fits any box, so Render does not go on shrinking.
    texture_ = canvas ? std::make_shared<Texture>(canvas, fontFile_) : nullptr;
    SetContentSize(texture_ ? texture_->PixelSize() : Size{});
    return true;
}

// The text and outline colours are already in the pixels; the node's colour is passed on
// separately, with opacity in place of its alpha. Opacity must not exceed 255, as the cast keeps
// only eight bits.
void Label::Draw(Renderer& renderer, const Transform& world, int opacity) {
    if (!texture_ || opacity <= 0) return;
    const Color c = GetColor();
    renderer.DrawTexture(texture_.get(), world, ContentSize(),
                         Color{c.r, c.g, c.b, static_cast<std::uint8_t>(opacity)});
}

}  // namespace engine
