/*
 * Turns a recorded game into JSON text and back, and fingerprints boards and level catalogues so
 * that a playback can be compared with the recording. Reading goes from ReadReplayFile to
 * ParseReplay, which checks the format, the catalogue and the level before the inputs, because the
 * valid cell numbers depend on the level. The read helpers throw Bad, and ParseReplay turns that
 * into an error text, so a caller gets either a whole replay or a reason. Writing goes through
 * ReplayToJson and a temporary file. ReplayStartBoard then rebuilds the opening board from the
 * recorded seed.
 */
#include "src/moves/replay.h"

#include "src/board/construction.h"
#include "src/board/enum_table.h"
#include "src/board/kind_table.h"
#include "src/board/level_catalogue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace moves {

namespace {

using Json = nlohmann::ordered_json;

// FNV-1a, 64 bits: fast, stable across builds and machines, and plenty for telling boards apart.
struct Hasher {
    // The usual FNV-1a starting value. Hashes are stored in replay files, so changing it, the
    // prime below or the order of xor and multiply would make recorded board hashes and catalogue
    // versions stop matching.
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    // Widened to 64 bits first, so each number feeds 8 bytes whatever the size of int.
    void Int(int v) {
        const std::int64_t wide = v;
        Bytes(&wide, sizeof wide);
    }
    void Float(float v) {
        // -0 and +0 are the same place.
        if (v == 0.f) v = 0.f;
        // The exact bits are hashed, so two positions that differ only in the last bit give
        // different board hashes.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // The length goes in before the characters, so that "ab" then "c" does not hash like "a" then
    // "bc".
    void Text(const std::string& s) {
        Int(static_cast<int>(s.size()));
        Bytes(s.data(), s.size());
    }
    // Sixteen lower-case digits with leading zeros, plus the closing null: the form that IsHash
    // accepts.
    std::string Hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
        return out;
    }
};

struct InputRow {
    InputKind id;
    const char* name;
};
// These names are the words in the replay files, written by ReplayToJson and looked up by
// ReadInput. Renaming one makes files that already use it unreadable.
constexpr InputRow kInputNames[] = {
    {InputKind::Tap, "tap"},   {InputKind::HintButton, "hintButton"}, {InputKind::HintCancel, "hintCancel"},
    {InputKind::Hint, "hint"}, {InputKind::Choice, "choice"},         {InputKind::Reward, "reward"}};
static_assert(board::RowsFollowEnum(kInputNames, board::CountOf(InputKind::Last)));

struct ChoiceRow {
    Choice id;
    const char* name;
};
constexpr ChoiceRow kChoiceNames[] = {{Choice::MoreMovesCoins, "moreMovesCoins"},
                                      {Choice::MoreMovesVideo, "moreMovesVideo"},
                                      {Choice::GiveUp, "giveUp"},
                                      {Choice::Retry, "retry"},
                                      {Choice::Home, "home"},
                                      {Choice::Continue, "continue"},
                                      {Choice::BonusVideo, "bonusVideo"},
                                      {Choice::FreeCoinsWatch, "freeCoinsWatch"},
                                      {Choice::FreeCoinsClose, "freeCoinsClose"}};
static_assert(board::RowsFollowEnum(kChoiceNames, board::CountOf(Choice::Last)));

struct ResultRow {
    ReplayResult id;
    const char* name;
};
constexpr ResultRow kResultNames[] = {{ReplayResult::Won, "won"},
                                      {ReplayResult::Lost, "lost"},
                                      {ReplayResult::Abandoned, "abandoned"},
                                      {ReplayResult::Stalled, "stalled"}};
static_assert(board::RowsFollowEnum(kResultNames, board::CountOf(ReplayResult::Last)));

// The enumerator named `name`, as an int; -1 for none.
template <class Row, std::size_t N>
int IndexOf(const Row (&rows)[N], const std::string& name) {
    // The result is the row's enumerator value, ready to be cast back to the enum once the caller
    // has ruled out -1.
    const Row* row = board::RowNamed(rows, name);
    return row ? static_cast<int>(row->id) : -1;
}

// Upper-case digits are refused, since Hex writes lower case and hashes are compared as text.
bool IsHash(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The pointer leads into `catalogue`, so it is good only while that vector lives and is not
// changed.
const board::LevelRecord* FindRecord(const std::vector<board::LevelRecord>& catalogue, int level) {
    for (const board::LevelRecord& r : catalogue)
        if (r.level == level) return &r;
    return nullptr;
}

// Reading: each helper throws a one-line reason, caught once in ParseReplay.
struct Bad {
    std::string what;
};

// `where` is put straight in front of the message, so it must be empty or end in a separator, as
// in "input 3: ". The reference returned points into `object`.
const Json& Field(const Json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw Bad{where + "has no \"" + name + "\""};
    return *it;
}

long long WholeNumber(const Json& object, const char* name, long long lowest, long long highest,
                      const std::string& where) {
    const Json& v = Field(object, name, where);
    // The parsed type decides, not the value: 3 passes, while 3.0 is a floating-point number to
    // the library and is refused.
    if (!v.is_number_integer()) throw Bad{where + "\"" + name + "\" is not a whole number"};
    // Large unsigned values are capped before the cast. 18446744073709551615 would otherwise turn
    // into -1 and could pass a range that allows negatives; capped, it stays huge and the range
    // test refuses it.
    const long long n = v.is_number_unsigned()
                            ? static_cast<long long>(std::min<std::uint64_t>(
                                  v.get<std::uint64_t>(), std::numeric_limits<long long>::max()))
                            : v.get<long long>();
    if (n < lowest || n > highest)
        throw Bad{where + "\"" + name + "\" is " + std::to_string(n) + ", outside " + std::to_string(lowest) +
                  ".." + std::to_string(highest)};
    return n;
}

std::string Text(const Json& object, const char* name, const std::string& where) {
    const Json& v = Field(object, name, where);
    if (!v.is_string()) throw Bad{where + "\"" + name + "\" is not text"};
    return v.get<std::string>();
}

std::string HashField(const Json& object, const char* name, const std::string& where) {
    const std::string s = Text(object, name, where);
    if (!IsHash(s)) throw Bad{where + "\"" + name + "\" is not a board hash (16 hex digits)"};
    return s;
}

// Reads one entry of "inputs". `cellCount` is the number of slots on this level's board and
// `previousTime` the time of the entry before, 0 for the first.
ReplayInput ReadInput(const Json& j, std::size_t index, int cellCount, double previousTime) {
    const std::string where = "input " + std::to_string(index) + ": ";
    if (!j.is_object()) throw Bad{where + "is not an object"};
    ReplayInput in;
    const Json& t = Field(j, "t", where);
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
        throw Bad{where + "\"t\" is not a game time (seconds, 0 or more)"};
    in.time = t.get<double>();
    // Equal times pass, so several inputs may share one moment; only a step back in time is
    // refused.
    if (in.time < previousTime) throw Bad{where + "comes before the input ahead of it"};
    if (in.time > kLongestLevelSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "\"t\" is %g s, past the longest a level lasts (%g s)", in.time,
                      kLongestLevelSeconds);
        throw Bad{where + text};
    }
    const int kind = IndexOf(kInputNames, Text(j, "input", where));
    // Text has already shown that "input" is a string, so fetching it again for the message cannot
    // fail.
    if (kind < 0) throw Bad{where + "unknown input \"" + j["input"].get<std::string>() + "\""};
    in.kind = static_cast<InputKind>(kind);
    switch (in.kind) {
        case InputKind::Tap:
        case InputKind::Hint: {
            // WholeNumber only makes sure the value fits an int; the board's own range is tested
            // next, so that the message can name it. With 40 cells, 39 passes and 40 is reported
            // as outside 0..39.
            const long long cell = WholeNumber(j, "cell", std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max(), where);
            if (cell < 0 || cell >= cellCount)
                throw Bad{where + "cell " + std::to_string(cell) + " is outside the board (cells 0.." +
                          std::to_string(cellCount - 1) + ")"};
            in.cell = static_cast<int>(cell);
            if (in.kind == InputKind::Hint) in.tool = static_cast<int>(WholeNumber(j, "tool", 0, 1, where));
            break;
        }
        case InputKind::HintButton:
            in.tool = static_cast<int>(WholeNumber(j, "tool", 0, 1, where));
            break;
        case InputKind::HintCancel:
            break;
        case InputKind::Choice: {
            const std::string name = Text(j, "choice", where);
            const int choice = IndexOf(kChoiceNames, name);
            if (choice < 0) throw Bad{where + "unknown choice \"" + name + "\""};
            in.choice = static_cast<Choice>(choice);
            break;
        }
        case InputKind::Reward: {
            // The two constants serve as the lowest and highest purpose, so a new purpose outside
            // them would be refused until this range is widened.
            in.purpose =
                static_cast<int>(WholeNumber(j, "purpose", kRewardFreeCoins, kRewardLevelBonus, where));
            const Json& w = Field(j, "watched", where);
            if (!w.is_boolean()) throw Bad{where + "\"watched\" is not true or false"};
            in.watched = w.get<bool>();
            break;
        }
    }
    // "board" and "unfinished" are optional: when absent, the field keeps the default of
    // ReplayInput. When present, they must have the right form.
    if (j.contains("board")) in.board = HashField(j, "board", where);
    if (j.contains("unfinished")) {
        if (!j["unfinished"].is_boolean()) throw Bad{where + "\"unfinished\" is not true or false"};
        in.unfinished = j["unfinished"].get<bool>();
    }
    return in;
}

}  // namespace

