#pragma once
// The tutorial's scenario tests run the real popup headless on the virtual clock: a clean director
// at the 640 x 1136 frame, a memory settings store, the recording audio backend and the built
// assets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"
#include "src/app/sound_switches.h"
#include "src/tutorial/demo_frame.h"
#include "src/tutorial/play_hookup.h"
#include "src/tutorial/tutorial_popup.h"
#include "src/tutorial/tutorial_state.h"
#include "tests/common/screen_environment.h"

namespace tutorial_test {

class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SetLogSink(&IgnoreLine);
        audio_ = testing_support::InstallScreenEnvironment();
        Switches().MUSIC = Switches().SOUND = Switches().VIBRATE = true;
        engine::Settings().SetInt("LevelNumber", 1);
        engine::Settings().SetInt("TotalCoins", 200);
        tutorial::InstallPlayHooks();
        tutorial::SetDemoSeed(7);
        TutorialFlags() = {};
    }
    void TearDown() override {
        engine::Director::Get().Reset();
        engine::SetLogSink(nullptr);
    }

    // A plain scene to hold a popup, made the running one.
    engine::Scene* RunPlainScene() {
        auto scene = engine::Scene::Create();
        engine::Scene* raw = scene.get();
        engine::Director::Get().RunScene(std::move(scene));
        return raw;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::Get().RunFrame(1.0f / 60.0f);
    }
    // Runs frames of 1/60 s until `seconds` of game time have passed.
    static void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    static void TapWorld(engine::Vec2 world) {
        engine::Director& d = engine::Director::Get();
        const engine::Vec2 pixel = d.WorldToScreen().Apply(world);
        d.TouchBeganAt(0, pixel);
        d.TouchEndedAt(0, pixel);
    }
    static void Tap(const engine::Node* node) { TapWorld(node->Parent()->ToWorld(node->Position())); }
    static void BackKey() {
        engine::Director::Get().KeyPressed(engine::Key::Back);
        engine::Director::Get().KeyReleased(engine::Key::Back);
    }
    int EffectCount(const std::string& file) const {
        int n = 0;
        for (const auto& c : audio_->CallsOf(engine::RecordingAudio::Op::PlayEffect))
            if (c.file == file) ++n;
        return n;
    }

    engine::RecordingAudio* audio_ = nullptr;

  private:
    static void IgnoreLine(const std::string&) {}
};

}  // namespace tutorial_test
