#pragma once
// A clean director, a memory settings store, the recording audio backend and the switches at
// their values before launch.

#include <memory>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "src/app/screen_adaptation.h"
#include "src/app/sound_switches.h"
#include "tests/app/app_fixture.h"

namespace apptest {

class ShellTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        engine::Director::Get().Reset();
        engine::Director::Get().Resume();
        engine::Director::Get().SetFrameSize({640, 1136});
        engine::Director::Get().SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
        engine::SetAssetFolder(LINKLOOP_BINARY_DIR "/assets");
        engine::InstallSettings(engine::MakeMemorySettings());
        auto audio = std::make_unique<engine::RecordingAudio>();
        audio_ = audio.get();
        engine::InstallAudio(std::move(audio));
        PublishScreenLayout(ComputeScreenLayout({640, 1136}));
        Switches() = {};  // as the process starts: music and sound off, haptics on
    }
    void TearDown() override {
        engine::Director::Get().Reset();
        engine::Director::Get().Resume();
        TempDirTest::TearDown();
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f)
            engine::Director::Get().RunFrame(1.0f / 60.0f);
    }

    engine::RecordingAudio* audio_ = nullptr;
};

}  // namespace apptest
