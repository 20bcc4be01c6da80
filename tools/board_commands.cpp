// linkloop-tool commands on boards:
//   levels show N [--seed S]               the constructed board of level N in the board text format
//   path idle|default --board FILE A B     the path grown from the start [A, B]
//   tap --board FILE CELL                  {"wrong": ..., "moveList": [...]} for a tap on a chain
// Board files are in the text format of docs/board-format.md. Bad input exits with 2.

#include "src/board/board_text.h"
#include "src/board/construction.h"
#include "src/board/level_data.h"
#include "src/board/path_choice.h"
#include "src/board/path_search.h"
#include "tools/strict_numbers.h"
#include "tools/tool_command.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Runs the board rules from the command line: builds a level's board, prints the path grown from
// two cells, or prints the choice for a tapped chain. Parsing fills an options struct, and the
// command's callback then hands it to Show, FindPath or Tap. FindPath and Tap load the board file
// and check the cells against it before they index Cells or call a search. Errors go through Fail,
// which records the exit code in the context that main returns.
constexpr long long kMaxLevel = 1'000'000;
// The largest 32-bit unsigned value, so an accepted seed fits the unsigned field of ShowOptions.
constexpr long long kMaxSeed = 4294967295LL;
constexpr long long kMaxCell = 1'000'000;  // the board's own size is checked once it is read

// The "levels" group is shared with the catalogue's commands; whoever attaches first creates it.
CLI::App& LevelsGroup(CLI::App& root) {
    // With a filter, CLI11 searches the subcommands defined so far, not those parsed. The lookup
    // is needed because adding a second subcommand of the same name throws.
    auto found = root.get_subcommands([](CLI::App* app) { return app->get_name() == "levels"; });
    if (!found.empty()) return *found.front();
    CLI::App* levels = root.add_subcommand("levels", "The level catalogue: check, dump, show");
    levels->require_subcommand(1);
    return *levels;
}

