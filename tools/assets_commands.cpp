// linkloop-tool assets sheet OUT.png [--assets DIR]: a contact sheet of every picture of the asset
// folder, each on a checker (so transparency shows) with its name under it, for review. A picture
// that cannot be read shows as a magenta cell and makes the command exit with 1.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "engine/asset_reader.h"
#include "tools/tool_command.h"

namespace {

// Draws the pictures named in an asset folder's list onto one PNG grid and counts those that fail
// to load or differ from their listed size. MakeSheet reads the list, starts SDL_image and SDL_ttf
// and lays out the page, onto which Fill, Checker and Label draw directly. Its loop carries on
// past a bad picture, so a single run reports them all. The registered callback turns its result
// into the exit code.
constexpr int kColumns = 8;
constexpr int kBoxW = 150, kBoxH = 112;
// A cell is 10 pixels wider than its box and 24 taller, which leaves the strip under the box for
// the caption.
constexpr int kCellW = 160, kCellH = 136;
constexpr int kTop = 40;

void Fill(SDL_Surface* page, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(page, &rect, SDL_MapRGB(page->format, r, g, b));
}

void Checker(SDL_Surface* page, int x, int y, int w, int h) {
    const int square = 8;
    for (int j = 0; j < h; j += square) {
        for (int i = 0; i < w; i += square) {
            const bool light = ((i / square) + (j / square)) % 2 == 0;
            // Squares at the right and bottom edges are cut to what is left: a box 150 wide takes
            // 18 squares of 8 and a last one of 6.
            Fill(page, x + i, y + j, std::min(square, w - i), std::min(square, h - j), light ? 236 : 204,
                 light ? 236 : 204, light ? 236 : 210);
        }
    }
}

// Draws `text` centred on cx with its top at y, shrunk to fit maxWidth.
void Label(SDL_Surface* page, TTF_Font* font, const std::string& text, int cx, int y, int maxWidth,
           SDL_Color colour) {
    // A null font just means no label, so MakeSheet can go on drawing when a font did not open.
    if (!font) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!rendered) return;
    SDL_Rect to{0, y, rendered->w, rendered->h};
    if (to.w > maxWidth) {
        // The height is scaled from the unshrunk width: text of 312 x 16 with maxWidth 156 becomes
        // 156 x 8.
        to.h = rendered->h * maxWidth / rendered->w;
        to.w = maxWidth;
    }
    to.x = cx - to.w / 2;
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(rendered, nullptr, page, &to);
    SDL_FreeSurface(rendered);
}

