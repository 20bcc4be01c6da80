/*
 * Checks how frame timings are collected and summed up: first the percentile rule alone, then the
 * JSON and the summary from figures fed in by hand, then real headless runs. Frames and builds are
 * filed under a screen label, and the tests parse the JSON and look the figures up by that label.
 * In the runs the loop fills the report named in its options, taking the label from the running
 * scene's name or from the source given to SetFrameLabelSource. A run needs its renderer set on
 * the Director and a scene started beforehand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/frame_report.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

// The values need not be sorted, and the result is one of them, never a blend of two. The rank is
// p times the count, rounded up: 0.99 * 10 = 9.9 gives the 10th value, and 0.9 * 10 gives the 9th.
// An empty list yields 0.
TEST(FrameReportPercentile, NearestRank) {
    const struct {
        std::vector<double> values;
        double p;
        double expected;
    } cases[] = {
        {{}, 0.99, 0},
        {{5}, 0.5, 5},
        {{4, 1, 3, 2}, 0.5, 2},  // the 2nd of 4
        {{4, 1, 3, 2}, 0.75, 3},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.99, 10},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FrameReport::Percentile(c.values, c.p), c.expected)
            << c.values.size() << " at " << c.p;
}

TEST(FrameReportJson, SeparatesScreensAndCountsSlowFramesOutsideTheSplash) {
    FrameReport report;
    report.AddFrame("splash", 1, 40, 0);  // slow, but the splash's
    for (int i = 0; i < 99; ++i) report.AddFrame("play", 1, 2, 0.5, 16.7);
    // A frame's time is the sum of the first three figures, 30 + 4 + 0.5 = 34.5 ms. The last
    // argument, 40 here, is not part of it.
    report.AddFrame("play", 30, 4, 0.5, 40);  // one slow frame on play
    report.AddFrame("play + level complete", 2, 12, 1, 16.7);
    report.AddBuild("play", 80);
    report.AddBuild("play", 95);
    report.AddBuild("tutorial", 20);
    report.SetWallSeconds(2);

    EXPECT_EQ(report.FrameCount(), 102);
    // The splash frame takes 1 + 40 + 0 = 41 ms and is slow too, so leaving out its label brings
    // the count from two to one.
    EXPECT_EQ(report.FramesOver(33.0, "splash"), 1);
    EXPECT_EQ(report.FramesOver(33.0), 2);

    const auto j = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(j["frames"], 102);
    // 102 frames over the 2 seconds set above.
    EXPECT_DOUBLE_EQ(j["fps"].get<double>(), 51.0);
    EXPECT_EQ(j["frames_over_33ms_after_splash"], 1);
    const auto& play = j["screens"]["play"];
    EXPECT_EQ(play["frames"], 100);
    EXPECT_DOUBLE_EQ(play["update_ms"]["p50"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(play["update_ms"]["max"].get<double>(), 30.0);
    EXPECT_DOUBLE_EQ(play["frame_ms"]["max"].get<double>(), 34.5);
    // Rank 99 of the 100 play frames is still one of the 2 ms draws; the single 4 ms draw would
    // show only in the maximum.
    EXPECT_DOUBLE_EQ(play["draw_ms"]["p99"].get<double>(), 2.0);
    EXPECT_EQ(j["screens"]["play + level complete"]["frames"], 1);
    EXPECT_EQ(j["builds"]["play"]["count"], 2);
    EXPECT_DOUBLE_EQ(j["builds"]["play"]["max_ms"].get<double>(), 95.0);
    EXPECT_EQ(j["longest_build"]["screen"], "play");
    // The list of slowest frames does include the splash, with 41 ms ahead of 34.5, and frames are
    // numbered from 1.
    EXPECT_EQ(j["slowest_frames"][0]["screen"], "splash");
    EXPECT_EQ(j["slowest_frames"][0]["frame"], 1);
    EXPECT_NE(report.Summary().find("1 frames over 33 ms after the splash"), std::string::npos)
        << report.Summary();
}

TEST(FrameReportJson, ALabelNeedingQuotesStaysValidJson) {
    FrameReport report;
    report.AddFrame("a \"quoted\" \\ label", 1, 1, 1);
    // The label becomes an object key, so its quotes and backslash have to be escaped. Parsing
    // throws if they are not, and the key must come back unchanged.
    const auto j = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(j["screens"].begin().key(), "a \"quoted\" \\ label");
}

class FrameReportRun : public EngineTest {
  protected:
    void TearDown() override {
        // The source is set for the whole process and would go on naming frames in later tests.
        SetFrameLabelSource(nullptr);
        Director::Get().Reset();
        Director::Get().SetRenderer(nullptr);
        EngineTest::TearDown();
    }
};

// Headless, a report times every frame under the label of the moment, and screen builds inside
// the run land in it.
TEST_F(FrameReportRun, HeadlessRunFilesEveryFrameUnderItsLabel) {
    auto renderer = Renderer::CreateHeadless(64, 64);
    ASSERT_NE(renderer, nullptr);
    Director::Get().SetRenderer(renderer.get());
    auto scene = Scene::Create();
    scene->SetName("first");
    Director::Get().RunScene(std::move(scene));
    Director::Get().GetScheduler().ScheduleOnce(nullptr, "swap", 0.5f, [] {
        // Measures until the callback returns, which covers building the scene. It is given no
        // report, so it relies on the one that is active during the run.
        BuildTimer timer("second");
        auto next = Scene::Create();
        next->SetName("second");
        Director::Get().ReplaceScene(std::move(next));
    });
    FrameReport report;
    LoopOptions loop;
    loop.quitAtSeconds = 1.0;
    loop.report = &report;
    engine::Run(*renderer, loop);

    // The report is active only while Run is going; afterwards a build timer has none to write to.
    EXPECT_EQ(ActiveFrameReport(), nullptr);
    const auto j = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(j["frames"], 60);
    const int first = j["screens"]["first"]["frames"], second = j["screens"]["second"]["frames"];
    EXPECT_EQ(first + second, 60);
    // The swap at 0.5 s falls near frame 30 of 60. The tolerance of one allows for the frame on
    // the boundary, while the sum above must be exact.
    EXPECT_NEAR(first, 30, 1);
    EXPECT_EQ(j["builds"]["second"]["count"], 1);
}

TEST_F(FrameReportRun, ALabelSourceNamesThePopups) {
    auto renderer = Renderer::CreateHeadless(32, 32);
    ASSERT_NE(renderer, nullptr);
    Director::Get().SetRenderer(renderer.get());
    Director::Get().RunScene(Scene::Create());
    // The label follows the Director's time, so it changes halfway through the run although the
    // scene stays the same.
    SetFrameLabelSource([] { return Director::Get().Time() < 0.25 ? std::string("play") : "play + popup"; });
    FrameReport report;
    LoopOptions loop;
    loop.quitAtSeconds = 0.5;
    loop.report = &report;
    engine::Run(*renderer, loop);
    const auto j = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(j["screens"].size(), 2u);
    // Half a second is 30 frames. Only the total is checked, as the exact frame where the label
    // changes is not the point.
    EXPECT_EQ(j["screens"]["play"]["frames"].get<int>() + j["screens"]["play + popup"]["frames"].get<int>(),
              30);
}

}  // namespace
