// Checks the built asset folder against the list of names: every file present and loadable, pictures
// at their listed size, sounds of the right length and level, particle files readable by the
// engine's reader with textures that exist, the font usable, and every asset name written in the
// game's code listed. Each test names every file it finds at fault, not just the first.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "engine/particle_definition.h"

namespace {

namespace fs = std::filesystem;
using assets::AssetEntry;
using assets::AssetKind;

// The build passes both folders in as macros, so it must define LINKLOOP_DEFAULT_ASSET_DIR and
// LINKLOOP_SOURCE_DIR. The tests below add the separating slash themselves or go through fs::path.
const std::string kAssetDir = LINKLOOP_DEFAULT_ASSET_DIR;
const std::string kNamesFile = std::string(LINKLOOP_SOURCE_DIR) + "/assets/names.txt";

// Picks the entries of one kind, in list order. A read error fails the test without stopping it,
// and whatever was read is still returned. Callers therefore assert on the number of entries
// first: a loop over an empty result would otherwise pass with nothing checked.
std::vector<AssetEntry> Entries(AssetKind kind) {
    std::string error;
    std::vector<AssetEntry> out;
    for (const AssetEntry& e : assets::ReadAssetList(kNamesFile, &error)) {
        if (e.kind == kind) out.push_back(e);
    }
    EXPECT_EQ(error, "");
    return out;
}

// Read errors are not collected here, so an unreadable list shows up only as a set with names
// missing, and the lookups built on it then report those names. Repeated names collapse into one.
std::set<std::string> AllNames() {
    std::set<std::string> names;
    for (const AssetEntry& e : assets::ReadAssetList(kNamesFile, nullptr)) names.insert(e.name);
    return names;
}

// Each fault begins with a line break, so the result can follow straight after a message's closing
// colon. No faults gives an empty string.
std::string Join(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

TEST(AssetSet, EveryListedFileIsInTheBuiltFolder) {
    std::vector<std::string> missing;
    const auto all = assets::ReadAssetList(kNamesFile, nullptr);
    // Stops here on a short list, because the loop below would find nothing missing in an empty
    // one and pass.
    ASSERT_GT(all.size(), 100u) << "the list " << kNamesFile << " is missing or nearly empty";
    for (const AssetEntry& e : all) {
        const fs::path path = fs::path(kAssetDir) / e.name;
        std::error_code ec;
        // The error_code overloads report trouble without throwing, so one unreadable path does
        // not end the loop. The order matters: file_size is asked only once the path is known to
        // be a regular file. A file of zero bytes counts as missing.
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) missing.push_back(e.name);
    }
    EXPECT_TRUE(missing.empty()) << "missing or empty in " << kAssetDir << ":" << Join(missing);
}

// Every name the game needs, with the number patterns expanded over the values it uses.
TEST(AssetSet, TheListHoldsEveryNameTheGameNeeds) {
    // The format must hold one "%d", and both ends of the range count: "PA_Egg%d.png" with 1 and 3
    // stands for PA_Egg1.png, PA_Egg2.png and PA_Egg3.png.
    struct Pattern {
        const char* format;
        int first, last;
    };
    // A run of numbers with a gap takes two rows. PA_Goal covers 0 to 7 and 9 to 12, so
    // PA_Goal8.png is not asked for, and TutPop2Btn adds 11 alone after 1 to 7.
    const Pattern patterns[] = {
        {"PA_Chain1%d.png", 0, 4},    {"PA_Chain2%d.png", 0, 4},       {"PA_Chain3%d.png", 0, 4},
        {"PA_Chain4%d.png", 0, 4},    {"PA_Back%d.png", 0, 5},         {"PA_Box%d.png", 0, 5},
        {"PA_Box%dPiece1.png", 0, 5}, {"PA_Box%dPiece2.png", 0, 5},    {"PA_Egg%d.png", 1, 3},
        {"PA_Goal%d.png", 0, 7},      {"PA_Goal%d.png", 9, 12},        {"PA_Rocket%d.png", 0, 2},
        {"PA_HintBtn%d.png", 1, 2},   {"PA_HintBtnPrice%d.png", 1, 2}, {"PA_HintUse%d.png", 1, 2},
        {"PA_Bulb%d.png", 0, 3},      {"TutPop1Btn%d.png", 1, 7},      {"TutPop2Btn%d.png", 1, 7},
        {"TutPop2Btn%d.png", 11, 11},
    };
    // These are compared letter for letter with the list, including case, spaces and signs. The
    // splash screen spelled with hyphens and the one spelled with underscores are two separate
    // names, and both must be listed.
    const char* fixed[] = {
        "PA_Box.png",
        "PA_EggAn1.png",
        "PA_EggAn2.png",
        "PA_FanAn1.png",
        "PA_FanAn2.png",
        "PA_FanAn5.png",
        "PA_Ballon.png",
        "PA_BalonPiece1.png",
        "PA_BalonPiece2.png",
        "PA_Jug1.png",
        "PA_Post.png",
        "PA_Letter.png",
        "PA_Grass.png",
        "PA_Bomb.png",
        "PA_ChainGlow.png",
        "PA_BG.png",
        "PA_TopPnl1.png",
        "PA_MoveB.png",
        "PA_CoinPnl.png",
        "PA_GoalB.png",
        "PA_SettingBtn.png",
        "PA_GoalTick.png",
        "PA_CoinTrim.png",
        "PA_HintBtnB.png",
        "PA_HintBtnLock.png",
        "PA_HintBG.png",
        "PA_HintBack.png",
        "PA_HintRays.png",
        "PA_BulbBox.png",
        "PA_BulbB.png",
        "DDBlack_Part.png",
        "Bg_Transparent.png",
        "CloseNormal.png",
        "PopCloseBtn.png",
        "SetPopB.png",
        "SetPopSound1.png",
        "SetPopSound2.png",
        "SetPopMusic1.png",
        "SetPopMusic2.png",
        "SetPopHaptic1.png",
        "SetPopHaptic2.png",
        "SetPopToggleOn.png",
        "SetPopToggleOff.png",
        "SetPopRate.png",
        "SetPopHome.png",
        "SetPopGameTut.png",
        "LvlCompF.png",
        "LvlCompB.png",
        "LvlCompCoin.png",
        "LvlCompGetCoin.png",
        "LvlCompContinue.png",
        "AddMovePop.png",
        "AddMove+3.png",
        "AddMoveCoin.png",
        "AddMoveVideo.png",
        "LevelFailedPop.png",
        "LevelFailedRestart.png",
        "LevelFailedHome.png",
        "FreeCoinPop.png",
        "FreeCoinWatchBtn.png",
        "portrait-splash-screen.png",
        "portrait_splash_screen.png",
        "ModeBG.png",
        "ModeTitle.png",
        "ModePlay.png",
        "ModeLvlB.png",
        "ModeRateUs.png",
        "ModeMoreGames.png",
        "ModeMusicOn.png",
        "ModeMusicOff.png",
        "ModeSoundOn.png",
        "ModeSoundOff.png",
        "RatePopB.png",
        "RatePopRateBtn.png",
        "TutPop1.png",
        "TutPop2.png",
        "TutPop2F.png",
        "TutPopHand.png",
        "PA_ChainPar.plist",
        "PA_BreakPar.plist",
        "PA_GrassPar.plist",
        "PA_FanPar.plist",
        "PA_FanPlacedPar.plist",
        "PA_RocketPar.plist",
        "PA_BombPar1.plist",
        "PA_BombPar2.plist",
        "BombSmoke.plist",
        "PA_LvlCmpStar.plist",
        "full_particle.plist",
        "BGSound.mp3",
        "PA_ChainSnd.mp3",
        "PA_ChainBlastSnd.mp3",
        "PA_BoxBreakSnd.mp3",
        "PA_BallonPopSnd.mp3",
        "JugBreakSnd.mp3",
        "PA_GrassSnd.mp3",
        "PA_EggCrackSnd.mp3",
        "PA_BirdFlySnd.mp3",
        "PA_FastWhooshSnd.mp3",
        "PA_FanFlySnd.mp3",
        "RocketFlySnd.mp3",
        "bomb.mp3",
        "hit5.mp3",
        "HammerTap.mp3",
        "GoalTickSnd.mp3",
        "LevelCompSnd.mp3",
        "LevelFailedSnd.mp3",
        "PopOpenSnd.mp3",
        "PopCloseSnd.mp3",
        "button_common.mp3",
        "correct_1.mp3",
        "wrong_key.mp3",
        "coin go effect.mp3",
        "buy_dressup_coin.mp3",
        "JELLEE-ROMAN.TTF",
    };
    const std::set<std::string> listed = AllNames();
    std::vector<std::string> absent;
    for (const Pattern& p : patterns) {
        for (int i = p.first; i <= p.last; ++i) {
            std::string name = p.format;
            // Swaps the two characters "%d" for the number, which may be longer or shorter than
            // two: 12 turns "PA_Goal%d.png" into "PA_Goal12.png". A format without "%d" would make
            // replace throw std::out_of_range.
            name.replace(name.find("%d"), 2, std::to_string(i));
            if (!listed.count(name)) absent.push_back(name);
        }
    }
    for (const char* name : fixed) {
        if (!listed.count(name)) absent.push_back(name);
    }
    EXPECT_TRUE(absent.empty()) << "not in " << kNamesFile << ":" << Join(absent);
}

// A picture that does not decode is reported and left, since there is nothing to measure. One of
// the wrong size still goes on to the visibility count, so a single picture can add two faults.
TEST(AssetSet, PicturesDecodeAtTheirListedSizeAndShowSomething) {
    std::vector<std::string> faults;
    const auto pictures = Entries(AssetKind::Picture);
    ASSERT_FALSE(pictures.empty());
    for (const AssetEntry& e : pictures) {
        const std::string path = kAssetDir + "/" + e.name;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            faults.push_back(e.name + ": does not decode (" + IMG_GetError() + ")");
            continue;
        }
        // Conversion gives each picture the same layout, four bytes in the order red, green, blue,
        // alpha on any machine, so the count below can read alpha at byte 3. A picture without
        // transparency comes out fully opaque. The result is a new surface, which is why the
        // loaded one can be freed at once.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        if (s->w != e.width || s->h != e.height) {
            faults.push_back(e.name + ": " + std::to_string(s->w) + " x " + std::to_string(s->h) +
                             ", listed as " + std::to_string(e.width) + " x " + std::to_string(e.height));
        }
        // A picture must draw something: enough pixels that are not fully transparent.
        long visible = 0;
        for (int y = 0; y < s->h; ++y) {
            // Rows are stepped by pitch, the length of a row in bytes, because a surface may pad
            // its rows beyond 4 * w.
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            // Alpha runs from 0 to 255. Only values above 16 count, so a faint haze of almost
            // clear pixels does not pass for a drawing.
            for (int x = 0; x < s->w; ++x) visible += row[4 * x + 3] > 16 ? 1 : 0;
        }
        // At least one pixel in twenty must be visible. For 100 x 100 the limit is 10000 / 20 =
        // 500, so 499 is a fault and 500 passes. The cast comes before the multiplication so that
        // the product is worked out as a long.
        if (visible < static_cast<long>(s->w) * s->h / 20) {
            faults.push_back(e.name + ": only " + std::to_string(visible) + " visible pixels");
        }
        SDL_FreeSurface(s);
    }
    EXPECT_TRUE(faults.empty()) << "broken pictures:" << Join(faults);
}

