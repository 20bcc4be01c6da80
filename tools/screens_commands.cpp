// linkloop-tool screens sheet OUT.png --dir DIR --rows A,B --columns X,Y: one contact sheet of the
// screenshots DIR/ROW@COLUMN.png, a row per screen and a column per window shape, each shot shrunk
// to the same height with its shape over it and its screen's name beside it (scripts/screens takes
// the shots). A shot that is missing or unreadable shows as a magenta cell and makes the command
// exit with 1.
// linkloop-tool screens compare A.png B.png [--diff OUT.png]: how far two shots of one screen part
// (the software path against the GPU renderer): the share of pixels with a channel more than 24
// levels apart and the mean difference over every channel; exits with 1 when either is over its
// bound (0.1 %, 1 level), writing the difference picture to OUT.png then.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/asset_reader.h"
#include "engine/pixel_row.h"
#include "tools/tool_command.h"

namespace {

// Assembles separate screenshots into one labelled grid and counts the cells it could not fill.
// MakeSheet gets its rows and columns from SplitList and takes the column widths from ShotWidth,
// both for the layout and for drawing, so the two agree. Each shot is loaded, converted to one
// pixel format and averaged into its cell by ShrinkInto, which reads and writes the pixels
// directly. The registered callback picks the label font and stores the result as the exit code.
constexpr int kGap = 12;
// Row names start at x = 8 and may be kNameWidth - 16 = 214 wide, which leaves 8 pixels clear on
// either side.
constexpr int kNameWidth = 230;
constexpr int kHeader = 34;

void Fill(SDL_Surface* page, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(page, &rect, SDL_MapRGB(page->format, r, g, b));
}

// `text` with its top-left corner at (x, y), shrunk to fit maxWidth.
void Text(SDL_Surface* page, TTF_Font* font, const std::string& text, int x, int y, int maxWidth) {
    // Without a font the labels are left out and the rest of the sheet is still drawn.
    if (!font || text.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 60, 255});
    if (!rendered) return;
    SDL_Rect to{x, y, rendered->w, rendered->h};
    if (to.w > maxWidth) {
        // The height comes first and uses the unshrunk width, so the proportions hold: 428 x 24 in
        // a width of 214 becomes 214 x 12.
        to.h = rendered->h * maxWidth / rendered->w;
        to.w = maxWidth;
    }
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(rendered, nullptr, page, &to);
    SDL_FreeSurface(rendered);
}

// `from` shrunk (or grown) into the box (x, y, w, h) of `page`, each pixel the average of the
// pixels it covers: a plain nearest-pixel shrink would drop the thin strokes of small text.
void ShrinkInto(SDL_Surface* from, SDL_Surface* page, int x, int y, int w, int h) {
    const double sx = static_cast<double>(from->w) / w;
    const double sy = static_cast<double>(from->h) / h;
    for (int j = 0; j < h; ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= page->h) continue;
        const int y0 = static_cast<int>(j * sy);
        const int y1 = std::max(y0 + 1, std::min(from->h, static_cast<int>((j + 1) * sy)));
        auto* out = engine::PixelRow(page, ty);
        for (int i = 0; i < w; ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= page->w) continue;
            const int x0 = static_cast<int>(i * sx);
            const int x1 = std::max(x0 + 1, std::min(from->w, static_cast<int>((i + 1) * sx)));
            unsigned long r = 0, g = 0, b = 0, n = 0;
            for (int v = y0; v < y1; ++v) {
                const auto* row = engine::PixelRow(from, v);
                for (int u = x0; u < x1; ++u) {
                    const Uint32 p = row[u];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            }
            out[tx] = 0xFF000000u | static_cast<Uint32>((r / n) << 16 | (g / n) << 8 | (b / n));
        }
    }
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    // The added comma flushes the last item. Empty items are dropped: "a,,b" gives a and b, and an
    // empty text gives an empty list, which MakeSheet refuses. Spaces are kept as part of an item.
    for (char c : text + ",") {
        if (c != ',') {
            item += c;
        } else if (!item.empty()) {
            out.push_back(item);
            item.clear();
        }
    }
    return out;
}

