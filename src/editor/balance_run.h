#pragma once
// "Balance": one level played by a bot (greedy or lookahead) for a number of games on a worker
// thread, the same games as `linkloop-tool simulate --file PACK --level N --games G --seed S
// --policy P` plays, so the figures are the tool's.

#include "src/board/level_record.h"
#include "src/moves/simulator.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace editor {

class BalanceRun {
  public:
    // Starts at once. `record.level` is the level's number in its pack.
    BalanceRun(board::LevelRecord record, int games, std::uint32_t seed,
               moves::Policy policy = moves::Policy::Greedy);
    ~BalanceRun();  // stops the worker after the game it is playing
    BalanceRun(const BalanceRun&) = delete;
    BalanceRun& operator=(const BalanceRun&) = delete;

    int Games() const { return games_; }
    int GamesDone() const { return done_.load(); }
    bool Finished() const { return finished_.load(); }
    void Cancel() { cancel_.store(true); }
    // The games played so far (all of them once Finished()).
    moves::LevelSummary Summary() const;

  private:
    void Play();

    const board::LevelRecord record_;
    const int games_;
    const std::uint32_t seed_;
    const moves::Policy policy_;
    std::atomic<int> done_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    mutable std::mutex lock_;
    moves::LevelSummary summary_;
    std::thread worker_;
};

}  // namespace editor