// MoreMovesVideo does not count as a change itself: the board changes with the kRewardThreeMoves
// reward, and only if the video was watched. The hint button and its cancelling do not count
// either.
bool ReplayInput::ChangesBoard() const {
    switch (kind) {
        case InputKind::Tap:
        case InputKind::Hint:
            return true;
        case InputKind::Choice:
            return choice == Choice::MoreMovesCoins;
        case InputKind::Reward:
            return purpose == kRewardThreeMoves && watched;
        default:
            return false;
    }
}

// GiveUp and the two free-coins choices return false, as does every input that is not a choice.
bool ReplayInput::LeavesTheLevel() const {
    if (kind != InputKind::Choice) return false;
    return choice == Choice::Continue || choice == Choice::Retry || choice == Choice::Home ||
           choice == Choice::BonusVideo;
}

// The fields and their order are part of the replay format in effect: adding, dropping or moving
// one changes the hashes, and the ones stored in earlier replays no longer match.
std::string BoardHash(const board::Board& b) {
    Hasher h;
    h.Int(b.levelNumber);
    h.Int(b.movesLeft);
    h.Int(b.boardBackOpacity);
    h.Int(b.BoosterType);
    // Lists whose length can vary are preceded by it, so that a value at the end of one list
    // cannot be taken for the start of what follows.
    h.Int(static_cast<int>(b.GoalCounts.size()));
    for (int c : b.GoalCounts) h.Int(c);
    h.Int(b.CellCount());
    for (const board::Cell& c : b.Cells) {
        h.Int(c.tag);
        h.Text(board::CellName(c));
        h.Float(c.rotation);
        h.Int(board::CellOpacity(c));
        h.Float(c.position.x);
        h.Float(c.position.y);
        h.Int(c.visible ? 1 : 0);
    }
    for (const board::Point& p : b.HomePositions) {
        h.Float(p.x);
        h.Float(p.y);
    }
    for (const board::GrassPatch& g : b.Grass) h.Int(g.visible ? 1 : 0);
    h.Int(static_cast<int>(b.MoveList.size()));
    for (int m : b.MoveList) h.Int(m);
    h.Int(static_cast<int>(b.PendingFans.size()));
    for (const board::FlyingFan& f : b.PendingFans) {
        h.Float(f.takeOff.x);
        h.Float(f.takeOff.y);
    }
    return h.Hex();
}

