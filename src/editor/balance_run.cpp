#include "src/editor/balance_run.h"

namespace editor {

BalanceRun::BalanceRun(board::LevelRecord record, int games, std::uint32_t seed, moves::Policy policy)
    : record_(std::move(record)), games_(games), seed_(seed), policy_(policy) {
    summary_.level = record_.level;
    worker_ = std::thread([this] { Play(); });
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
    for (int game = 0; game < games_ && !cancel_.load(); ++game) {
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
    finished_.store(true);
}

}  // namespace editor
