/*
 * Checks three audio backends through the calls the game makes: one that records calls, a silent
 * one that keeps volumes, and the SDL device backend. The device tests choose an SDL driver
 * through the environment, open the backend on the temporary folder, and judge it by the captured
 * log and the state it reports. The driver has to be chosen before the backend is opened.
 */
#include "engine/audio.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "tests/app/app_fixture.h"

namespace {

using engine::RecordingAudio;
using Op = RecordingAudio::Op;

class AudioTest : public apptest::TempDirTest {
  protected:
    // A short mono 16-bit tone, so the device backend has something real to decode and resample.
    void WriteTone(const std::string& name) {
        // 2205 frames at 22050 a second last a tenth of a second; at two bytes a frame the samples
        // take 4410 bytes.
        const int rate = 22050, frames = 2205;
        std::ofstream out(Path(name), std::ios::binary);
        // Copies the value's bytes as they lie in memory, which yields WAV's little-endian fields
        // on a little-endian machine.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out the first eight bytes of the file: 36 remaining header bytes +
        // 4410 = 4446.
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (int i = 0; i < frames; ++i)
            u16(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.1))));
    }
    void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override {
        // The variable belongs to the whole process, so it is cleared before the next test.
        unsetenv("SDL_AUDIODRIVER");
        apptest::TempDirTest::TearDown();
    }
};

TEST_F(AudioTest, RecordingBackendListsEveryCallWithItsArguments) {
    RecordingAudio a;
    a.PlayMusic("BGSound.mp3", true);
    a.SetMusicVolume(0.15f);
    a.SetEffectsVolume(0.0001f);
    a.PlayEffect("correct_1.mp3", false, 1.2f, -0.5f, 0.5f);
    a.StopAllEffects();
    a.Shutdown();
    const auto& calls = a.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::PlayMusic);
    EXPECT_EQ(calls[0].file, "BGSound.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].op, Op::MusicVolume);
    EXPECT_EQ(calls[1].volume, 0.15f);
    EXPECT_EQ(calls[3].op, Op::PlayEffect);
    EXPECT_EQ(calls[3].file, "correct_1.mp3");
    EXPECT_EQ(calls[3].pitch, 1.2f);
    EXPECT_EQ(calls[3].pan, -0.5f);
    EXPECT_EQ(calls[3].gain, 0.5f);
    // The record keeps the effects volume in force at the moment of the call, here the one set two
    // calls earlier.
    EXPECT_EQ(calls[3].effectsVolume, 0.0001f);
    EXPECT_EQ(calls[5].op, Op::Shutdown);
    EXPECT_EQ(a.Music(), "BGSound.mp3");
    EXPECT_EQ(a.MusicVolume(), 0.15f);
}

TEST_F(AudioTest, VolumesAreKeptWithinZeroAndOne) {
    engine::SilentAudio a;
    // NaN fails every ordered comparison, so a clamp has to handle it on purpose; it must come out
    // as 0.
    const float cases[][2] = {{-1, 0}, {0, 0}, {0.0001f, 0.0001f}, {1, 1}, {7, 1}, {NAN, 0}};
    for (const auto& c : cases) {
        a.SetMusicVolume(c[0]);
        a.SetEffectsVolume(c[0]);
        EXPECT_EQ(a.MusicVolume(), c[1]);
        EXPECT_EQ(a.EffectsVolume(), c[1]);
    }
}

// The device backend on SDL's dummy driver: real decoding, resampling and mixing, no speakers.
TEST_F(AudioTest, DeviceBackendPlaysEffectsAtAnyPitchAndPan) {
    UseDriver("dummy");
    WriteTone("tone.wav");
    auto a = engine::OpenDeviceAudio(dir_.string());
    for (float pitch : {1.0f, 0.5f, 1.5f, 4.0f, 0.0f, -2.0f})
        for (float pan : {-1.0f, 0.0f, 1.0f}) a->PlayEffect("tone.wav", false, pitch, pan, 0.8f);
    a->SetEffectsVolume(0.0001f);
    a->PlayEffect("tone.wav", true, 1.0f, 0.0f, 1.0f);
    // Leaves the mixer time to run, so that the stop below meets a looping effect already under
    // way.
    SDL_Delay(30);
    a->StopAllEffects();
    EXPECT_EQ(a->EffectsVolume(), 0.0001f);
    EXPECT_FALSE(apptest::LogHas({"cannot"})) << "a playable file was refused";
    a->Shutdown();
    a->PlayEffect("tone.wav", false, 1.0f, 0.0f, 1.0f);  // after shutdown: nothing, no crash
    // Volumes are still remembered after shutdown.
    a->SetMusicVolume(0.15f);
    EXPECT_EQ(a->MusicVolume(), 0.15f);
}

TEST_F(AudioTest, AMissingSoundIsLoggedOnceByName) {
    UseDriver("dummy");
    auto a = engine::OpenDeviceAudio(dir_.string());
    for (int i = 0; i < 3; ++i) a->PlayEffect("PopCloseSnd.mp3", false, 1.0f, 0.0f, 1.0f);
    a->PlayMusic("BGSound.mp3", true);
    int lines = 0;
    for (const std::string& line : apptest::CapturedLog())
        lines += line.find("PopCloseSnd.mp3") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(apptest::LogHas({"BGSound.mp3"}));
    EXPECT_TRUE(a->IsMusicPlaying());  // the game's state follows the call even without the file
}

TEST_F(AudioTest, NoAudioDeviceFallsBackToSilenceWithOneLogLine) {
    // SDL cannot start a driver of this name, yet the caller must still get a usable object that
    // keeps its state.
    UseDriver("no-such-driver");
    auto a = engine::OpenDeviceAudio(dir_.string());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apptest::CapturedLog().size(), 1u);
    EXPECT_TRUE(apptest::LogHas({"without sound"}));
    a->PlayMusic("BGSound.mp3", true);
    a->SetMusicVolume(0.15f);
    EXPECT_EQ(a->MusicVolume(), 0.15f);
}

}  // namespace
