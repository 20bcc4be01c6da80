#pragma once
// Every level played leaves a replay: the play screen records its seeds and each input the player
// makes (board taps handed to the rules, hint tools, popup buttons, the host's answers to rewarded
// videos), and writes the replay to the data folder's replays/ when the level ends and when the
// screen goes. The folder keeps the last 20.

#include <functional>
#include <string>

#include "src/moves/replay.h"
#include "src/play/play_setup.h"

namespace play {

class PlayArea;

inline constexpr int kReplaysKept = 20;

class ReplayRecorder {
  public:
    explicit ReplayRecorder(PlayArea& area) : area_(area) {}

    // The level as built from its catalogue entry and seeds. A board handed in by a test cannot be
    // built again, so nothing is recorded for it.
    void Begin(int catalogueLevel, LevelSeeds seeds, int coins);
    // A replay being played back records nothing of its own.
    void Stop() { recording_ = false; }
    bool Recording() const { return recording_; }

    // An input the player makes now, before it takes effect: the board it is made on is where the
    // input before it ended.
    void Record(moves::ReplayInput input);
    void RecordTap(int cell);
    void RecordChoice(moves::Choice choice);
    // The last input recorded was not taken after all.
    void Retract();

    // The replay as it stands: finished when the board has settled, otherwise it ends on the board
    // the last input was made on (that input marked unfinished).
    moves::Replay Snapshot() const;
    // Writes the snapshot (atomically) to the replay folder; the first write of a level also drops
    // the oldest replays beyond kReplaysKept. Does nothing without a folder or before any input.
    void Save();
    const std::string& Path() const { return path_; }

  private:
    bool Settled() const;
    double Now() const;

    PlayArea& area_;
    bool recording_ = false;
    moves::Replay replay_;
    moves::ReplayEnd beforeLast_;  // the board the last input was made on
    std::string path_;
};

// The board has settled: the level is won or out of moves, or the board takes taps. Every input a
// player can make is made on a settled board.
bool BoardSettled(PlayArea& area);

// The replays in `folder` written by the game, oldest first.
std::vector<std::string> RecordedReplays(const std::string& folder);
// Removes the oldest of them (and half-written files a killed game left) beyond `keep`.
void PruneReplays(const std::string& folder, int keep);
// Writes the replay at `path` in `folder` through `write` (true, or false with `error`), keeping
// the newest: a new file first makes room by pruning to `keep` - 1, and a write that fails (a full
// disk) removes the oldest other replay and is tried once more. False when it could not be kept.
bool WriteKeepingNewest(const std::string& folder, const std::string& path, bool isNew, int keep,
                        const std::function<bool(std::string& error)>& write, std::string& error);

}  // namespace play
