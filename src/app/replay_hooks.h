#pragma once
// Replays on the game's side of the application: where the play screens keep the replays they
// record, and what `--replay FILE` runs. The play library provides the playback (the start hands
// its loader to the run function, GameStart::loadReplay); the run function only knows this
// interface.

#include <memory>
#include <string>

namespace linkloop {

// The folder every play screen writes its replay to; empty (the default, and in tests) records
// nothing to disk.
const std::string& ReplayFolder();
void SetReplayFolder(const std::string& folder);

// A replay being played back by the game.
class ReplayPlayback {
  public:
    virtual ~ReplayPlayback() = default;
    // Puts the settings the level needs in place (in memory: the player's save is not touched).
    virtual void PrepareSettings() = 0;
    // After the launch: the level's play screen, and the inputs made on it one by one.
    virtual void Start() = 0;
    // After the main loop: 0 when the game ended as recorded, 1 when it did not.
    virtual int ExitCode() const = 0;
};

// Reads and checks `file`; nullptr with `error` (one line) when it cannot be played. `headless`
// runs it to its end and stops the game there.
using ReplayLoader = std::unique_ptr<ReplayPlayback> (*)(const std::string& file, bool headless,
                                                         std::string& error);
void SetReplayLoader(ReplayLoader loader);
std::unique_ptr<ReplayPlayback> LoadReplayPlayback(const std::string& file, bool headless,
                                                   std::string& error);

}  // namespace linkloop
