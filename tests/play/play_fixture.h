#pragma once
// Scenario tests drive the real screens headless on the virtual clock: a clean director at the
// 640 x 1136 frame, a memory settings store, the recording audio backend, the built assets, and
// the log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"
#include "src/app/sound_switches.h"
#include "src/board/board_text.h"
#include "src/play/play_area.h"
#include "src/play/play_shell.h"
#include "src/play/screen_services.h"
#include "tests/common/screen_environment.h"

namespace play_test {

inline std::vector<std::string>& CapturedLog() {
    static std::vector<std::string> lines;
    return lines;
}
inline void CaptureLine(const std::string& line) {
    CapturedLog().push_back(line);
}

// The play screen on its own, without the popups, wallet and hint tools (tested in tests/popups):
// what the screen asks of them is logged.
class BareShell final : public play::PlayShell {
  public:
    // The press feedback the settings popup gives, without the popup.
    void OpenSettings(play::PlayArea& area) override {
        area.set_touch_off(0.5f);
        play::Pulse(area.SettingsButton);
        play::TapSound();
        engine::Log("test shell: settings");
    }
    void OpenLevelComplete(play::PlayArea&, const moves::PopupEffect& popup) override {
        engine::Log("test shell: level complete, reward %d", popup.reward);
    }
    void OpenAddMoves(play::PlayArea&) override { engine::Log("test shell: out of moves"); }
};

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        play::SetPlayShellFactory(
            []() -> std::unique_ptr<play::PlayShell> { return std::make_unique<BareShell>(); });
        play::ConnectToHomeScreen();
        CapturedLog().clear();
        engine::SetLogSink(&CaptureLine);
        audio_ = testing_support::InstallScreenEnvironment();
        Switches().MUSIC = true;
        Switches().SOUND = true;
        Switches().VIBRATE = true;
        engine::Settings().SetInt("LevelNumber", 1);
        engine::Settings().SetInt("TotalCoins", 200);
        engine::Settings().SetBool("isMUSIC", true);
        engine::Settings().SetBool("isSOUND", true);
        engine::Settings().SetBool("isVIBRATE", true);
    }
    void TearDown() override {
        engine::Director::Get().Reset();
        engine::SetLogSink(nullptr);
        play::SetPlayShellFactory(nullptr);
    }

    // Runs frames of 1/60 s until `seconds` of game time have passed.
    static void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine::Director::Get().RunFrame(1.0f / 60.0f);
    }
    // A touch at a world point, as the window would deliver it.
    static void TapWorld(engine::Vec2 world) {
        engine::Director& d = engine::Director::Get();
        const engine::Vec2 pixel = d.WorldToScreen().Apply(world);
        d.TouchBeganAt(0, pixel);
        d.TouchEndedAt(0, pixel);
    }
    static board::Board BoardFrom(const std::string& text) {
        board::BoardTextResult r = board::ParseBoardText(text, "fixture");
        EXPECT_TRUE(r.ok) << r.error;
        return r.board;
    }
    // The effects played so far, in order.
    std::vector<engine::RecordingAudio::Call> Effects() const {
        return audio_->CallsOf(engine::RecordingAudio::Op::PlayEffect);
    }
    std::vector<std::string> EffectNames() const {
        std::vector<std::string> names;
        for (const auto& c : Effects()) names.push_back(c.file);
        return names;
    }
    int LogLinesContaining(const std::string& needle) const {
        int n = 0;
        for (const auto& line : CapturedLog())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    engine::RecordingAudio* audio_ = nullptr;
};

}  // namespace play_test
