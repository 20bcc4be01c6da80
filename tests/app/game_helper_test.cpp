/*
 * Checks the sound, vibration and button pulse helpers against recorded audio calls and actions
 * that really run. The switch checks first set both volumes to 0.5, which none of the rules
 * produces, so an untouched volume can be told from a rewritten one. A switch that is off shows as
 * a volume of 0.0001, not as a missing call.
 */
#include "src/app/game_helper.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "src/app/application.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "tests/app/shell_fixture.h"

namespace {

using engine::RecordingAudio;
using Op = RecordingAudio::Op;

class GameHelperTest : public apptest::ShellTest {};

TEST_F(GameHelperTest, TapSoundIsOneButtonEffectAtUnitGainEvenWithSoundOff) {
    for (bool sound : {true, false}) {
        audio_->Clear();
        GameHelper::SetSoundSwitch(sound);
        GameHelper::Tap_sound();
        const auto effects = audio_->CallsOf(Op::PlayEffect);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].file, "button_common.mp3");
        EXPECT_FALSE(effects[0].loop);
        EXPECT_EQ(effects[0].pitch, 1.0f);
        EXPECT_EQ(effects[0].pan, 0.0f);
        EXPECT_EQ(effects[0].gain, 1.0f);
        // A switch that is off silences through the volume, never by skipping the call.
        EXPECT_EQ(effects[0].effectsVolume, sound ? 1.0f : 0.0001f);
    }
}

// Who sets which volume, for every combination of the two switches.
TEST_F(GameHelperTest, VolumeRules) {
    for (bool music : {false, true}) {
        for (bool sound : {false, true}) {
            SCOPED_TRACE(std::string("music ") + (music ? "on" : "off") + ", sound " +
                         (sound ? "on" : "off"));
            Switches().MUSIC = music;
            Switches().SOUND = sound;
            // Moved off every expected value, so ApplySwitchVolumes has to write both volumes
            // itself.
            audio_->SetMusicVolume(0.5f);
            audio_->SetEffectsVolume(0.5f);

            GameHelper::ApplySwitchVolumes();  // home screen entry
            EXPECT_EQ(audio_->MusicVolume(), music ? 0.15f : 0.0001f);
            EXPECT_EQ(audio_->EffectsVolume(), sound ? 1.0f : 0.0001f);

            // Both volumes drop whatever the switches say, and coming back must give the same
            // values as entering the home screen did.
            GameHelper::QuietForBackground();
            EXPECT_EQ(audio_->MusicVolume(), 0.0001f);
            EXPECT_EQ(audio_->EffectsVolume(), 0.0001f);

            GameHelper::RestoreFromBackground();
            EXPECT_EQ(audio_->MusicVolume(), music ? 0.15f : 0.0001f);
            EXPECT_EQ(audio_->EffectsVolume(), sound ? 1.0f : 0.0001f);
        }
    }
}

TEST_F(GameHelperTest, SwitchesChangeTheGlobalTheVolumeAndTheSavedKeyTogether) {
    // The music and sound fields say which volume a setter may move. The vibration switch has
    // neither, so both volumes must stay at 0.5 there.
    const struct {
        void (*set)(bool);
        bool* global;
        const char* key;
        bool music;  // which volume follows it
        bool sound;
    } switches[] = {
        {&GameHelper::SetMusicSwitch, &Switches().MUSIC, keys::isMUSIC, true, false},
        {&GameHelper::SetSoundSwitch, &Switches().SOUND, keys::isSOUND, false, true},
        {&GameHelper::SetVibrateSwitch, &Switches().VIBRATE, keys::isVIBRATE, false, false},
    };
    for (const auto& sw : switches) {
        // Off, on and off again covers both directions of change, whatever state the switch
        // started in.
        for (bool on : {false, true, false}) {
            SCOPED_TRACE(std::string(sw.key) + (on ? " on" : " off"));
            audio_->SetMusicVolume(0.5f);
            audio_->SetEffectsVolume(0.5f);
            sw.set(on);
            EXPECT_EQ(*sw.global, on);
            EXPECT_TRUE(engine::Settings().Has(sw.key));
            EXPECT_EQ(engine::Settings().GetBool(sw.key), on);
            EXPECT_EQ(audio_->MusicVolume(), sw.music ? (on ? 0.15f : 0.0001f) : 0.5f);
            EXPECT_EQ(audio_->EffectsVolume(), sw.sound ? (on ? 1.0f : 0.0001f) : 0.5f);
        }
    }
}