int MakeSheet(const std::string& out, const std::string& folder) {
    std::string error;
    const auto entries = assets::ReadAssetList(folder + "/asset_names.txt", &error);
    std::vector<assets::AssetEntry> pictures;
    for (const auto& e : entries) {
        if (e.kind == assets::AssetKind::Picture) pictures.push_back(e);
    }
    // A list that yields no pictures ends here; the reader's own message is added when it gave
    // one.
    if (pictures.empty()) {
        std::fprintf(stderr, "assets sheet: no pictures listed in %s/asset_names.txt%s%s\n", folder.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return 2;
    }
    // IMG_Init returns a mask of the loaders that are ready, so the PNG bit is tested, while
    // TTF_Init returns 0 on success.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "assets sheet: cannot start the picture or font loader: %s\n", SDL_GetError());
        return 2;
    }
    TTF_Font* font = TTF_OpenFont((folder + "/JELLEE-ROMAN.TTF").c_str(), 13);
    TTF_Font* title = TTF_OpenFont((folder + "/JELLEE-ROMAN.TTF").c_str(), 20);
    if (!font) std::fprintf(stderr, "assets sheet: no label font in %s, names left out\n", folder.c_str());

    // Rounds up, so a part-filled last row still gets its space: 17 pictures give (17 + 7) / 8 = 3
    // rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, kColumns * kCellW + 10, kTop + rows * kCellH + 10,
                                                       32, SDL_PIXELFORMAT_ARGB8888);
    if (!page) {
        std::fprintf(stderr, "assets sheet: %s\n", SDL_GetError());
        return 2;
    }
    // A new surface starts out fully transparent; this gives the page an opaque background.
    Fill(page, 0, 0, page->w, page->h, 250, 248, 244);
    int broken = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& e = pictures[i];
        // Index 9 falls in column 1 of row 1: x = 5 + 160 + 5 = 170 and y = 40 + 136 = 176.
        const int x = 5 + static_cast<int>(i % kColumns) * kCellW + (kCellW - kBoxW) / 2;
        const int y = kTop + static_cast<int>(i / kColumns) * kCellH;
        Checker(page, x, y, kBoxW, kBoxH);
        SDL_Surface* picture = IMG_Load((folder + "/" + e.name).c_str());
        std::string caption = e.name;
        if (!picture) {
            ++broken;
            std::fprintf(stderr, "assets sheet: cannot read %s: %s\n", e.name.c_str(), IMG_GetError());
            Fill(page, x, y, kBoxW, kBoxH, 255, 0, 255);
        } else {
            // Shrink to the box, never enlarge: small pictures show at their real size.
            const double scale = std::min({1.0, double(kBoxW) / picture->w, double(kBoxH) / picture->h});
            // At least one pixel each way, or a thin picture would vanish: 600 x 2 has scale 0.25,
            // and its height of 0.5 would be cut to 0.
            SDL_Rect to{0, 0, std::max(1, int(picture->w * scale)), std::max(1, int(picture->h * scale))};
            to.x = x + (kBoxW - to.w) / 2;
            to.y = y + (kBoxH - to.h) / 2;
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(picture, nullptr, page, &to);
            // A picture of the wrong size is still drawn but counts as broken. This branch and the
            // unreadable one exclude each other, so a picture adds at most one to the count.
            if (picture->w != e.width || picture->h != e.height) {
                ++broken;
                caption += " (wrong size)";
                std::fprintf(stderr, "assets sheet: %s is %d x %d, listed as %d x %d\n", e.name.c_str(),
                             picture->w, picture->h, e.width, e.height);
            }
            SDL_FreeSurface(picture);
        }
        // Only an unreadable picture gets the red caption; one of the wrong size keeps the normal
        // colour and is marked by its text.
        Label(page, font, caption, x + kBoxW / 2, y + kBoxH + 2, kCellW - 4,
              picture ? SDL_Color{60, 40, 80, 255} : SDL_Color{200, 0, 0, 255});
    }
    Label(page, title, std::to_string(pictures.size()) + " pictures in " + folder, page->w / 2, 8,
          page->w - 20, SDL_Color{60, 40, 80, 255});
    const bool saved = IMG_SavePNG(page, out.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "assets sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(page);
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    if (font) TTF_CloseFont(font);
    if (title) TTF_CloseFont(title);
    TTF_Quit();
    IMG_Quit();
    // A failed write outranks broken pictures: 2 is returned whatever the count is.
    if (!saved) return 2;
    std::printf("assets sheet: %zu pictures, %d unreadable or of the wrong size, written to %s\n",
                pictures.size(), broken, out.c_str());
    return broken > 0 ? 1 : 0;
}

const tool::ToolCommandRegistrar kRegistrar([](CLI::App& root, tool::ToolContext& context) {
    CLI::App* group = root.add_subcommand("assets", "Review the built pictures, sounds and particle files");
    group->require_subcommand(1);
    CLI::App* sheet = group->add_subcommand("sheet", "Contact sheet of every picture with its name");
    // Static because the options keep references to these strings, and parsing writes to them
    // after this setup function has returned.
    static std::string out;
    static std::string folder;
    sheet->add_option("out", out, "PNG file to write")->required();
    sheet->add_option("--assets", folder, "asset folder (default: found as the game finds it)");
    sheet->callback([&context] { context.exitCode = MakeSheet(out, engine::FindAssetFolder(folder)); });
});

}  // namespace
