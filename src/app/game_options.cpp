/*
 * Turns the program's arguments into a GameOptions, or into one error line, and writes the --help
 * text and the manual page from the same rows. ParseGameOptions handles "--" and switches with a
 * value itself, then hands the rest to a CLI11 app built from Table(), whose callbacks run a row's
 * apply function on the result's options. Rules that join several options are checked after that,
 * when the whole line has been read. The options the game runs with sit in one function-local
 * object, which SetCurrentOptions fills and CurrentOptions reads. Screen names come from the named
 * screens list, so that list has to be filled before parsing, help or the manual page.
 */
#include "src/app/game_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include <CLI/CLI.hpp>

#include "engine/manual_page.h"
#include "engine/renderer.h"
#include "src/app/named_screens.h"

namespace linkloop {
namespace {

// Whole text must be the number; no trailing junk, no empty text.
bool ToDouble(const std::string& text, double& out) {
    // strtod on "" leaves end on the closing zero and errno at 0, so the test below would accept
    // empty text as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // "1e999" overflows and sets errno; "2s" leaves end on the 's'; "inf" and "nan" parse in full
    // and are stopped by isfinite. By then out has been overwritten even when the result is false,
    // so callers pass a local and copy it only on success.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Reads a plain decimal number from 0 to max and leaves out untouched on failure. The first
// character must be a digit because strtoull skips leading spaces and accepts a sign: "-1" would
// come back as the largest 64-bit value instead of an error.
bool ToUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // errno catches numbers too large for 64 bits, the end test catches text such as "12x", and
    // only then is the caller's own limit applied.
    if (errno != 0 || !end || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

// "WxH" with both sides at least 1 and at most 16384.
bool ToWindow(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "540x960" gives "540" and "960". "540x960x2" fails because its
    // second half, "960x2", is not a whole number, and "x960" fails on its empty first half.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!ToUnsigned(text.substr(0, x), 16384, a) || !ToUnsigned(text.substr(x + 1), 16384, b) || a == 0 ||
        b == 0)
        return false;
    // Both sides are stored only once both have passed, so a refused value leaves the caller's
    // size as it was. The limit of 16384 keeps the casts within int.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// One option as the parser, the help text and the manual page all see it. The name includes its
// dashes, since it is also compared with the raw argument. Whether value is null decides more than
// the help: it makes the row a flag, and SwitchGivenAValue then refuses "name=...".
struct OptionRow {
    const char* name;
    const char* value;  // nullptr: a switch without a value
    const char* help;
    // Applies the value; returns an error text, or "" when it was fine.
    std::function<std::string(GameOptions&, const std::string&)> apply;
    const char* shortName = nullptr;  // a one-letter spelling ("-h"), or none
    bool hidden = false;              // left out of --help and the manual page (the build's own use)
};

// Built on the first call and kept until the program ends. The callbacks made in BuildCommandLine
// hold references to these rows, so the vector must stay alive and must not be changed after it is
// built. The manual page lists the options in this order.
const std::vector<OptionRow>& Table() {
    static const std::vector<OptionRow> rows = {
        {"--headless", nullptr, "run without a window (offscreen drawing, no sound)",
         [](GameOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--window", "WxH",
         "first window size in pixels (default 540x960; shrunk to fit the display); resizable",
         [](GameOptions& o, const std::string& v) {
             return ToWindow(v, o.windowWidth, o.windowHeight)
                        ? std::string()
                        : "expects WIDTHxHEIGHT, e.g. 540x960, sides 1..16384";
         }},
        {"--data-dir", "DIR", "folder of the save file and the log (default $XDG_DATA_HOME/linkloop)",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             o.dataDir = v;
             return std::string();
         }},
        {"--assets", "DIR",
         "folder of the pictures, sounds, particle files and font (default: found beside the game)",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             o.assetDir = v;
             return std::string();
         }},
        {"--speed", "X", "with a window, game seconds per real second (default 1); headless ignores it",
         [](GameOptions& o, const std::string& v) {
             // Slower than a hundredth stands still to the eye (and 1e-300 would stop game time).
             double s = 0;
             if (!ToDouble(v, s) || s < 0.01 || s > 1000)
                 return std::string("expects a number from 0.01 to 1000");
             o.speed = s;
             return std::string();
         }},
        {"--fixed-steps", nullptr,
         "with a window, every frame moves the game on by one frame interval, as headless runs do, as fast "
         "as "
         "it draws (frames that match a headless run's at the same game time)",
         [](GameOptions& o, const std::string&) {
             o.fixedSteps = true;
             return std::string();
         }},
        {"--seed", "N", "seed of the board's randomness (0..4294967295)",
         [](GameOptions& o, const std::string& v) {
             std::uint64_t n = 0;
             // The limit is the largest 32-bit value, so the cast below loses nothing; 4294967296
             // is refused instead of wrapping to 0. The field is an optional, which keeps "--seed
             // 0" apart from no seed at all.
             if (!ToUnsigned(v, std::numeric_limits<std::uint32_t>::max(), n))
                 return std::string("expects a whole number from 0 to 4294967295");
             o.seed = static_cast<std::uint32_t>(n);
             return std::string();
         }},
        {"--screenshot", "FILE",
         "save a frame as PNG at the game time given by the --at that follows (repeatable)",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             // A screenshot still at -1 is waiting for its time, so a second --screenshot now
             // would leave it without one. The message names the earlier file, not the new one.
             // The last request has no later --screenshot to catch it; ParseGameOptions checks
             // that one at the end.
             if (!o.screenshots.empty() && o.screenshots.back().atSeconds < 0)
                 return "'" + o.screenshots.back().path + "' has no --at SECONDS";
             o.screenshots.push_back({v, -1});
             return std::string();
         }},
        {"--at", "SECONDS", "game time of the --screenshot before it",
         [](GameOptions& o, const std::string& v) {
             // The sign of atSeconds is the whole state: below 0 is waiting, 0 or more is done. In
             // "--screenshot a.png --at 2 --at 3" the second --at finds 2 already stored and is
             // refused.
             if (o.screenshots.empty() || o.screenshots.back().atSeconds >= 0)
                 return std::string("must follow a --screenshot FILE");
             double s = 0;
             if (!ToDouble(v, s) || s < 0) return std::string("expects seconds, 0 or more");
             o.screenshots.back().atSeconds = s;
             return std::string();
         }},
        {"--quit-after", "SECONDS", "stop after this much game time",
         [](GameOptions& o, const std::string& v) {
             double s = 0;
             // A negative number must not get through, because quitAfter below 0 means there is no
             // time limit.
             if (!ToDouble(v, s) || s < 0) return std::string("expects seconds, 0 or more");
             o.quitAfter = s;
             return std::string();
         }},
        {"--ads", "MODE", "desktop ad networks: fill (default), nofill, or admob-nofill (only Unity fills)",
         [](GameOptions& o, const std::string& v) {
             // The desktop host reads the mode; the names are checked here so a typo stops the start.
             if (v != "fill" && v != "nofill" && v != "admob-nofill")
                 return std::string("expects fill, nofill or admob-nofill");
             o.ads = v;
             return std::string();
         }},
        {"--offline", nullptr,
         "the desktop host has no network: it reports no internet connection and no advertisement fills",
         [](GameOptions& o, const std::string&) {
             o.offline = true;
             return std::string();
         }},
        {"--autoplay", nullptr, "the greedy bot presses play and taps the board through the touch dispatch",
         [](GameOptions& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--autoplay-helpers", nullptr,
         "with --autoplay: the bot uses the hammer once a level and takes 3 more moves by video when it runs "
         "out",
         [](GameOptions& o, const std::string&) {
             o.autoplayHelpers = true;
             return std::string();
         }},
        {"--level", "N",
         "play level N: writes LevelNumber (with --levels, the pack's own) before the game starts "
         "(1..1000000)",
         [](GameOptions& o, const std::string& v) {
             std::uint64_t n = 0;
             // 0 is refused because level 0 in GameOptions stands for "not given". The upper limit
             // also keeps the cast to int in range.
             if (!ToUnsigned(v, 1000000, n) || n == 0)
                 return std::string("expects a level number from 1 to 1000000");
             o.level = static_cast<int>(n);
             return std::string();
         }},
        {"--levels", "PACK",
         "play a level pack (a JSON file of levels) from its first level; its progress is saved apart, by "
         "the "
         "pack's id, and --level then counts the pack's levels",
         [](GameOptions& o, const std::string& v) {
             // An empty string in this field means that no pack was asked for, so accepting one
             // here would quietly drop the option. The edit, replay and frameReport fields follow
             // the same rule.
             if (v.empty()) return std::string("expects a level pack file");
             o.levels = v;
             return std::string();
         }},
        {"--edit", "PACK",
         "open the level editor on a level pack (a new one when the file does not exist) in place of the "
         "game",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a level pack file");
             o.edit = v;
             return std::string();
         }},
        {"--open", "NAME",
         "open screen NAME at launch in place of the splash, for a look or a screenshot ('list' lists them)",
         [](GameOptions& o, const std::string& v) {
             // The name is looked up while the arguments are being read, which is why RunGame
             // installs the named screens before it parses. "list" is let through as a word of its
             // own; RunGame prints the list for it and stops.
             if (v != "list" && !FindNamedScreen(v))
                 return std::string("is not a screen; 'linkloop --open list' lists them");
             o.open = v;
             return std::string();
         }},
        {"--replay", "FILE",
         "play a replay back on screen (with --headless: check it, exit 0 when it ends as recorded, 1 when "
         "not, 2 for a file that cannot be played)",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a replay file");
             o.replay = v;
             return std::string();
         }},
        {"--renderer", "MODE",
         "how the window is drawn: auto (default: a GPU when there is one, else software), software or gpu; "
         "also LINKLOOP_RENDERER",
         [](GameOptions& o, const std::string& v) {
             engine::WindowDrawing drawing{};
             // The parsed mode is used only as a check. The text is what gets stored, so an empty
             // field can still mean "not given" and let MakeRenderer turn to LINKLOOP_RENDERER.
             if (!engine::ParseWindowDrawing(v, drawing)) return std::string("expects auto, software or gpu");
             o.renderer = v;
             return std::string();
         }},
        {"--frame-report", "FILE",
         "time every frame (update, draw, present) per screen and popup; JSON to FILE, a summary at exit",
         [](GameOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             o.frameReport = v;
             return std::string();
         }},
        {"--help", nullptr, "show this help",
         [](GameOptions& o, const std::string&) {
             // Only notes the wish; RunGame prints the help after parsing has succeeded. With
             // "--help --bogus" the error about the unknown option therefore wins.
             o.help = true;
             return std::string();
         },
         "-h"},
        {"--version", nullptr, "show the game's version",
         [](GameOptions& o, const std::string&) {
             o.version = true;
             return std::string();
         }},
        {"--manual-page", nullptr, "write the manual page (roff) to standard output",
         [](GameOptions& o, const std::string&) {
             o.manualPage = true;
             return std::string();
         },
         nullptr, true},
    };
    return rows;
}

// The one GameOptions shared by the whole program. It is made on first use and holds the defaults
// until SetCurrentOptions is called.
GameOptions& Current() {
    static GameOptions options;
    return options;
}

// The table's rows as CLI11 options. Each value is applied as soon as it is read
// (trigger_on_parse), so a --screenshot and the --at after it are seen in the order given.
// A row's own check turns into a CLI11 validation error naming the option and the value.
CLI::App& BuildCommandLine(CLI::App& app, GameOptions& options) {
    // CLI11 gives each app its own -h and --help; unless they are removed, adding our row with the
    // same names would throw.
    app.set_help_flag();     // --help (and -h) is a row of ours
    app.allow_extras(true);  // left-over arguments are reported in our own words
    for (const OptionRow& row : Table()) {
        const std::string name = row.name;
        // CLI11 takes the spellings as one comma-separated string, here "-h,--help".
        const std::string names = row.shortName ? std::string(row.shortName) + "," + name : name;
        // The row and the options are held by reference: rows live in the static table, but
        // options belongs to the caller and must outlive every parse of this app. The name is
        // copied because it is local to this turn of the loop.
        auto apply = [&options, &row, name](const std::string& value) {
            const std::string error = row.apply(options, value);
            // The exception travels out through app.parse to the catch in ParseGameOptions.
            // "--speed 0" arrives there as "--speed 0: expects a number from 0.01 to 1000".
            if (!error.empty()) throw CLI::ValidationError(name + " " + value + ": " + error);
        };
        CLI::Option* option = nullptr;
        if (row.value) {
            option = app.add_option_function<std::string>(names, apply, row.help)
                         ->type_name(row.value)
                         ->trigger_on_parse();
        } else {
            // The rows without a value only set booleans, so their order among the other options
            // does not matter. They still go through apply, with an empty text that their
            // functions ignore.
            option = app.add_flag_callback(
                            names, [apply] { apply(""); }, row.help)
                         ->disable_flag_override();
        }
        // An empty group name keeps an option out of CLI11's help while it is still parsed. The
        // manual page does not use CLI11 and skips hidden rows by itself.
        if (row.hidden) option->group("");
    }
    return app;
}

// CLI11 would read "--headless=no" as a switch turned off; a switch of ours takes no value at all.
std::string SwitchGivenAValue(const std::vector<std::string>& args) {
    // For "--headless=no" the part before '=' is "--headless", a row without a value, so it is
    // refused. "--window=540x960" passes because its row takes a value, and unknown names pass too
    // and are reported after the parse. An empty result means nothing was found.
    for (const std::string& arg : args) {
        const auto eq = arg.find('=');
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos) continue;
        const std::string name = arg.substr(0, eq);
        for (const OptionRow& row : Table())
            if (!row.value && name == row.name) return name + " takes no value";
    }
    return {};
}

}  // namespace

