#pragma once
// "Balance": one level played by a bot (greedy or lookahead) for a number of games, on a worker
// thread or (where there are no threads, as in the browser page) a slice at a time on the caller's
// thread through Step(); either way the same games as `linkloop-tool simulate --file PACK --level N --games G
// --seed S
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
    enum class Runs { OnWorker, BySteps };
    // OnWorker starts at once; BySteps plays only in Step(). `record.level` is the level's number
    // in its pack.
    BalanceRun(board::LevelRecord record, int games, std::uint32_t seed,
               moves::Policy policy = moves::Policy::Greedy, Runs runs = Runs::OnWorker);
    ~BalanceRun();  // stops the worker after the game it is playing
    BalanceRun(const BalanceRun&) = delete;
    BalanceRun& operator=(const BalanceRun&) = delete;

    int Games() const { return games_; }
    int GamesDone() const { return done_.load(); }
    bool Finished() const { return finished_.load(); }
    void Cancel();
    // A run BySteps: plays whole games on this thread, at least one, until `seconds` have gone
    // (a frame's share); finishes the run after its last game or once cancelled. Does nothing on
    // a run OnWorker.
    void Step(double seconds);
    // The games played so far (all of them once Finished()).
    moves::LevelSummary Summary() const;

  private:
    void Play();
    void PlayOne(int game);

    const board::LevelRecord record_;
    const int games_;
    const std::uint32_t seed_;
    const moves::Policy policy_;
    const Runs runs_;
    std::atomic<int> done_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    mutable std::mutex lock_;
    moves::LevelSummary summary_;
    std::thread worker_;
};

}  // namespace editor
