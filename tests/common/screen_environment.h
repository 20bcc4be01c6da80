#pragma once
// What every headless screen test starts from: a clean director at the 640 x 1136 frame with the
// game's screen layout, the built assets, a memory settings store and the recording audio backend.

#include <memory>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"

namespace testing_support {

// Returns the installed recording audio, which lists every call the screens make.
inline engine::RecordingAudio* InstallScreenEnvironment() {
    engine::Director& d = engine::Director::Get();
    d.Reset();
    d.SetFrameSize({640, 1136});
    d.SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
    PublishScreenLayout(ComputeScreenLayout({640, 1136}));
    engine::SetAssetFolder(LINKLOOP_BINARY_DIR "/assets");
    engine::InstallSettings(engine::MakeMemorySettings());
    auto audio = std::make_unique<engine::RecordingAudio>();
    engine::RecordingAudio* recording = audio.get();
    engine::InstallAudio(std::move(audio));
    return recording;
}

}  // namespace testing_support