// Faults in the arguments come back as ok == false with a message, not as an exception. Options
// are written into the result while parsing runs, so a failed result may hold some of them
// already; test ok before using any.
ParseResult ParseGameOptions(const std::vector<std::string>& args) {
    ParseResult result;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };
    // "--" ends the options, as for every program; the game takes no other arguments, so
    // anything after it is refused rather than read as an option.
    std::vector<std::string> options = args;
    if (const auto end = std::find(options.begin(), options.end(), "--"); end != options.end()) {
        // The element after "--" is read only once it is known to exist. A lone "--" at the end is
        // fine and is just removed.
        if (end + 1 != options.end()) return fail("takes no arguments; '" + *(end + 1) + "' follows --");
        options.erase(end, options.end());
    }
    // Has to run before the parse, while the '=' is still visible in the raw arguments.
    if (std::string error = SwitchGivenAValue(options); !error.empty()) return fail(error);
    CLI::App app{"Linkloop", "linkloop"};
    BuildCommandLine(app, result.options);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(options.rbegin(), options.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Catches both the errors thrown by our rows and CLI11's own, such as a missing value.
        return fail(e.what());
    }
    // Filled only because allow_extras is on; without it CLI11 would throw its own error first.
    // Only the first leftover is named.
    if (const auto extra = app.remaining(); !extra.empty())
        return fail("unknown option '" + extra.front() + "'");
    // A replay and the named screens play catalogue levels; a pack would put its own in their place.
    if (!result.options.levels.empty() && !result.options.replay.empty())
        return fail("--levels and --replay cannot be given together");
    // Pairs are tested here and not in the rows, since options can come in any order and a row
    // sees only what was read before it.
    if (!result.options.levels.empty() && !result.options.open.empty())
        return fail("--levels and --open cannot be given together");
    if (!result.options.edit.empty() &&
        (!result.options.levels.empty() || !result.options.replay.empty() || !result.options.open.empty()))
        return fail("--edit opens the editor in place of the game; it takes no --levels, --replay or --open");
    // Covers the last --screenshot on the line; earlier ones without a time were refused when the
    // next --screenshot was read.
    if (!result.options.screenshots.empty() && result.options.screenshots.back().atSeconds < 0)
        return fail("--screenshot '" + result.options.screenshots.back().path + "' has no --at SECONDS");
    return result;
}

