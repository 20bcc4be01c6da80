/*
 * Turns the play of one level into a replay file and keeps the folder of such files small. Begin
 * starts a fresh record with the level's seeds. Record appends each input and closes the one
 * before it with a hash of the current board, so it has to run before the new input changes
 * anything. Snapshot completes a copy with an end state, and Save writes that copy to a single
 * file per level, named at the first save and overwritten by later ones. The folder functions find
 * the oldest replays by sorting file names, which start with a time stamp.
 */
#include "src/play/replay_recorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "src/app/replay_hooks.h"
#include "src/board/level_data.h"
#include "src/moves/move_cycle.h"
#include "src/play/play_area.h"
#include "src/play/rules_link.h"

namespace play {

namespace fs = std::filesystem;

namespace {

// A range past the end of the string is no match, so short strings are fine. A count of 0 passes,
// which is why IsReplayName tests for empty parts itself.
bool Digits(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "20261225-184012-345-level-12.json" (or "...-level-12-2.json"): names sort by the time they were
// first written.
bool IsReplayName(const std::string& name) {
    const std::string head = "-level-";
    const std::string tail = ".json";
    if (name.size() < 19 + head.size() + 1 + tail.size()) return false;
    if (!Digits(name, 0, 8) || name[8] != '-' || !Digits(name, 9, 6) || name[15] != '-' ||
        !Digits(name, 16, 3) || name.compare(19, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // The level number, then perhaps "-N" for a second replay started in the same millisecond.
    const std::string rest = name.substr(19 + head.size(), name.size() - tail.size() - 19 - head.size());
    // For "12-2" the level is "12" and the extra "2"; with no dash the whole of it is the level
    // and "0" stands in for the extra. "12-" is refused for its empty extra, "12-2-3" for the dash
    // left among the digits.
    const std::size_t dash = rest.find('-');
    const std::string level = rest.substr(0, dash);
    const std::string extra = dash == std::string::npos ? std::string("0") : rest.substr(dash + 1);
    return !level.empty() && Digits(level, 0, level.size()) && !extra.empty() &&
           Digits(extra, 0, extra.size());
}

// UTC keeps names in time order when local time shifts. The stamp and the zero-padded milliseconds
// fill exactly the 19 characters IsReplayName checks, so both must change together, or
// RecordedReplays would stop finding new files.
std::string NewName(int level) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int millis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char name[96];
    std::snprintf(name, sizeof name, "%s-%03d-level-%d", stamp, millis, level);
    return name;
}

// Abandoned covers every phase but the two endings, a ready board still in play included.
moves::ReplayResult ResultOf(moves::CyclePhase phase) {
    if (phase == moves::CyclePhase::Won) return moves::ReplayResult::Won;
    if (phase == moves::CyclePhase::OutOfMoves) return moves::ReplayResult::Lost;
    return moves::ReplayResult::Abandoned;
}

}  // namespace

// The record is reset even when the level will not be recorded, and the cleared path makes the
// next Save choose a new file. beforeLast_ can keep its old value: Snapshot reads it only once
// there is an input, and Record has filled it by then.
void ReplayRecorder::Begin(int catalogueLevel, LevelSeeds seeds, int coins) {
    recording_ = catalogueLevel > 0;
    replay_ = {};
    replay_.catalogue = moves::CatalogueVersion(board::BuiltInCatalogue());
    replay_.level = area_.levelNumber;
    replay_.catalogueLevel = catalogueLevel;
    replay_.boardSeed = seeds.board;
    replay_.rulesSeed = seeds.rules;
    replay_.coins = coins;
    replay_.source = "game";
    path_.clear();
}

double ReplayRecorder::Now() const {
    return engine::Director::Get().Time() - area_.builtAt;
}

// The two final phases count whatever the model says; a Ready phase counts only when the model is
// ready too.
bool BoardSettled(PlayArea& area) {
    const moves::CyclePhase phase = area.Rules().Cycle().Phase();
    return phase == moves::CyclePhase::Won || phase == moves::CyclePhase::OutOfMoves ||
           (phase == moves::CyclePhase::Ready && area.model.IsReady());
}

bool ReplayRecorder::Settled() const {
    return BoardSettled(area_);
}

void ReplayRecorder::Record(moves::ReplayInput input) {
    if (!recording_) return;
    const board::Board& b = area_.model;
    beforeLast_.result = ResultOf(area_.Rules().Cycle().Phase());
    beforeLast_.movesLeft = b.movesLeft;
    beforeLast_.goalsLeft = moves::GoalsLeft(b);
    beforeLast_.board = moves::BoardHash(b);
    // The first input has none before it to close. The last one stays open until the next Record
    // or a settled Snapshot gives it its hash.
    if (!replay_.inputs.empty()) replay_.inputs.back().board = beforeLast_.board;
    input.time = Now();
    replay_.inputs.push_back(std::move(input));
}

void ReplayRecorder::RecordTap(int cell) {
    moves::ReplayInput in;
    in.kind = moves::InputKind::Tap;
    in.cell = cell;
    Record(in);
}

void ReplayRecorder::RecordChoice(moves::Choice choice) {
    moves::ReplayInput in;
    in.kind = moves::InputKind::Choice;
    in.choice = choice;
    Record(in);
}

void ReplayRecorder::Retract() {
    if (recording_ && !replay_.inputs.empty()) replay_.inputs.pop_back();
}

moves::Replay ReplayRecorder::Snapshot() const {
    moves::Replay out = replay_;
    if (out.inputs.empty()) {
        // Nothing was played; the end is the settled start (or, before it, unknown).
        out.end.result = ResultOf(area_.Rules().Cycle().Phase());
        out.end.movesLeft = area_.model.movesLeft;
        out.end.goalsLeft = moves::GoalsLeft(area_.model);
        out.end.board = moves::BoardHash(area_.model);
        return out;
    }
    // The last input has played out, so the current board is both its result and the end of the
    // replay.
    if (Settled()) {
        out.inputs.back().board = moves::BoardHash(area_.model);
        out.end.result = ResultOf(area_.Rules().Cycle().Phase());
        out.end.movesLeft = area_.model.movesLeft;
        out.end.goalsLeft = moves::GoalsLeft(area_.model);
        out.end.board = out.inputs.back().board;
    } else {
        // The board is still changing, so a hash taken now would match no resting position. The
        // end falls back to the state Record stored just before this input.
        out.inputs.back().unfinished = true;
        out.inputs.back().board.clear();
        out.end = beforeLast_;
        // Left while a move played out: the level was neither won nor lost.
        if (out.end.result != moves::ReplayResult::Won) out.end.result = moves::ReplayResult::Abandoned;
    }
    return out;
}

void ReplayRecorder::Save() {
    if (!recording_ || replay_.inputs.empty()) return;
    const std::string& folder = linkloop::ReplayFolder();
    if (folder.empty()) return;
    // An empty path marks the first save since Begin; only that one creates the folder, picks a
    // name and makes room.
    const bool first = path_.empty();
    if (first) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            engine::Log("replay: cannot make the folder %s: %s; this level's replay is not kept",
                        folder.c_str(), ec.message().c_str());
            recording_ = false;
            return;
        }
        const std::string name = NewName(replay_.level);
        path_ = folder + "/" + name + ".json";
        for (int n = 2; fs::exists(path_); ++n)
            path_ = folder + "/" + name + "-" + std::to_string(n) + ".json";
    }
    std::string error;
    // Taken once, so a second try at writing stores the same replay as the first.
    const moves::Replay snapshot = Snapshot();
    const bool kept = WriteKeepingNewest(
        folder, path_, first, kReplaysKept,
        [&](std::string& why) { return moves::WriteReplayFile(snapshot, path_, why); }, error);
    if (!kept) {
        engine::Log("replay: %s; level %d's replay could not be kept", error.c_str(), replay_.level);
        return;
    }
    if (first) engine::Log("replay: level %d is recorded in %s", replay_.level, path_.c_str());
}

bool WriteKeepingNewest(const std::string& folder, const std::string& path, bool isNew, int keep,
                        const std::function<bool(std::string& error)>& write, std::string& error) {
    // Room first: pruning after the write would, on a full disk, lose the newest replay and
    // keep the old ones.
    if (isNew) PruneReplays(folder, std::max(0, keep - 1));
    // A failed write drops at most one old replay before the second try. The file's own name is
    // skipped, since an earlier save of this level may already be there.
    if (write(error)) return true;
    const std::string own = fs::path(path).filename().string();
    for (const std::string& name : RecordedReplays(folder)) {
        if (name == own) continue;
        std::error_code ec;
        fs::remove(fs::path(folder) / name, ec);
        break;
    }
    error.clear();
    return write(error);
}

// A folder that cannot be opened gives an empty list, not an exception.
std::vector<std::string> RecordedReplays(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && IsReplayName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void PruneReplays(const std::string& folder, int keep) {
    std::error_code ec;
    const std::vector<std::string> names = RecordedReplays(folder);
    // Adding keep to i, instead of subtracting it from the size, avoids unsigned wrap-around when
    // there are fewer files than keep. With 23 names and keep 19, i runs from 0 to 3 and the four
    // oldest go.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < names.size(); ++i)
        fs::remove(fs::path(folder) / names[i], ec);
    // A game killed while writing leaves its temporary file; a finished write never does. (A
    // minute old, so a second game writing right now keeps its own.)
    const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find(".json.tmp-") != std::string::npos && e.last_write_time(ec) < stale)
            fs::remove(e.path(), ec);
    }
}

}  // namespace play