std::string CatalogueVersion(const std::vector<board::LevelRecord>& levels) {
    // The dump spells out every field of every level in one fixed order, so the version follows
    // the data and not the file's layout.
    Hasher h;
    const std::string dump = board::DumpCatalogue(levels);
    h.Bytes(dump.data(), dump.size());
    return h.Hex();
}

// Returns an empty string when the replay can be played, otherwise the reason why not. Equal
// versions pass at once; an earlier catalogue passes if its history entry shows that this one
// level is unchanged.
std::string CatalogueMismatch(const std::string& recorded, int level,
                              const std::vector<board::LevelRecord>& catalogue,
                              const std::vector<EarlierCatalogue>& history) {
    const std::string ours = CatalogueVersion(catalogue);
    if (recorded == ours) return "";
    for (const EarlierCatalogue& earlier : history) {
        if (earlier.version != recorded) continue;
        // The earlier catalogue's dump, rebuilt: its own text for the entries it lists, this
        // catalogue's for the rest. Only if that hashes to the recorded version are the entries it
        // does not list known to be unchanged.
        std::string text = "[";
        bool listed = false;
        for (const board::LevelRecord& r : catalogue) {
            // The brackets, commas and line breaks must match DumpCatalogue byte for byte, or the
            // rebuilt text cannot hash to the recorded version. The size is 1 only before the
            // first entry, which therefore gets no comma.
            text += text.size() > 1 ? ",\n" : "\n";
            const std::string* then = nullptr;
            for (const auto& [n, entry] : earlier.entries)
                if (n == r.level) then = &entry;
            text += then ? *then : board::DumpLevelEntry(r, board::EntryForm::Full);
            // Only the replay's own level matters: if the history lists level 7 as changed, a
            // replay of level 8 still plays.
            if (then && r.level == level) listed = true;
        }
        text += catalogue.empty() ? "]\n" : "\n]\n";
        Hasher h;
        h.Bytes(text.data(), text.size());
        // The rebuilt text is not the recorded catalogue, so the history proves nothing about this
        // level; leaving the loop gives the general refusal below.
        if (h.Hex() != recorded) break;
        if (listed)
            return "recorded with level catalogue " + recorded + "; level " + std::to_string(level) +
                   " has changed since, so the replay cannot be played";
        return "";
    }
    return "recorded with level catalogue " + recorded + ", but this build's catalogue is " + ours +
           "; the levels differ, so the replay cannot be played";
}