// The app is built only to be described. Nothing is parsed, so no row is applied, but the
// callbacks refer to the options object, which is why one is passed and kept beside the app.
std::string GameOptionsHelp() {
    GameOptions unused;
    CLI::App app{"Linkloop", "linkloop"};
    BuildCommandLine(app, unused);
    return app.help() + "\nScreens for --open (name, game seconds until it has settled, what it shows):\n" +
           NamedScreenList();
}

std::string GameVersion() {
    return LINKLOOP_VERSION;
}

std::string GameOptionsManualPage() {
    engine::ManualPage page;
    page.name = "linkloop";
    page.section = "6";
    page.version = GameVersion();
    page.summary = "portrait chain-link puzzle game";
    page.synopsis = "linkloop [OPTION]...";
    engine::ManualSection description{"DESCRIPTION", {}, {}};
    description.paragraphs = {
        "Tap a chain link and the longest path of touching links of its colour clears. Obstacles next "
        "to the path take hits, and a long path leaves a fan, a rocket or a bomb behind. Each level has "
        "a move limit and one to five goals; there are 225 levels, coins, two hint tools and tutorials. "
        "The advertisements of the phone game are simulated on the desktop.",
        "The mouse stands in for touch; Escape is the back key. Minimising the window or leaving it "
        "pauses the game."};
    engine::ManualSection options{"OPTIONS", {}, {}};
    for (const OptionRow& row : Table()) {
        if (row.hidden) continue;
        const std::string name = row.name;
        // Joined with a comma and a space for readers, "-h, --help", unlike the spelling handed to
        // CLI11. The value is null for a switch and must be replaced by "" before it becomes a
        // std::string.
        options.options.push_back({row.shortName ? std::string(row.shortName) + ", " + name : name,
                                   row.value ? row.value : "", row.help});
    }
    engine::ManualSection screens{"SCREENS", {"The names --open takes, and what each shows:"}, {}};
    for (const NamedScreen& screen : NamedScreens())
        screens.options.push_back({screen.name, "", screen.what});
    engine::ManualSection environment{"ENVIRONMENT", {}, {}};
    environment.options = {
        {"LINKLOOP_ASSETS", "", "folder of the assets when --assets is not given"},
        {"LINKLOOP_RENDERER", "", "auto, software or gpu when --renderer is not given"},
        {"XDG_DATA_HOME", "",
         "the save file and the log go to $XDG_DATA_HOME/linkloop (default ~/.local/share)"},
    };
    // These names are written by hand and have to agree with DataFolder and OpenSaveFile in
    // game_run.cpp, which choose the real paths. Those shown apply when neither --data-dir nor
    // XDG_DATA_HOME moves the folder.
    engine::ManualSection files{"FILES", {}, {}};
    files.options = {
        {"~/.local/share/linkloop/settings.db", "",
         "progress, coins and switches; a damaged file is moved aside as settings.db.damaged-TIME"},
        {"~/.local/share/linkloop/linkloop.log", "", "the game's log"},
        {"~/.local/share/linkloop/replays/", "", "the last 20 levels played, as replay files for --replay"},
    };
    engine::ManualSection exit{"EXIT STATUS",
                               {"0 when the game ends normally, 2 for options it cannot read; "
                                "--replay with --headless exits 1 when the replay does not end "
                                "as recorded and 2 when it cannot be played."},
                               {}};
    // A section built above reaches the page only if it is listed here.
    page.sections = {description, options, screens, environment, files, exit};
    return engine::WriteManualPage(page);
}

// Hands out the shared object itself, so a reference kept from before SetCurrentOptions sees the
// new values afterwards.
const GameOptions& CurrentOptions() {
    return Current();
}

// RunGame calls this after --help, --version, --manual-page and "--open list" have returned; code
// that runs earlier reads the defaults.
void SetCurrentOptions(const GameOptions& options) {
    Current() = options;
}

}  // namespace linkloop