// Width of a shot of shape "WxH" at `height` pixels high (a shape that does not parse: square).
int ShotWidth(const std::string& shape, int height) {
    int w = 0, h = 0;
    if (std::sscanf(shape.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return height;
    // Multiplies before dividing, as whole-number division of w by h would lose the shape:
    // 640x1136 at height 480 gives 307200 / 1136 = 270. A very narrow shape still gets one pixel.
    return std::max(1, height * w / h);
}

int MakeSheet(const std::string& out, const std::string& dir, const std::vector<std::string>& rows,
              const std::vector<std::string>& columns, int height, const std::string& fontFile) {
    if (rows.empty() || columns.empty() || height < 16) {
        std::fprintf(stderr, "screens sheet: needs rows, columns and a height of at least 16\n");
        return 2;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "screens sheet: cannot start the picture or font loader: %s\n", SDL_GetError());
        return 2;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 20);
    if (!font) std::fprintf(stderr, "screens sheet: no font %s, labels left out\n", fontFile.c_str());

    std::vector<int> left;  // x of each column
    // Columns start right of the names. For 640x1136 and 1136x640 at height 480 they begin at 230
    // and 230 + 270 + 12 = 512, and the page ends at 512 + 852 + 12 = 1376.
    int x = kNameWidth;
    for (const std::string& c : columns) {
        left.push_back(x);
        x += ShotWidth(c, height) + kGap;
    }
    const int pageW = x;
    const int rowH = height + kGap;
    // Two rows at height 480 need 34 + 2 * 492 + 12 = 1030 pixels.
    const int pageH = kHeader + static_cast<int>(rows.size()) * rowH + kGap;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!page) {
        std::fprintf(stderr, "screens sheet: %s\n", SDL_GetError());
        return 2;
    }
    Fill(page, 0, 0, pageW, pageH, 250, 248, 244);
    for (std::size_t c = 0; c < columns.size(); ++c) Text(page, font, columns[c], left[c], 6, pageW);

    int broken = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = kHeader + static_cast<int>(r) * rowH;
        // Starting 12 pixels above the middle of the row roughly centres the 20-point name beside
        // its shots.
        Text(page, font, rows[r], 8, y + height / 2 - 12, kNameWidth - 16);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int w = ShotWidth(columns[c], height);
            const std::string file = dir + "/" + rows[r] + "@" + columns[c] + ".png";
            SDL_Surface* shot = IMG_Load(file.c_str());
            if (!shot) {
                ++broken;
                std::fprintf(stderr, "screens sheet: cannot read %s: %s\n", file.c_str(), IMG_GetError());
                // The placeholder takes the size the shot would have had, so the grid keeps its
                // shape.
                Fill(page, left[c], y, w, height, 255, 0, 255);
                continue;
            }
            // PNGs may load as palette or 24-bit surfaces, while ShrinkInto needs four bytes per
            // pixel in this order. The conversion makes a new surface, so the loaded one can be
            // freed at once.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(shot);
            if (!argb) {
                ++broken;
                continue;
            }
            ShrinkInto(argb, page, left[c], y, w, height);
            SDL_FreeSurface(argb);
        }
    }
    const bool saved = IMG_SavePNG(page, out.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "screens sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(page);
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    // A sheet that could not be written gives 2, even when shots are missing too.
    if (!saved) return 2;
    std::printf("screens sheet: %zu screens x %zu shapes, %d missing, written to %s (%d x %d)\n", rows.size(),
                columns.size(), broken, out.c_str(), pageW, pageH);
    return broken > 0 ? 1 : 0;
}