// Decoded sound as the game's mixer plays it: interleaved 16-bit samples.
struct Decoded {
    // Holds the samples of all channels together, left and right in turn for stereo, so its size
    // is not the number of moments in time.
    std::vector<Sint16> samples;
    int channels = 0;
    int rate = 0;
    // With 88200 samples, 2 channels and a rate of 44100 this gives 1.0. The conversion to double
    // comes first so that parts of a second are kept, and an unfilled object gives 0 where it
    // would otherwise divide by zero.
    double Seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

// Opens the mixer once for the whole suite. Decode depends on that, because SDL_mixer converts a
// file to the open device's format while loading it, so the tests measure converted samples and
// not the file's own.
class Sounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Must come before SDL_Init, which picks the audio driver. The dummy driver needs no sound
        // card, and the final 1 replaces any value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // Decode copies the mixer's bytes into Sint16 values, so the sample format asked for here
        // and that type must change together.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    // Takes things down in the reverse order of setup: the device, then the decoders, then SDL's
    // audio.
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // On failure only *fault is written and *out stays as it was. On success the samples are
    // copied out and the chunk is freed, so the result does not depend on the mixer's memory.
    static bool Decode(const std::string& name, Decoded* out, std::string* fault) {
        Mix_Chunk* chunk = Mix_LoadWAV((kAssetDir + "/" + name).c_str());
        if (!chunk) {
            *fault = name + ": does not decode (" + Mix_GetError() + ")";
            return false;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        // Asks for the rate and channel count the device really runs at, which may differ from
        // those requested. Length and edge calculations would be wrong if they assumed the
        // requested values.
        Mix_QuerySpec(&rate, &format, &channels);
        // The mixer's bytes, sample by sample, whatever their alignment.
        out->samples.resize(chunk->alen / sizeof(Sint16));
        // The chunk's length is in bytes and the vector's size in samples: 176400 bytes make 88200
        // samples. Working from the vector's size keeps the copy within both buffers.
        std::memcpy(out->samples.data(), chunk->abuf, out->samples.size() * sizeof(Sint16));
        out->channels = channels;
        out->rate = rate;
        Mix_FreeChunk(chunk);
        return true;
    }
    // Finds the largest distance from zero in the half-open range from `from` to `to`, with `to`
    // cut back to the end of the data. An empty range gives 0. Working in int matters because
    // -32768 has the size 32768, which a 16-bit sample cannot hold.
    static int Peak(const std::vector<Sint16>& s, size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
        return peak;
    }
};

// The checks do not exclude one another. A file that decodes to no samples has length 0 and peak
// 0, so it is reported both for its length and as too quiet.
TEST_F(Sounds, EffectsAreShortAudibleAndUnclipped) {
    std::vector<std::string> faults;
    const auto effects = Entries(AssetKind::Effect);
    ASSERT_FALSE(effects.empty());
    for (const AssetEntry& e : effects) {
        Decoded d;
        std::string fault;
        if (!Decode(e.name, &d, &fault)) {
            faults.push_back(fault);
            continue;
        }
        const double seconds = d.Seconds();
        const int peak = Peak(d.samples, 0, d.samples.size());
        if (seconds < 0.04 || seconds >= 1.5)
            faults.push_back(e.name + ": lasts " + std::to_string(seconds) + " s");
        // Full scale is 32768, so the loudest sample must reach about a quarter of it.
        if (peak < 8000) faults.push_back(e.name + ": too quiet, peak " + std::to_string(peak));
        // Peak returns 32767 for the highest sample value and 32768 for the lowest, so the
        // comparison catches a sound that touches either limit.
        if (peak >= 32767) faults.push_back(e.name + ": clipped");
    }
    EXPECT_TRUE(faults.empty()) << "faulty effects:" << Join(faults);
}

TEST_F(Sounds, MusicIsALongLoopThatStartsAndEndsQuietly) {
    const auto music = Entries(AssetKind::Music);
    // Exactly one track is expected. This has to stop the test, since the lines below use
    // music[0].
    ASSERT_EQ(music.size(), 1u);
    Decoded d;
    std::string fault;
    ASSERT_TRUE(Decode(music[0].name, &d, &fault)) << fault;
    EXPECT_GE(d.Seconds(), 30.0) << music[0].name;
    const int peak = Peak(d.samples, 0, d.samples.size());
    EXPECT_GT(peak, 8000) << music[0].name << " is too quiet";
    EXPECT_LT(peak, 32767) << music[0].name << " is clipped";
    // The track loops: its last and first few milliseconds must be near silence so that the jump
    // from the end back to the start makes no click.
    const size_t edge = size_t(d.rate * d.channels * 0.003);
    // At 44100 with 2 channels, 3 ms is 264.6, cut to 264 samples or 132 for each channel. The
    // limit of 800 is about 2.4 percent of full scale.
    EXPECT_LT(Peak(d.samples, 0, edge), 800) << "loud start";
    EXPECT_LT(Peak(d.samples, d.samples.size() - edge, d.samples.size()), 800) << "loud end";
}

TEST(AssetSet, ParticleFilesReadWithTexturesThatExist) {
    std::vector<std::string> faults;
    const auto files = Entries(AssetKind::Particles);
    ASSERT_FALSE(files.empty());
    const std::set<std::string> listed = AllNames();
    for (const AssetEntry& e : files) {
        std::string error;
        const engine::ParticleDefinition def = engine::ReadParticleFile(kAssetDir + "/" + e.name, &error);
        // A file that reads without error but allows no particles is treated like an unreadable
        // one. The remaining fields are not looked at in either case.
        if (!error.empty() || def.capacity <= 0) {
            faults.push_back(e.name + ": " + (error.empty() ? "no particles" : error));
            continue;
        }
        if (def.lifeSeconds <= 0) faults.push_back(e.name + ": particles never live");
        // Only zero is refused here; a negative emitting time passes.
        if (def.emitSeconds == 0) faults.push_back(e.name + ": never emits");
        // The empty name is handled first because it would turn the path below into the folder
        // itself. After that the texture must be both in the list and on disk, as either one alone
        // is a fault.
        if (def.texture.empty()) {
            faults.push_back(e.name + ": no texture");
        } else if (!listed.count(def.texture) || !fs::is_regular_file(kAssetDir + "/" + def.texture)) {
            faults.push_back(e.name + ": texture " + def.texture + " is not in the asset folder");
        }
    }
    EXPECT_TRUE(faults.empty()) << "faulty particle files:" << Join(faults);
}

TEST(AssetSet, LabelFontRendersAndShipsWithItsLicence) {
    // SDL_ttf must be started before a font can be opened. The three calls at the end of this part
    // undo the work in reverse: the rendered surface, the font, then the library.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string path = kAssetDir + "/JELLEE-ROMAN.TTF";
    TTF_Font* font = TTF_OpenFont(path.c_str(), 30);
    ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Level 12\nYour reward", SDL_Color{255, 255, 255, 255});
    ASSERT_NE(text, nullptr) << TTF_GetError();
    EXPECT_GT(text->w, 60);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();

    // If the licence file cannot be opened, the body stays empty and the search below fails, so a
    // missing file and a wrong text are caught by the same check. The search depends on capital
    // letters.
    std::ifstream licence(kAssetDir + "/JELLEE-ROMAN-OFL.txt");
    std::stringstream body;
    body << licence.rdbuf();
    EXPECT_NE(body.str().find("SIL OPEN FONT LICENSE"), std::string::npos);
}

// Matches `name` against a name pattern from the code: "%i" and "%d" stand for a number, "%s" for
// any text, everything else for itself.
bool MatchesPattern(const char* pattern, const char* name) {
    // Each call settles one element of the pattern and hands the rest to itself. Pattern and name
    // must run out together, so text left over in the name is no match.
    if (*pattern == '\0') return *name == '\0';
    if (pattern[0] == '%' && (pattern[1] == 'i' || pattern[1] == 'd')) {
        // A number needs at least one digit, which is why "PA_Chain1%i.png" does not match
        // "PA_Chain1.png". The cast is needed because isdigit is undefined for negative char
        // values.
        if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
        while (std::isdigit(static_cast<unsigned char>(*name))) {
            ++name;
            // The rest of the pattern is tried after every digit, shortest number first, so a
            // digit written after the code still finds its place: "A%i2" matches "A12" with "%i"
            // taking only the 1.
            if (MatchesPattern(pattern + 2, name)) return true;
        }
        return false;
    }
    if (pattern[0] == '%' && pattern[1] == 's') {
        for (const char* rest = name;; ++rest) {
            // Tried before the end test so that "%s" can stand for nothing and can also take the
            // whole remainder. For "%s%i.png" and "PA_Chain20.png", "%s" grows until it holds
            // "PA_Chain", and "%i" then takes 20.
            if (MatchesPattern(pattern + 2, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    // At the end of the name the characters differ, since the pattern still has one left, so the
    // recursion never steps past the terminating zero.
    return *pattern == *name && MatchesPattern(pattern + 1, name + 1);
}

// The string literals of a source text that end in an asset file extension.
std::vector<std::string> AssetLiterals(const std::string& text) {
    // Scans raw characters without parsing the language, so a quoted asset name inside a comment
    // is collected too.
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        std::string literal;
        size_t j = i + 1;
        // A line break also ends the literal, so an unpaired quote does not run on into the
        // following lines unless a backslash stands before the break.
        for (; j < text.size() && text[j] != '"' && text[j] != '\n'; ++j) {
            // Drops the backslash and keeps the next character as it is, so an escaped quote
            // becomes part of the literal and does not end it.
            if (text[j] == '\\' && j + 1 < text.size()) ++j;
            literal += text[j];
        }
        // Leaves i on the closing quote, and the loop's own step then passes it. Otherwise that
        // quote would be taken for the start of another literal.
        i = j;
        for (const char* ext : {".png", ".plist", ".mp3", ".TTF"}) {
            const std::string e = ext;
            // The length is compared first because the subtraction would wrap round for a literal
            // shorter than the extension. Case counts: ".TTF" is found, ".ttf" is not.
            if (literal.size() >= e.size() && literal.compare(literal.size() - e.size(), e.size(), e) == 0) {
                out.push_back(literal);
            }
        }
    }
    return out;
}

TEST(AssetSet, NamePatternsAndLiteralsAreReadAsTheCodeWritesThem) {
    EXPECT_TRUE(MatchesPattern("PA_Chain1%i.png", "PA_Chain13.png"));
    EXPECT_TRUE(MatchesPattern("PA_Goal%i.png", "PA_Goal12.png"));
    EXPECT_TRUE(MatchesPattern("%s%i.png", "PA_Chain20.png"));
    EXPECT_FALSE(MatchesPattern("PA_Chain1%i.png", "PA_Chain1.png"));
    EXPECT_FALSE(MatchesPattern("PA_Box%iPiece1.png", "PA_Box2Piece2.png"));
    // Of the four literals, two are left out. "a.txt" has another extension, and the escaped one
    // reads as: no file "x.png", which ends in a quote and not in ".png".
    const auto found = AssetLiterals(
        "Load(\"PA_Box.png\"); Log(\"no file \\\"x.png\\\"\"); f(\"a.txt\", \"coin go effect.mp3\");");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "PA_Box.png");
    EXPECT_EQ(found[1], "coin go effect.mp3");
}

// Every asset name written in the game's code must be in the list. Names built with a number
// ("PA_Chain1%i.png") must match at least one listed name; a literal may also be the tail of a name
// the code puts together ("Piece1.png").
TEST(AssetSet, EveryAssetNameInTheCodeIsListed) {
    const std::set<std::string> listed = AllNames();
    std::vector<std::string> unknown;
    for (const char* folder : {"src", "engine"}) {
        const fs::path root = fs::path(LINKLOOP_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& name : AssetLiterals(text.str())) {
                // Names that are only format codes and an extension ("%s%i.png") fix nothing checkable.
                const size_t dot = name.rfind('.');
                // The dot is sure to be found, because AssetLiterals returns only literals that
                // end in one of the extensions.
                bool letters = false;
                for (size_t i = 0; i < dot; ++i) {
                    if (name[i] == '%') {
                        // Steps over the letter of a format code so that it does not count as
                        // text. "%s%i.png" therefore has no letters, while "PA_Chain1%i.png" has.
                        ++i;
                    } else if (std::isalpha(static_cast<unsigned char>(name[i]))) {
                        letters = true;
                    }
                }
                if (!letters && name.find('%') != std::string::npos) continue;
                // Three ways to be known: the same name, the end of a longer one, or a pattern
                // that fits. "Piece1.png" passes as the end of "PA_Box0Piece1.png". The size test
                // must come before the comparison, which subtracts the lengths to find its
                // starting point.
                const bool known = std::any_of(listed.begin(), listed.end(), [&](const std::string& n) {
                    const bool tail =
                        n.size() > name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0;
                    return n == name || tail || MatchesPattern(name.c_str(), n.c_str());
                });
                if (!known) unknown.push_back(name + " (" + entry.path().filename().string() + ")");
            }
        }
    }
    EXPECT_TRUE(unknown.empty()) << "asset names used in the code but not built:" << Join(unknown);
}

}  // namespace
