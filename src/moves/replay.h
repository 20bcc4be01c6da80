#pragma once
// A replay: everything needed to play one level again exactly as it was played. The rules are
// deterministic for a board seed and a rules seed, so a replay is small: the level, the two seeds,
// every input with its game time, and how the level ended. A hash of the board after each input
// and at the end lets a replay be checked, and says where two games first part.
//
// The file is JSON (see docs/replays.md). Reading checks everything a replay claims before
// anything is played: a file from another level catalogue or of a newer format is refused with
// both versions named.

#include "src/board/board.h"
#include "src/board/level_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moves {

inline constexpr int kReplayFormat = 1;
inline constexpr const char* kReplayFormatName = "linkloop-replay";
// No level is played for longer than this (game time stops in the background): an input later
// than that is not from a game, and playing up to it would keep a check running for hours.
inline constexpr double kLongestLevelSeconds = 24 * 3600;
// A replay file is a regular file of at most this size with at most this many inputs (a long
// level with every popup is a few hundred inputs and some 30 KB); anything else is refused before
// it is read.
inline constexpr long long kLargestReplayBytes = 16ll << 20;
inline constexpr std::size_t kMostReplayInputs = 100000;

// What a player did. Only taps, hint tools used on a cell and the three extra moves change the
// board; the other inputs are there so that the screen can show the game as it was played.
enum class InputKind {
    Tap,            // a board tap handed to the rules (cell)
    HintButton,     // a hint tool's button (tool)
    HintCancel,     // the placing overlay closed without using the tool
    Hint,           // a hint tool used on a cell (tool, cell)
    Choice,         // a popup button (choice)
    Reward,         // the host's answer to a rewarded video (purpose, watched)
    Last = Reward,  // the name table in replay.cpp has one row per kind up to here
};

// Popup buttons.
enum class Choice {
    MoreMovesCoins,  // 3 more moves for 200 coins (only recorded when paid)
    MoreMovesVideo,  // 3 more moves for a rewarded video: the video is asked for
    GiveUp,          // the add-moves popup closed: the level is lost
    Retry,           // the level-failed popup's restart
    Home,            // the level-failed popup's home
    Continue,        // the level-complete popup's continue
    BonusVideo,      // the level-complete popup's bonus video
    FreeCoinsWatch,  // the free-coins popup's video
    FreeCoinsClose,  // the free-coins popup closed
    Last = FreeCoinsClose,
};

// What a rewarded video pays for.
inline constexpr int kRewardFreeCoins = 1;
inline constexpr int kRewardThreeMoves = 2;
inline constexpr int kRewardLevelBonus = 3;

inline constexpr int kHammer = 0;
inline constexpr int kBomb = 1;

struct ReplayInput {
    double time = 0;  // game seconds since the play screen was built (the simulator: its clock)
    InputKind kind = InputKind::Tap;
    int cell = -1;  // Tap, Hint
    int tool = 0;   // HintButton, Hint: 0 hammer, 1 bomb
    Choice choice = Choice::Continue;
    int purpose = 0;       // Reward
    bool watched = false;  // Reward
    // The board once this input has played out (the next input is made on it); empty when not
    // known. An input whose move was still running when the level was left is `unfinished`: it is
    // shown but not played, and the replay ends on the board before it.
    std::string board;
    bool unfinished = false;

    bool ChangesBoard() const;
    // A button that leaves the level (continue, retry, home, the bonus video that moves on): a
    // replay ends before it, on the level-end popup.
    bool LeavesTheLevel() const;
};

enum class ReplayResult { Won, Lost, Abandoned, Stalled, Last = Stalled };

struct ReplayEnd {
    ReplayResult result = ReplayResult::Abandoned;
    int movesLeft = 0;
    int goalsLeft = 0;  // the goal counts still open, summed
    std::string board;  // BoardHash of the final board
};

struct Replay {
    int format = kReplayFormat;
    std::string catalogue;   // CatalogueVersion of the level data it was played with
    int level = 0;           // the level number played
    int catalogueLevel = 0;  // the catalogue entry it used (a level above 225 borrows one)
    std::uint32_t boardSeed = 0;
    std::uint32_t rulesSeed = 0;
    int coins = 0;       // the wallet when the level started (the screen's hint tools need it)
    std::string source;  // "game", "simulate" or "fuzz"
    std::vector<ReplayInput> inputs;
    ReplayEnd end;
    std::vector<std::string> faults;  // what the fuzzer or simulator found (for the reader)
};

// A hash of everything on the board that a move can change, as 16 hex digits.
std::string BoardHash(const board::Board& board);
// The catalogue's version: a hash of its levels' data, as 16 hex digits.
std::string CatalogueVersion(const std::vector<board::LevelRecord>& levels);

// A catalogue that replays were recorded with before this build's: its version, and each entry
// that differed then as `board::DumpLevelEntry` wrote it (full form).
struct EarlierCatalogue {
    std::string version;
    std::vector<std::pair<int, std::string>> entries;  // level, its entry then
};
// The catalogues of earlier releases (catalogue_history.cpp).
const std::vector<EarlierCatalogue>& EarlierCatalogues();
// Why a replay recorded with catalogue `recorded` cannot play entry `level` of `catalogue`, or ""
// when it can: the same catalogue, or an earlier one that `history` rebuilds exactly (its listed
// entries in place of this catalogue's, the version of the whole equal to `recorded`) and in which
// `level` is not listed. A replay only ever plays its own entry, so the other levels may change.
std::string CatalogueMismatch(const std::string& recorded, int level,
                              const std::vector<board::LevelRecord>& catalogue,
                              const std::vector<EarlierCatalogue>& history);
// The goal counts still open, summed.
int GoalsLeft(const board::Board& board);

const char* ResultName(ReplayResult result);
const char* ChoiceName(Choice choice);
// One input in words, for messages: "input 12 (tap on cell 30 at 41.20 s)".
std::string DescribeInput(const Replay& replay, std::size_t index);

std::string ReplayToJson(const Replay& replay);

struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  // one line when the replay cannot be used
};

// Reads and checks a replay's text against `catalogue`: the format, the catalogue version (or an
// earlier one in `history` that left the replay's entry as it is), the level, the seeds, every
// input (a tap must lie on the board) and the end.
ReplayRead ParseReplay(const std::string& text, const std::vector<board::LevelRecord>& catalogue,
                       const std::vector<EarlierCatalogue>& history = EarlierCatalogues());
ReplayRead ReadReplayFile(const std::string& path, const std::vector<board::LevelRecord>& catalogue);

// Writes `replay` to `path` through a temporary file beside it and a rename, so a reader (or a
// killed game) never sees half a file. False with `error` when it could not be written.
bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error);

// The board a replay starts from: the level's record, built with the board seed.
board::Board ReplayStartBoard(const Replay& replay, const std::vector<board::LevelRecord>& catalogue);

}  // namespace moves