int GoalsLeft(const board::Board& b) {
    int left = 0;
    // Counts below zero add nothing, so one goal cannot make up for another: 3, -1 and 2 leave 5,
    // not 4.
    for (int c : b.GoalCounts) left += c > 0 ? c : 0;
    return left;
}

const char* ResultName(ReplayResult result) {
    return board::RowOf(kResultNames, result).name;
}

const char* ChoiceName(Choice choice) {
    return board::RowOf(kChoiceNames, choice).name;
}

// Gives a text for messages, such as "input 3 (tap on cell 12 at 4.50 s)". An index past the last
// input is allowed and gives "the end".
std::string DescribeInput(const Replay& replay, std::size_t index) {
    if (index >= replay.inputs.size()) return "the end";
    const ReplayInput& in = replay.inputs[index];
    std::string what;
    switch (in.kind) {
        case InputKind::Tap:
            what = "tap on cell " + std::to_string(in.cell);
            break;
        case InputKind::HintButton:
            what = std::string(in.tool == kHammer ? "hammer" : "bomb") + " button";
            break;
        case InputKind::HintCancel:
            what = "hint tool cancelled";
            break;
        case InputKind::Hint:
            what =
                std::string(in.tool == kHammer ? "hammer" : "bomb") + " on cell " + std::to_string(in.cell);
            break;
        case InputKind::Choice:
            what = std::string("choice ") + ChoiceName(in.choice);
            break;
        case InputKind::Reward:
            what = "rewarded video for purpose " + std::to_string(in.purpose) +
                   (in.watched ? ", watched" : ", not watched");
            break;
    }
    char time[32];
    std::snprintf(time, sizeof time, " at %.2f s", in.time);
    return "input " + std::to_string(index) + " (" + what + time + ")";
}

std::string ReplayToJson(const Replay& r) {
    // Json is the ordered variant, so the keys come out in the order they are set here.
    Json j;
    j["format"] = kReplayFormatName;
    j["version"] = r.format;
    j["catalogue"] = r.catalogue;
    j["level"] = r.level;
    j["catalogueLevel"] = r.catalogueLevel;
    j["boardSeed"] = r.boardSeed;
    j["rulesSeed"] = r.rulesSeed;
    j["coins"] = r.coins;
    j["source"] = r.source;
    Json inputs = Json::array();
    for (const ReplayInput& in : r.inputs) {
        Json i;
        // Milliseconds are as fine as the frames go.
        i["t"] = std::round(in.time * 1000.0) / 1000.0;
        i["input"] = board::RowOf(kInputNames, in.kind).name;
        switch (in.kind) {
            case InputKind::Tap:
                i["cell"] = in.cell;
                break;
            case InputKind::HintButton:
                i["tool"] = in.tool;
                break;
            case InputKind::HintCancel:
                break;
            case InputKind::Hint:
                i["tool"] = in.tool;
                i["cell"] = in.cell;
                break;
            case InputKind::Choice:
                i["choice"] = ChoiceName(in.choice);
                break;
            case InputKind::Reward:
                i["purpose"] = in.purpose;
                i["watched"] = in.watched;
                break;
        }
        // Written only when set, since ReadInput takes a missing key as the default; this keeps
        // the lines short.
        if (!in.board.empty()) i["board"] = in.board;
        if (in.unfinished) i["unfinished"] = true;
        inputs.push_back(std::move(i));
    }
    j["inputs"] = std::move(inputs);
    j["end"] = {{"result", ResultName(r.end.result)},
                {"movesLeft", r.end.movesLeft},
                {"goalsLeft", r.end.goalsLeft},
                {"board", r.end.board}};
    if (!r.faults.empty()) j["faults"] = r.faults;
    // One input a line: small, and a diff of two replays reads input by input.
    std::string out = "{\n";
    bool first = true;
    // The outer object is laid out by hand, and the library only writes the keys and values, which
    // takes care of quoting and escaping.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Json(it.key()).dump() + ": ";
        if (it.key() == "inputs" || it.key() == "faults") {
            out += "[";
            // Each element gets its own line, with a comma before all but the first; an empty list
            // closes directly as "[]".
            for (std::size_t k = 0; k < it.value().size(); ++k)
                out += (k ? ",\n    " : "\n    ") + it.value()[k].dump();
            out += it.value().empty() ? "]" : "\n  ]";
        } else {
            out += it.value().dump();
        }
    }
    out += "\n}\n";
    return out;
}