// Saved choices for levels above 225 live only as long as the command.
class MemorySettings : public board::LevelSettings {
  public:
    // A key that was never set reads as 0 and is not inserted by the lookup.
    int GetInt(const std::string& key) const override {
        const auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void SetInt(const std::string& key, int value) override { values_[key] = value; }

  private:
    std::map<std::string, int> values_;
};

// Only reports and records exit code 2; it does not stop the command, so the caller has to return
// by itself.
void Fail(tool::ToolContext& context, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    context.exitCode = 2;
}

// Returns no value when the file cannot be opened or parsed. Fail has then already been called,
// with the command's name in front of the message, so callers just return.
std::optional<board::Board> LoadBoard(const std::string& file, const char* command,
                                      tool::ToolContext& context) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(context, std::string(command) + ": " + file + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    board::BoardTextResult parsed = board::ParseBoardText(text.str(), file);
    if (!parsed.ok) {
        Fail(context, std::string(command) + ": " + parsed.error);
        return std::nullopt;
    }
    // Moves the board out of the local parse result instead of copying it into the optional.
    return std::move(parsed.board);
}

bool CheckCell(const board::Board& b, int cell, const char* what, const char* command,
               tool::ToolContext& context) {
    // Valid cells run from 0 to CellCount() - 1, so on a board of 12 cells 11 passes and 12 is
    // refused.
    if (cell >= 0 && cell < b.CellCount()) return true;
    Fail(context, std::string(command) + ": " + what + " " + std::to_string(cell) +
                      " is out of range (the board has " + std::to_string(b.CellCount()) + " cells)");
    return false;
}

struct ShowOptions {
    int level = 0;
    // Stays 1 when --seed is not given, so repeated runs without it start from the same random
    // state.
    unsigned seed = 1;
};

void Show(const ShowOptions& options, tool::ToolContext& context) {
    if (options.level < 1) {
        Fail(context,
             "levels show: level " + std::to_string(options.level) + " is not a level number (1 or more)");
        return;
    }
    MemorySettings settings;
    // One engine serves both GetLevelData and ConstructBoard, so swapping the calls or drawing a
    // number between them could change the board that a seed gives.
    std::mt19937 random(options.seed);
    const board::LevelData data = board::GetLevelData(options.level, {}, settings, random);
    // Warnings go to stderr, which keeps stdout to the header line and the board text.
    if (!data.warning.empty()) std::fprintf(stderr, "levels show: %s\n", data.warning.c_str());
    const board::Board built = board::ConstructBoard(data.record, options.level, random);
    std::printf("# level %d (catalogue level %d), seed %u, %d moves\n", options.level, data.catalogueLevel,
                options.seed, built.movesLeft);
    std::fputs(board::FormatBoardText(built).c_str(), stdout);
}

struct PathOptions {
    std::string board;
    int a = -1;
    int b = -1;
};

void FindPath(const PathOptions& options, bool idle, tool::ToolContext& context) {
    const char* command = idle ? "path idle" : "path default";
    const std::optional<board::Board> b = LoadBoard(options.board, command, context);
    // The order matters: the board is dereferenced only once it is known to exist, and both cells
    // are checked before they index Cells below. Whichever test fails has already reported its
    // error.
    if (!b || !CheckCell(*b, options.a, "cell", command, context) ||
        !CheckCell(*b, options.b, "cell", command, context))
        return;
    const board::Cell& first = b->Cells[options.a];
    // Both modes need a chain as the first cell and two different cells. The idle search then asks
    // for touching cells with equal tags, the default one for cells that Connected accepts.
    const bool valid = first.IsChain() && options.a != options.b &&
                       (idle ? b->Touching(options.a, options.b) && b->Cells[options.b].tag == first.tag
                             : b->Connected(options.a, options.b));
    if (!valid) {
        Fail(context, std::string(command) + ": start " + std::to_string(options.a) + " " +
                          std::to_string(options.b) +
                          (idle ? " is not a pair of touching chains of one colour"
                                : " is not a pair of connected chains (one colour, one rotation, in line)"));
        return;
    }
    const board::Path path =
        idle ? board::FindIdle(*b, {options.a, options.b}) : board::FindDefault(*b, {options.a, options.b});
    // Joins the cells with single spaces, so a path of 3, 4 and 9 prints as "3 4 9" and an empty
    // path as an empty line.
    std::string line;
    for (int cell : path) {
        if (!line.empty()) line += ' ';
        line += std::to_string(cell);
    }
    std::printf("%s\n", line.c_str());
}

struct TapOptions {
    std::string board;
    int cell = -1;
};

void Tap(const TapOptions& options, tool::ToolContext& context) {
    const std::optional<board::Board> b = LoadBoard(options.board, "tap", context);
    if (!b || !CheckCell(*b, options.cell, "cell", "tap", context)) return;
    // The index is known to be in range here; a cell that is not a chain is refused before the tap
    // choice is made.
    if (!b->Cells[options.cell].IsChain()) {
        Fail(context, "tap: cell " + std::to_string(options.cell) + " is not a chain");
        return;
    }
    const board::TapChoice choice = board::ChooseTapPath(*b, options.cell);
    // The ordered type keeps the order of insertion; the plain json type sorts its keys and would
    // print moveList before wrong.
    nlohmann::ordered_json out;
    out["wrong"] = choice.wrong;
    out["moveList"] = choice.moveList;
    std::printf("%s\n", out.dump().c_str());
}

const tool::ToolCommandRegistrar registrar([](CLI::App& root, tool::ToolContext& context) {
    // Shared ownership keeps the struct alive after this setup function returns: the options write
    // into it during parsing, and the callback's copy of the pointer holds on to it.
    auto show = std::make_shared<ShowOptions>();
    CLI::App* showCommand =
        LevelsGroup(root).add_subcommand("show", "The constructed board of a level, as text");
    showCommand->add_option("N", show->level, "level number")
        ->required()
        ->transform(tool::WholeNumber(1, kMaxLevel));
    showCommand->add_option("--seed", show->seed, "seed of the rules' random engine (default 1)")
        ->transform(tool::WholeNumber(0, kMaxSeed));
    showCommand->callback([show, &context] { Show(*show, context); });

    CLI::App* path = root.add_subcommand("path", "The path grown from a start of two cells");
    path->require_subcommand(1);
    // Registers both modes with the same arguments. Each pass makes its own PathOptions, so the
    // two subcommands share no values.
    for (const bool idle : {true, false}) {
        auto options = std::make_shared<PathOptions>();
        CLI::App* mode = path->add_subcommand(
            idle ? "idle" : "default", idle ? "a tap's search: touching chains of the colour"
                                            : "the automatic blast's search: connected chains in line");
        mode->add_option("--board", options->board, "board text file")->required();
        mode->add_option("A", options->a, "first cell of the start")
            ->required()
            ->transform(tool::WholeNumber(0, kMaxCell));
        mode->add_option("B", options->b, "second cell of the start")
            ->required()
            ->transform(tool::WholeNumber(0, kMaxCell));
        // The pointer and the flag are captured by value because both loop variables are gone by
        // the time the callback runs.
        mode->callback([options, idle, &context] { FindPath(*options, idle, context); });
    }

    auto tap = std::make_shared<TapOptions>();
    CLI::App* tapCommand = root.add_subcommand("tap", "The cells a tap on a chain takes out");
    tapCommand->add_option("--board", tap->board, "board text file")->required();
    tapCommand->add_option("CELL", tap->cell, "the tapped cell")
        ->required()
        ->transform(tool::WholeNumber(0, kMaxCell));
    tapCommand->callback([tap, &context] { Tap(*tap, context); });
});

}  // namespace