TEST_F(GameHelperTest, ApplicationQuietsAndRestoresOnBackgroundAndForeground) {
    // The choices are saved before FinishLaunching, so the app is launched with music off and
    // sound on.
    engine::Settings().SetBool(keys::isGameLaunchFirstTime, true);
    engine::Settings().SetBool(keys::isMUSIC, false);
    engine::Settings().SetBool(keys::isSOUND, true);
    Application app;
    app.FinishLaunching();
    GameHelper::ApplySwitchVolumes();
    auto& d = engine::Director::Get();
    d.EnterBackground();
    EXPECT_TRUE(d.IsPaused());
    EXPECT_EQ(audio_->MusicVolume(), 0.0001f);
    EXPECT_EQ(audio_->EffectsVolume(), 0.0001f);
    EXPECT_TRUE(audio_->IsMusicPlaying());  // quieted, not stopped
    d.EnterForeground();
    EXPECT_FALSE(d.IsPaused());
    EXPECT_EQ(audio_->MusicVolume(), 0.0001f);  // music is off: it stays near silent
    EXPECT_EQ(audio_->EffectsVolume(), 1.0f);
    EXPECT_TRUE(audio_->CallsOf(Op::StopMusic).empty());
}

// The inner scope ends the application's life before the recording is read, so its destructor must
// have made the one shutdown call by then.
TEST_F(GameHelperTest, ApplicationShutsTheAudioDown) {
    { Application app; }
    EXPECT_EQ(audio_->CallsOf(Op::Shutdown).size(), 1u);
}

TEST_F(GameHelperTest, VibratesOnlyWhileTheSwitchIsOn) {
    // Static so that the handler can reach it without a capture, and cleared because a static
    // keeps its contents if the test runs again in the same process.
    static std::vector<float> buzzes;
    buzzes.clear();
    engine::SetVibrateHandler([](float seconds) { buzzes.push_back(seconds); });
    Switches().VIBRATE = false;
    GameHelper::Vibrate();
    Switches().VIBRATE = true;
    GameHelper::Vibrate();
    // Takes the handler out before leaving, so later tests do not write into this list.
    engine::SetVibrateHandler(nullptr);
    EXPECT_EQ(buzzes, std::vector<float>{0.02f});
}

TEST_F(GameHelperTest, PulseStopsOtherActionsAndRestartsFromTheCurrentScale) {
    auto scene = engine::Scene::Create();
    auto* button = scene->AddChild(engine::Layer::Create());
    engine::Director::Get().RunScene(std::move(scene));
    // Two competing actions for the pulse to stop: after half a second the scale is near 0.75,
    // halfway from 1 to 0.5, and the slide has covered about 5 of its 100 units.
    button->RunAction(
        engine::RepeatForever(engine::Sequence(engine::ScaleTo(1.0f, 0.5f), engine::ScaleTo(1.0f, 1.0f))));
    button->RunAction(engine::MoveBy(10.0f, {100, 0}));
    Run(0.5f);
    ASSERT_LT(button->Scale(), 0.9f);
    const engine::Vec2 stoppedAt = button->Position();

    GameHelper::Scale_in_out_once(button);
    EXPECT_EQ(button->NumberOfRunningActions(), 1);
    // The way from about 0.75 to 0.9 takes 0.1 seconds, so the scale should now be near 0.83.
    Run(0.05f);
    // Halfway to 0.9 from where the breathing left it, and nothing else moves it any more.
    EXPECT_GT(button->Scale(), 0.6f);
    EXPECT_LT(button->Scale(), 0.9f);
    EXPECT_EQ(button->Position(), stoppedAt);
    Run(0.05f);
    EXPECT_NEAR(button->Scale(), 0.9f, 0.01f);
    // Pressed again mid-way: starts again from the current scale.
    Run(0.05f);
    // The first pulse is on its way back up to 1 here. Left alone it would keep rising, so a
    // smaller value one frame later shows that the second press started it again.
    const float mid = button->Scale();
    GameHelper::Scale_in_out_once(button);
    Run(1.0f / 60.0f);
    EXPECT_LT(button->Scale(), mid);
    Run(0.3f);
    // The pulse must end at exactly 1, not at the scale it started from, so repeated presses do
    // not leave the button shrunken.
    EXPECT_EQ(button->Scale(), 1.0f);
    EXPECT_FALSE(button->IsRunningAction());
    GameHelper::Scale_in_out_once(nullptr);  // a missing button is ignored
}

}  // namespace
