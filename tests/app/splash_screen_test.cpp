/*
 * Launches the whole application on the fixture's director and recording audio, then checks what
 * the splash leaves behind: settings, sound switches, music calls and the running scene. Tests
 * that need earlier settings put them in the store before Launch(), because launching reads them
 * and decides whether to write the defaults. Time passes only through Run(), which steps the
 * director in frames of a sixtieth of a second, so the timing checks do not depend on the
 * machine's speed.
 */
#include "src/app/splash_screen.h"

#include "engine/sprite.h"
#include "engine/texture.h"
#include "src/app/application.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "src/host/native_ad_network.h"
#include "tests/app/shell_fixture.h"

namespace {

using engine::RecordingAudio;
using engine::Settings;
using Op = RecordingAudio::Op;

class SplashScreenTest : public apptest::ShellTest {
  protected:
    // Launches as the game does, on a frame of the splash art's shape.
    void Launch() {
        app_ = std::make_unique<Application>();
        app_->FinishLaunching();
    }
    // The application is destroyed before the base class resets the director, so the order of
    // these two calls matters.
    void TearDown() override {
        app_.reset();
        apptest::ShellTest::TearDown();
    }
    // Stays null until Launch(), which leaves a test free to prepare or replace the settings
    // first.
    std::unique_ptr<Application> app_;
};

TEST_F(SplashScreenTest, FirstLaunchWritesTheDefaults) {
    Launch();
    auto& s = Settings();
    // The flag reads against its name: true means that a first launch has already happened. The
    // fixture's fresh memory store has no such key, which reads as false and so leads to the
    // defaults.
    EXPECT_TRUE(s.GetBool(keys::isGameLaunchFirstTime));
    // Has() is asked as well because an absent key also reads as false; the same goes for the zero
    // of Demo_Play below.
    EXPECT_TRUE(s.Has(keys::Is_Review_Done));
    EXPECT_FALSE(s.GetBool(keys::Is_Review_Done));
    EXPECT_TRUE(s.GetBool(keys::isMUSIC));
    EXPECT_TRUE(s.GetBool(keys::isSOUND));
    EXPECT_TRUE(s.GetBool(keys::isVIBRATE));
    EXPECT_TRUE(s.Has(keys::Demo_Play));
    EXPECT_EQ(s.GetInt(keys::Demo_Play), 0);
    EXPECT_EQ(s.GetInt(keys::TotalCoins), 200);
    EXPECT_EQ(s.GetInt(keys::LevelNumber), 1);
    EXPECT_EQ(s.GetFloat(keys::AdScale), 1.0f);
    // The fixture turned music and sound off, so finding them on shows that launching set the
    // switches and not just the store.
    EXPECT_TRUE(Switches().MUSIC);
    EXPECT_TRUE(Switches().SOUND);
    EXPECT_TRUE(Switches().VIBRATE);
    // The music starts looping, nearly silent until the home screen raises it.
    ASSERT_EQ(audio_->CallsOf(Op::PlayMusic).size(), 1u);
    EXPECT_EQ(audio_->CallsOf(Op::PlayMusic)[0].file, "BGSound.mp3");
    EXPECT_TRUE(audio_->CallsOf(Op::PlayMusic)[0].loop);
    EXPECT_EQ(audio_->MusicVolume(), 0.0001f);
}

TEST_F(SplashScreenTest, SecondLaunchKeepsWhatThePlayerChanged) {
    auto& s = Settings();
    // Marks the store as launched before. Most values that follow differ from the defaults (35
    // coins against 200, level 12 against 1), so a default written over them would show.
    s.SetBool(keys::isGameLaunchFirstTime, true);
    s.SetBool(keys::isMUSIC, false);
    s.SetBool(keys::isSOUND, true);
    s.SetBool(keys::isVIBRATE, false);
    s.SetInt(keys::TotalCoins, 35);
    s.SetInt(keys::LevelNumber, 12);
    s.SetBool(keys::Is_Review_Done, true);
    s.Flush();
    Launch();
    EXPECT_FALSE(s.GetBool(keys::isMUSIC));
    EXPECT_EQ(s.GetInt(keys::TotalCoins), 35);
    EXPECT_EQ(s.GetInt(keys::LevelNumber), 12);
    EXPECT_TRUE(s.GetBool(keys::Is_Review_Done));
    // This key was not set above, so its absence shows that the first-launch block was skipped and
    // not merely overruled value by value.
    EXPECT_FALSE(s.Has(keys::Demo_Play));
    EXPECT_FALSE(Switches().MUSIC);
    // Sound is saved as on while the fixture starts it off, so this proves that the saved value
    // was loaded into the switch.
    EXPECT_TRUE(Switches().SOUND);
    EXPECT_FALSE(Switches().VIBRATE);
    // The music plays all the same, at near silence.
    EXPECT_TRUE(audio_->IsMusicPlaying());
    EXPECT_EQ(audio_->MusicVolume(), 0.0001f);
}

// The defaults are one transaction: whatever moment a crash hits, the file holds either none of
// them or all of them, never "launched before" with no coins.
TEST_F(SplashScreenTest, FirstLaunchDefaultsLandInOneFlush) {
    const std::string path = Path("settings.db");
    engine::InstallSettings(engine::OpenSettingsFile(path));
    int flushes = 0;
    // Passes each call on to a real file store and adds a check after every flush. A local struct
    // cannot use the test's local variables, so the path and a pointer to the counter are handed
    // in as members. The counter lives in the test because ownership of the watch moves to
    // InstallSettings.
    struct Watch : engine::SettingsStore {
        std::unique_ptr<engine::SettingsStore> inner;
        int* flushes;
        std::string path;
        int GetInt(const std::string& k) const override { return inner->GetInt(k); }
        bool GetBool(const std::string& k) const override { return inner->GetBool(k); }
        float GetFloat(const std::string& k) const override { return inner->GetFloat(k); }
        std::string GetString(const std::string& k) const override { return inner->GetString(k); }
        bool Has(const std::string& k) const override { return inner->Has(k); }
        void SetInt(const std::string& k, int v) override { inner->SetInt(k, v); }
        void SetBool(const std::string& k, bool v) override { inner->SetBool(k, v); }
        void SetFloat(const std::string& k, float v) override { inner->SetFloat(k, v); }
        void SetString(const std::string& k, const std::string& v) override { inner->SetString(k, v); }
        std::map<std::string, engine::SettingValue> All() const override { return inner->All(); }
        void Flush() override {
            inner->Flush();
            ++*flushes;
            // What a crash right now would leave behind:
            auto disk = engine::OpenSettingsFile(path);
            // With the flag absent nothing is checked, since a file with none of the defaults is
            // allowed. Once the flag is in the file, the coins, the level and the sound setting
            // must be there too.
            if (disk->GetBool(keys::isGameLaunchFirstTime)) {
                EXPECT_EQ(disk->GetInt(keys::TotalCoins), 200) << "flush " << *flushes;
                EXPECT_EQ(disk->GetInt(keys::LevelNumber), 1) << "flush " << *flushes;
                EXPECT_TRUE(disk->GetBool(keys::isSOUND)) << "flush " << *flushes;
            }
        }
    };
    auto watch = std::make_unique<Watch>();
    watch->inner = engine::OpenSettingsFile(path);
    watch->flushes = &flushes;
    watch->path = path;
    engine::InstallSettings(std::move(watch));
    Launch();
    // Without at least one flush the checks inside Watch would never have run and the test would
    // pass without testing anything.
    EXPECT_GE(flushes, 1);
    EXPECT_EQ(engine::OpenSettingsFile(path)->GetInt(keys::TotalCoins), 200);
}

TEST_F(SplashScreenTest, ShowsBothPicturesCentredAndLeavesAfterFourAndAHalfSeconds) {
    Launch();
    engine::Scene* splashScene = engine::Director::Get().RunningScene();
    ASSERT_NE(splashScene, nullptr);
    ASSERT_EQ(splashScene->Children().size(), 1u);
    auto* splash = dynamic_cast<SplashScreen*>(splashScene->Children()[0].get());
    ASSERT_NE(splash, nullptr);
    std::vector<std::string> pictures;
    for (const auto& child : splash->Children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        ASSERT_NE(sprite, nullptr);
        // The centre of the 640 by 1136 design size, passed through the same scaling helper that
        // the app code offers for positions.
        EXPECT_EQ(sprite->Position(), ScaledPos(320, 568));
        // A sprite without a texture adds an empty name, so the list comparison below fails
        // cleanly instead of a null pointer being followed.
        pictures.push_back(sprite->GetTexture() ? sprite->GetTexture()->Name() : "");
    }
    EXPECT_EQ(pictures,
              (std::vector<std::string>{"portrait-splash-screen.png", "portrait_splash_screen.png"}));

    // Taps and the back key all through the splash change nothing.
    const auto before = Settings().All();
    auto& d = engine::Director::Get();
    for (int i = 0; i < 4; ++i) {
        Run(1.0f);
        d.TouchBeganAt(0, {270, 480});
        d.TouchEndedAt(0, {270, 480});
        d.KeyPressed(engine::Key::Back);
        d.KeyReleased(engine::Key::Back);
        EXPECT_EQ(d.RunningScene(), splashScene);
        EXPECT_FALSE(d.InTransition());
    }
    // Four rounds of one second have passed, so this reaches 4.45 s, just before the change is
    // due. The next 0.1 s goes to 4.55 s, past the 4.5 s mark, and the 0.6 s after that is enough
    // for another scene to be running.
    Run(0.45f);
    EXPECT_FALSE(d.InTransition());
    Run(0.1f);
    EXPECT_TRUE(d.InTransition());  // the fade to the home screen has begun
    Run(0.6f);
    EXPECT_NE(d.RunningScene(), splashScene);
    // Compares the whole store with the snapshot taken before the taps, so a key added, removed or
    // changed by them or by the move to the next scene would show.
    EXPECT_EQ(Settings().All(), before);
}

// A banner's space given back: the mediation asks the application to ease the scene back.
TEST_F(SplashScreenTest, BannerSpaceGivenBackRestoresTheSceneScale) {
    Launch();
    engine::Scene* scene = engine::Director::Get().RunningScene();
    // Sets up the state that a shown banner leaves: the scene squeezed to 0.8 in height and the
    // same factor saved under AdScale. Launch() has to come first, as it provides the running
    // scene.
    scene->SetScale(1.0f, 0.8f);
    Settings().SetFloat(keys::AdScale, 0.8f);
    NativeAdNetwork::bannerAdScaleFaild();
    // The scale is eased back over frames, so the director must run before the result is read; six
    // frames have to be enough.
    Run(0.1f);
    EXPECT_EQ(scene->ScaleX(), 1.0f);
    EXPECT_EQ(scene->ScaleY(), 1.0f);
    // The saved factor has to return to 1 together with the scene, or the two would disagree.
    EXPECT_EQ(Settings().GetFloat(keys::AdScale), 1.0f);
}

}  // namespace
