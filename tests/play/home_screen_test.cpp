// The home screen: its layout and motions, its switches writing their keys, and the way to play.

#include "tests/play/play_fixture.h"

#include <filesystem>

#include "src/app/mode_scene.h"
#include "src/app/sound_switches.h"
#include "src/play/play_area.h"

namespace play_test {
namespace {

using engine::Vec2;

class HomeScreenTest : public ScreenTest {
  protected:
    ModeScene* Enter() {
        engine::Director::Get().RunScene(ModeScene::CreateScene());
        return ModeScene::Running();
    }
    static Vec2 Centre(engine::Node* n) { return n->Parent()->ToWorld(n->Position()); }
};

TEST_F(HomeScreenTest, ButtonsArriveInTheBottomRowInTurn) {
    ModeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    struct Case {
        engine::Sprite* button;
        float x;
        float delay;
    };
    const Case cases[] = {{home->RateButton, 270, 0.7f},
                          {home->MoreGamesButton, 370, 0.8f},
                          {home->MusicButton, 470, 0.9f},
                          {home->SoundButton, 570, 1.0f}};
    for (const Case& c : cases) EXPECT_EQ(c.button->Position(), Vec2(c.x, -150));
    Run(0.75);
    EXPECT_GT(home->RateButton->Y(), -150);   // on its way
    EXPECT_EQ(home->SoundButton->Y(), -150);  // still waiting
    Run(0.6);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.button->X(), c.x);
        EXPECT_NEAR(c.button->Y(), 225, 0.01);
    }
    // The title has dropped 500 units onto its resting place and swings about it.
    EXPECT_NEAR(home->Title->Y(), 1250, 0.01);
    EXPECT_NE(home->LevelLabel, nullptr);
}

TEST_F(HomeScreenTest, LevelLabelShowsTheSavedLevel) {
    engine::Settings().SetInt("LevelNumber", 17);
    EXPECT_EQ(Enter()->LevelLabel->Text(), "Level 17");
}

// A store that cannot save (here a folder stands where the file should be) is told once, on the
// first home screen; later home screens stay as they were.
TEST_F(HomeScreenTest, AStoreThatCannotSaveIsToldOnceOnTheHomeScreen) {
    EXPECT_EQ(Enter()->NotSavingLabel, nullptr);  // a store that saves says nothing
    engine::Director::Get().Reset();
    std::string folder = (std::filesystem::temp_directory_path() / "linkloop-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directory(folder + "/settings.db");
    engine::InstallSettings(engine::OpenSettingsFile(folder + "/settings.db"));
    ASSERT_FALSE(engine::Settings().Saving());
    ModeScene* home = Enter();
    ASSERT_NE(home->NotSavingLabel, nullptr);
    EXPECT_EQ(home->NotSavingLabel->Text(), "Progress can't be saved right now");
    EXPECT_EQ(home->NotSavingLabel->Parent(), home);
    Run(1.0);
    engine::Director::Get().Reset();
    EXPECT_EQ(Enter()->NotSavingLabel, nullptr);
    engine::InstallSettings(engine::MakeMemorySettings());
    std::filesystem::remove_all(folder);
}

TEST_F(HomeScreenTest, SwitchesWriteTheirKeysAndTextures) {
    ModeScene* home = Enter();
    Run(1.5);
    // Sound off: no tap sound, the button shows off and the key is written.
    audio_->Clear();
    TapWorld(Centre(home->SoundButton));
    EXPECT_FALSE(Switches().SOUND);
    EXPECT_FALSE(engine::Settings().GetBool("isSOUND"));
    EXPECT_EQ(home->SoundButton->PictureFile(), "ModeSoundOff.png");
    EXPECT_TRUE(Effects().empty());
    EXPECT_FLOAT_EQ(audio_->EffectsVolume(), 0.0001f);
    Run(0.3);
    // Sound on: the tap sound plays while the volume is still near silence.
    TapWorld(Centre(home->SoundButton));
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].file, "button_common.mp3");
    EXPECT_FLOAT_EQ(Effects()[0].effectsVolume, 0.0001f);
    EXPECT_TRUE(Switches().SOUND);
    EXPECT_TRUE(engine::Settings().GetBool("isSOUND"));
    EXPECT_EQ(home->SoundButton->PictureFile(), "ModeSoundOn.png");
    EXPECT_FLOAT_EQ(audio_->EffectsVolume(), 1.0f);
    Run(0.3);
    // Music off and on again: a tap sound each time, the volume follows.
    audio_->Clear();
    TapWorld(Centre(home->MusicButton));
    EXPECT_FALSE(Switches().MUSIC);
    EXPECT_FALSE(engine::Settings().GetBool("isMUSIC"));
    EXPECT_EQ(home->MusicButton->PictureFile(), "ModeMusicOff.png");
    EXPECT_FLOAT_EQ(audio_->MusicVolume(), 0.0001f);
    Run(0.3);
    TapWorld(Centre(home->MusicButton));
    EXPECT_TRUE(engine::Settings().GetBool("isMUSIC"));
    EXPECT_FLOAT_EQ(audio_->MusicVolume(), 0.15f);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"button_common.mp3", "button_common.mp3"}));
}

TEST_F(HomeScreenTest, EntryVolumesFollowTheSwitches) {
    Switches().MUSIC = false;
    Switches().SOUND = true;
    ModeScene* home = Enter();
    EXPECT_FLOAT_EQ(audio_->MusicVolume(), 0.0001f);
    EXPECT_FLOAT_EQ(audio_->EffectsVolume(), 1.0f);
    EXPECT_EQ(home->MusicButton->PictureFile(), "ModeMusicOff.png");
    EXPECT_EQ(home->SoundButton->PictureFile(), "ModeSoundOn.png");
}

TEST_F(HomeScreenTest, RateButtonGatesTouchesForHalfASecond) {
    ModeScene* home = Enter();
    Run(1.5);
    engine::Settings().SetBool("Is_Review_Done", true);
    std::vector<std::string> opened;
    static std::vector<std::string>* sink = nullptr;
    sink = &opened;
    engine::SetOpenLinkHandler([](const std::string& url) { sink->push_back(url); });
    TapWorld(Centre(home->RateButton));
    EXPECT_FALSE(home->TouchEnabled());
    TapWorld(Centre(home->RateButton));  // ignored by the gate
    EXPECT_EQ(opened.size(), 1u);
    Run(0.55);
    EXPECT_TRUE(home->TouchEnabled());
    engine::SetOpenLinkHandler(nullptr);
}

TEST_F(HomeScreenTest, PlayButtonStartsThePlayScreenThroughAFade) {
    ModeScene* home = Enter();
    Run(1.5);
    audio_->Clear();
    TapWorld(Centre(home->PlayButton));
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"button_common.mp3"}));
    Run(0.1);
    EXPECT_TRUE(engine::Director::Get().InTransition());
    Run(0.3);
    EXPECT_FALSE(engine::Director::Get().InTransition());
    ASSERT_NE(play::PlayArea::Running(), nullptr);
    EXPECT_EQ(play::PlayArea::Running()->levelNumber, 1);
}

TEST_F(HomeScreenTest, BackKeyDoesNothing) {
    ModeScene* home = Enter();
    EXPECT_FALSE(home->BackKeyEnabled());
    Run(1.5);
    EXPECT_TRUE(home->BackKeyEnabled());
    engine::Director::Get().KeyPressed(engine::Key::Back);
    engine::Director::Get().KeyReleased(engine::Key::Back);
    Run(0.1);
    EXPECT_EQ(ModeScene::Running(), home);
}

}  // namespace
}  // namespace play_test
