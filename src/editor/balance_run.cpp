#include "src/editor/balance_run.h"

#include <chrono>

namespace editor {

BalanceRun::BalanceRun(board::LevelRecord record, int games, std::uint32_t seed, moves::Policy policy,
                       Runs runs)
    : record_(std::move(record)), games_(games), seed_(seed), policy_(policy), runs_(runs) {
    summary_.level = record_.level;
    if (runs_ == Runs::OnWorker) worker_ = std::thread([this] { Play(); });
}

void BalanceRun::Cancel() {
    cancel_.store(true);
    // Nothing plays a run by steps between two Step() calls: it ends here.
    if (runs_ == Runs::BySteps) finished_.store(true);
}

void BalanceRun::Step(double seconds) {
    if (runs_ != Runs::BySteps || finished_.load()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (done_.load() < games_) {
        PlayOne(done_.load());
        if (std::chrono::steady_clock::now() >= end) break;
    }
    if (done_.load() >= games_) finished_.store(true);
}

BalanceRun::~BalanceRun() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

moves::LevelSummary BalanceRun::Summary() const {
    std::lock_guard<std::mutex> guard(lock_);
    return summary_;
}

void BalanceRun::Play() {
    // Game by game in the tool's order, with the tool's seeds and options, so a finished run sums
    // to the tool's figures exactly.
    for (int game = 0; game < games_ && !cancel_.load(); ++game) PlayOne(game);
    finished_.store(true);
}

void BalanceRun::PlayOne(int game) {
    moves::GameOptions options;
    options.policy = policy_;
    options.seed = moves::GameSeed(seed_, record_.level, game);
    options.packLevel = true;
    const moves::GameResult r = moves::PlayGame(record_, options);
    {
        std::lock_guard<std::mutex> guard(lock_);
        summary_.Count(r);
    }
    done_.fetch_add(1);
}

}  // namespace editor