// On success `replay` is set and `error` stays empty; on failure it is the other way round. The
// order of the checks decides which reason is reported when several apply.
ReplayRead ParseReplay(const std::string& text, const std::vector<board::LevelRecord>& catalogue,
                       const std::vector<EarlierCatalogue>& history) {
    ReplayRead read;
    Json j;
    try {
        j = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's message names the byte where the text broke off or went wrong, or the
        // number that does not fit.
        read.error = std::string("not a readable replay: ") + e.what();
        return read;
    }
    try {
        if (!j.is_object()) throw Bad{"not a replay: the text is not a JSON object"};
        if (!j.contains("format") || !j["format"].is_string() ||
            j["format"].get<std::string>() != kReplayFormatName)
            throw Bad{std::string("not a replay: \"format\" is not \"") + kReplayFormatName + "\""};
        Replay r;
        // The version is tested before the remaining fields, so a file in a newer format is
        // refused as newer and not for some field it lacks or spells differently.
        r.format = static_cast<int>(WholeNumber(j, "version", 1, std::numeric_limits<int>::max(), ""));
        if (r.format > kReplayFormat)
            throw Bad{"replay format " + std::to_string(r.format) +
                      " is newer than this build reads (format " + std::to_string(kReplayFormat) + ")"};
        r.catalogue = Text(j, "catalogue", "");
        r.level = static_cast<int>(WholeNumber(j, "level", 1, 1000000, ""));
        r.catalogueLevel = static_cast<int>(WholeNumber(j, "catalogueLevel", 1, board::kCatalogueSize, ""));
        if (const std::string mismatch = CatalogueMismatch(r.catalogue, r.catalogueLevel, catalogue, history);
            !mismatch.empty())
            throw Bad{mismatch};
        // A level within the catalogue must use its own entry; a level beyond it may name any
        // entry as its base. With a catalogue of 100, level 120 could name entry 20, but level 50
        // must name 50.
        if (r.level <= board::kCatalogueSize && r.catalogueLevel != r.level)
            throw Bad{"level " + std::to_string(r.level) + " has its own catalogue entry, not level " +
                      std::to_string(r.catalogueLevel)};
        const board::LevelRecord* record = FindRecord(catalogue, r.catalogueLevel);
        if (!record)
            throw Bad{"catalogue level " + std::to_string(r.catalogueLevel) + " is not in the catalogue"};
        // The range covers all 32 bits, so the seed 4294967295 passes and the cast loses nothing.
        r.boardSeed = static_cast<std::uint32_t>(WholeNumber(j, "boardSeed", 0, 0xffffffffll, ""));
        r.rulesSeed = static_cast<std::uint32_t>(WholeNumber(j, "rulesSeed", 0, 0xffffffffll, ""));
        r.coins = static_cast<int>(
            WholeNumber(j, "coins", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""));
        if (j.contains("source")) r.source = Text(j, "source", "");
        const Json& inputs = Field(j, "inputs", "");
        if (!inputs.is_array()) throw Bad{"\"inputs\" is not a list"};
        if (inputs.size() > kMostReplayInputs)
            throw Bad{"\"inputs\" holds " + std::to_string(inputs.size()) + " inputs, more than the " +
                      std::to_string(kMostReplayInputs) + " a replay may have"};
        // Worked out from the same level and record that ReplayStartBoard builds with, so the cell
        // numbers are tested against the board they will be played on.
        const int cells = board::SlotCount(r.level, record->cols, record->rows);
        double previous = 0;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            r.inputs.push_back(ReadInput(inputs[i], i, cells, previous));
            previous = r.inputs.back().time;
        }
        const Json& end = Field(j, "end", "");
        if (!end.is_object()) throw Bad{"\"end\" is not an object"};
        const int result = IndexOf(kResultNames, Text(end, "result", "end: "));
        if (result < 0) throw Bad{"end: unknown result \"" + end["result"].get<std::string>() + "\""};
        r.end.result = static_cast<ReplayResult>(result);
        r.end.movesLeft = static_cast<int>(WholeNumber(end, "movesLeft", 0, 1000000, "end: "));
        r.end.goalsLeft = static_cast<int>(WholeNumber(end, "goalsLeft", 0, 1000000, "end: "));
        r.end.board = HashField(end, "board", "end: ");
        // "faults" is read leniently: if it is not a list, or holds entries that are not text,
        // those are skipped and the replay is still accepted.
        if (j.contains("faults") && j["faults"].is_array())
            for (const Json& f : j["faults"])
                if (f.is_string()) r.faults.push_back(f.get<std::string>());
        // Handed over only after the last check, so a failure anywhere above leaves no half-filled
        // replay behind.
        read.replay = std::move(r);
    } catch (const Bad& bad) {
        read.error = bad.what;
    } catch (const nlohmann::json::exception& e) {
        // Catches what the library itself throws while the fields are read, so that it also ends
        // as an error text and does not reach the caller.
        read.error = std::string("not a replay: ") + e.what();
    }
    return read;
}

