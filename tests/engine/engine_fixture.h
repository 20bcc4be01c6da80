#pragma once
// Shared set-up for engine tests: a clean director, the engine fixtures as the asset folder, and
// the log captured so tests can check what was reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine_test {

inline std::vector<std::string>& CapturedLog() {
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLine(const std::string& line) {
    CapturedLog().push_back(line);
}

inline int LogLinesContaining(const std::string& needle) {
    int n = 0;
    for (const auto& line : CapturedLog())
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CapturedLog().clear();
        engine::SetLogSink(&CaptureLine);
        engine::Director::Get().Reset();
        engine::Director::Get().SetFrameSize({640, 1136});
        engine::Director::Get().SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
        engine::SetAssetFolder(LINKLOOP_TEST_FIXTURES "/engine");
        engine::ClearTextureCache();
    }
    void TearDown() override {
        engine::Director::Get().Reset();
        engine::SetLogSink(nullptr);
    }
    // Runs `frames` frames of `dt` seconds.
    static void Frames(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine::Director::Get().RunFrame(dt);
    }
    static void Frame(float dt) { engine::Director::Get().RunFrame(dt); }
};

}  // namespace engine_test