// The two shots as ARGB8888, or null (with a message) when one cannot be read.
SDL_Surface* ReadShot(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        std::fprintf(stderr, "screens compare: cannot read %s: %s\n", file.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return shot;
}

constexpr int kFarLevels = 24;
constexpr double kMostFarShare = 0.001;
constexpr double kMostMeanLevels = 1.0;

int CompareShots(const std::string& first, const std::string& second, const std::string& diffOut) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "screens compare: cannot read PNG files: %s\n", IMG_GetError());
        return 2;
    }
    SDL_Surface* a = ReadShot(first);
    SDL_Surface* b = ReadShot(second);
    int code = 2;
    if (a && b && (a->w != b->w || a->h != b->h))
        std::fprintf(stderr, "screens compare: %s is %dx%d, %s %dx%d\n", first.c_str(), a->w, a->h,
                     second.c_str(), b->w, b->h);
    else if (a && b) {
        SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888);
        long long far = 0;
        double sum = 0;
        for (int y = 0; y < a->h; ++y) {
            const auto* ra =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
            const auto* rb =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
            auto* rd = diff ? reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) + y * diff->pitch)
                            : nullptr;
            for (int x = 0; x < a->w; ++x) {
                int most = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int d = std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) -
                                           static_cast<int>((rb[x] >> shift) & 0xFF));
                    sum += d;
                    most = std::max(most, d);
                }
                if (most > kFarLevels) ++far;
                // Far pixels red; the rest grey, eight times their difference.
                if (rd) {
                    const Uint32 grey = static_cast<Uint32>(std::min(255, most * 8));
                    rd[x] = most > kFarLevels ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
                }
            }
        }
        const double pixels = static_cast<double>(a->w) * a->h;
        const double farShare = static_cast<double>(far) / pixels, mean = sum / (pixels * 3);
        const bool within = farShare <= kMostFarShare && mean <= kMostMeanLevels;
        std::printf("far %.4f %% mean %.3f levels (%lld of %.0f pixels over %d levels) %s\n", farShare * 100,
                    mean, far, pixels, kFarLevels, within ? "ok" : "OVER");
        code = within ? 0 : 1;
        if (!within && diff && !diffOut.empty() && IMG_SavePNG(diff, diffOut.c_str()) != 0) {
            std::fprintf(stderr, "screens compare: cannot write %s: %s\n", diffOut.c_str(), IMG_GetError());
            code = 2;
        }
        if (diff) SDL_FreeSurface(diff);
    }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    IMG_Quit();
    return code;
}

const tool::ToolCommandRegistrar kRegistrar([](CLI::App& root, tool::ToolContext& context) {
    CLI::App* group = root.add_subcommand("screens", "Review screenshots of the game's screens");
    group->require_subcommand(1);
    CLI::App* sheet = group->add_subcommand("sheet", "Contact sheet of DIR/ROW@COLUMN.png, labelled");
    static std::string out, dir, rows, columns;
    static int height = 480;
    static std::string font;
    sheet->add_option("out", out, "PNG file to write")->required();
    sheet->add_option("--dir", dir, "folder of the shots")->required();
    sheet->add_option("--rows", rows, "screen names, comma separated")->required();
    sheet->add_option("--columns", columns, "window shapes WxH, comma separated")->required();
    sheet->add_option("--height", height, "height of every shot on the sheet, in pixels (default 480)");
    sheet->add_option("--font", font, "font of the labels (default: the game's, found as the game finds it)");
    sheet->callback([&context] {
        const std::string labels = font.empty() ? engine::FindAssetFolder("") + "/JELLEE-ROMAN.TTF" : font;
        context.exitCode = MakeSheet(out, dir, SplitList(rows), SplitList(columns), height, labels);
    });
    CLI::App* compare = group->add_subcommand(
        "compare", "How far two shots of one screen part (1 when over 0.1 % or 1 level)");
    static std::string first, second, diffOut;
    compare->add_option("first", first, "PNG file")->required();
    compare->add_option("second", second, "PNG file of the same size")->required();
    compare->add_option("--diff", diffOut, "where to write the difference picture when they part too far");
    compare->callback([&context] { context.exitCode = CompareShots(first, second, diffOut); });
});

}  // namespace