ReplayRead ReadReplayFile(const std::string& path, const std::vector<board::LevelRecord>& catalogue) {
    // Opened without waiting (a FIFO would block until a writer came) and looked at before
    // anything is read: a device or a pipe never ends, a huge file is not a replay.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, path + ": cannot be read"};
    struct stat info {};
    std::string refused;
    // Asks the open descriptor, not the path, so the checks and the reading concern the same file
    // even if the path is replaced meanwhile. Refusals are collected in `refused` so that the
    // descriptor is closed in one place.
    if (::fstat(fd, &info) != 0)
        refused = "cannot be read";
    else if (S_ISDIR(info.st_mode))
        refused = "is a folder, not a replay file";
    else if (!S_ISREG(info.st_mode))
        refused = "is not a regular file (a device, a pipe or a socket), so not a replay file";
    else if (info.st_size > kLargestReplayBytes)
        refused = "is " + std::to_string(info.st_size) + " bytes, more than the " +
                  std::to_string(kLargestReplayBytes) + " a replay file may have";
    std::string text;
    if (refused.empty()) {
        // The size found above limits the reading: bytes added to the file afterwards are not
        // read.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal may interrupt the call before anything is read; that is no failure, so the
            // read is tried again.
            if (n < 0 && errno == EINTR) continue;
            // 0 is the end of the file and a negative count an error. Either way the text is cut
            // to what arrived and left to ParseReplay to judge.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);  // a file cut shorter meanwhile reads as cut short
    }
    ::close(fd);
    if (!refused.empty()) return {std::nullopt, path + ": " + refused};
    ReplayRead read = ParseReplay(text, catalogue);
    if (!read.replay) read.error = path + ": " + read.error;
    return read;
}

// Writes beside the target and renames over it, so a reader of `path` finds the old file or the
// whole new one, not a half-written one. `error` is set only when the result is false.
bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string text = ReplayToJson(replay);
    // In the same folder as the target, so the rename stays within one file system; the process id
    // keeps two processes from writing to the same temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may show only when it is flushed; testing the stream
        // earlier could miss it. The block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + path + ": " + ec.message();
        // This call overwrites `ec`, so the message above has to be built first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Seeds a fresh generator with boardSeed, so the same replay and catalogue start construction from
// the same generator state; rulesSeed plays no part here. A level missing from `catalogue` gets an
// empty record, a case that ParseReplay refuses when given the same catalogue.
board::Board ReplayStartBoard(const Replay& replay, const std::vector<board::LevelRecord>& catalogue) {
    const board::LevelRecord* record = FindRecord(catalogue, replay.catalogueLevel);
    std::mt19937 construction(replay.boardSeed);
    return board::ConstructBoard(record ? *record : board::LevelRecord{}, replay.level, construction);
}

}  // namespace moves
