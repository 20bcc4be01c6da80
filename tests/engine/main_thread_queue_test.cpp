/*
 * Checks that posted callables sit in the queue until Drain runs them in posting order, that work
 * posted during a drain is left for the following one, and that posts from several threads at once
 * all survive.
 */
#include "engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsPostedWorkInOrderOnlyWhenDrained) {
    engine::MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue.Empty());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    engine::MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    queue.Drain();
    EXPECT_EQ(runs, 1);
    queue.Drain();
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, NothingIsLostWhenManyThreadsPost) {
    engine::MainThreadQueue queue;
    int total = 0;  // touched by drained work only, i.e. on this thread
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) queue.Post([&] { ++total; });
        });
    }
    // Joining before the single Drain puts all 4 x 1000 posts in the queue first, so the total
    // must be exact.
    for (auto& p : posters) p.join();
    queue.Drain();
    EXPECT_EQ(total, 4000);
}

}  // namespace
