/*
 * Builds the home screen as one layer and turns its taps into actions. CreateScene builds the
 * layer and puts it in a HomeScene, the type by which Running later recognises it. Build acts on
 * the start options first, because the level label reads the number they may write, then adds the
 * pictures, the bottom row and the listeners. OnTouchBegan relies on the buttons Build stored. The
 * starters and the two once-only flags belong to the process, so they outlast each home screen.
 */
#include "src/app/mode_scene.h"

#include <cstdio>

#include "engine/settings_store.h"
#include "src/app/game_helper.h"
#include "src/app/game_options.h"
#include "src/app/native_bridge.h"
#include "src/app/played_pack.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "src/app/store_links.h"
#include "src/host/platform.h"

using namespace engine;

namespace {

class HomeScene : public Scene {
  public:
    // Not owning: the scene owns the layer as its child. Null until CreateScene has added it.
    ModeScene* home = nullptr;
};

// Both starters stay null until their setters are called, so each is tested before use.
ModeScene::PlayStarter g_playStarter = nullptr;
ModeScene::AutoplayStarter g_autoplayStarter = nullptr;
bool g_optionsApplied = false;
bool g_toldNotSaving = false;

// --level and --autoplay act once, when the first home screen opens: after the first launch's
// defaults are written, before any level is played.
void ApplyOptionsOnce() {
    // The flag goes up before the options are acted on. A home screen built later in the run
    // leaves the level number alone, so progress made since is not put back to --level. The key
    // follows the pack being played, so with a pack --level moves the pack's own number.
    if (g_optionsApplied) return;
    g_optionsApplied = true;
    const linkloop::GameOptions& options = linkloop::CurrentOptions();
    if (options.level > 0) NativeBridge::SetUserDefaultInt(linkloop::LevelNumberKey(), options.level);
    if (options.autoplay) {
        if (g_autoplayStarter)
            g_autoplayStarter();
        else
            Log("home: --autoplay needs the play screen, and none is connected (ConnectScreens)");
    }
}

Vec2 Pos(float x, float y) {
    return ScaledPos(x, y);
}

// The pointer to member lets one loop make all the buttons of the bottom row and still store each
// in its own field, where the touch handler finds it.
struct BottomButton {
    Sprite* ModeScene::*member;
    const char* picture;
    float x;
    float delay;
};

}  // namespace

std::unique_ptr<Scene> ModeScene::CreateScene() {
    engine::BuildTimer timer("home");
    auto scene = std::make_unique<HomeScene>();
    auto home = std::make_unique<ModeScene>();
    home->Build();
    scene->home = scene->AddChild(std::move(home));
    return scene;
}

// The cast gives null for a scene of another type, so callers must be ready for nullptr.
ModeScene* ModeScene::Running() {
    auto* scene = dynamic_cast<HomeScene*>(Director::Get().RunningScene());
    return scene ? scene->home : nullptr;
}

ModeScene::ModeScene() = default;

void ModeScene::SetPlayStarter(PlayStarter starter) {
    g_playStarter = starter;
}
void ModeScene::SetAutoplayStarter(AutoplayStarter starter) {
    g_autoplayStarter = starter;
}

void ModeScene::Build() {
    ApplyOptionsOnce();
    Background = AddChild(Sprite::Create("ModeBG.png"));
    Background->SetPosition(Pos(320, 568));
    CoverVisibleArea(*Background);

    Title = AddChild(Sprite::Create("ModeTitle.png"));
    Title->SetAnchor({0.5f, 0.9f});
    // Starts 500 above its resting place, and the first move takes the same 500 off again. Neither
    // figure goes through Pos, so they must stay equal for the title to land on Pos(320, 1250).
    Title->SetPosition(Pos(320, 1250) + Vec2{0, 500});
    // The rocking turns add up to zero (1 - 2 + 1), so however often they repeat the title does
    // not slowly tilt away.
    Title->RunAction(
        Sequence(Delay(0.5f), EaseBackOut(MoveBy(0.5f, {0, -500})),
                 RepeatForever(Sequence(RotateBy(0.5f, 1), RotateBy(1.0f, -2), RotateBy(0.5f, 1)))));

    PlayButton = AddChild(Sprite::Create("ModePlay.png"));
    PlayButton->SetPosition(Pos(320, 575));
    PlayButton->RunAction(
        Sequence(Delay(0.5f), RepeatForever(Sequence(ScaleTo(1.0f, 0.9f), ScaleTo(1.0f, 1.0f)))));

    LevelBox = AddChild(Sprite::Create("ModeLvlB.png"));
    LevelBox->SetPosition(Pos(320, 400));
    // A store that lost its keys plays level 1 (see the play screen); say so here too.
    const int level = NativeBridge::GetUserDefaultInt(linkloop::LevelNumberKey());
    char text[32];
    std::snprintf(text, sizeof text, "Level %i", level < 1 ? 1 : level);
    LevelLabel = LevelBox->AddChild(Label::Create(text, "JELLEE-ROMAN.TTF", 40));
    LevelLabel->SetOutline(Color{104, 25, 4, 255}, 2);
    LevelLabel->SetFitSize({LevelBox->ContentSize().width - 30, 0});
    LevelLabel->SetPosition(LevelBox->ContentSize().width * 0.5f, LevelBox->ContentSize().height * 0.5f);

    // A level pack says whose levels these are, under the level box.
    if (const board::LevelPack* pack = linkloop::PlayedPack()) {
        Label* name = AddChild(Label::Create(pack->name, "JELLEE-ROMAN.TTF", 30));
        name->SetOutline(Color{104, 25, 4, 255}, 2);
        name->SetFitSize({LevelBox->ContentSize().width + 120, 0});
        name->SetPosition(Pos(320, 400) - Vec2{0, LevelBox->ContentSize().height * 0.5f + 24});
    }

    // Once per run, and only on the home screen: the player learns that progress is kept for now
    // but not saved (the save file is read-only, locked, or on a full disk; the log says which).
    if (!engine::Settings().Saving() && !g_toldNotSaving) {
        // Later home screens of the run skip this block and keep NotSavingLabel null even if the
        // store still cannot save, so the label is no test of whether saving works.
        g_toldNotSaving = true;
        NotSavingLabel = AddChild(Label::Create("Progress can't be saved right now", "JELLEE-ROMAN.TTF", 26));
        NotSavingLabel->SetOutline(Color{104, 25, 4, 255}, 2);
        NotSavingLabel->SetPosition(Pos(320, 325));
    }

    // The music and sound pictures are picked from the switches as they stand now; after this only
    // the touch handler changes them.
    const BottomButton row[] = {
        {&ModeScene::RateButton, "ModeRateUs.png", 270, 0.7f},
        {&ModeScene::MoreGamesButton, "ModeMoreGames.png", 370, 0.8f},
        {&ModeScene::MusicButton, Switches().MUSIC ? "ModeMusicOn.png" : "ModeMusicOff.png", 470, 0.9f},
        {&ModeScene::SoundButton, Switches().SOUND ? "ModeSoundOn.png" : "ModeSoundOff.png", 570, 1.0f},
    };
    for (const BottomButton& b : row) {
        Sprite* button = AddChild(Sprite::Create(b.picture));
        const float x = Pos(b.x, 0).x;
        button->SetPosition(x, -150);
        // The target keeps the same x, so each button rises straight up from below. The delays are
        // 0.1 s apart and the move takes 0.2 s: the rate button arrives at 0.9 s and the sound
        // button last, at 1.2 s.
        button->RunAction(Sequence(Delay(b.delay), EaseBackOut(MoveTo(0.2f, {x, Pos(0, 225).y}))));
        this->*b.member = button;
    }

    BottomStrip = AddChild(Sprite::Create("DDBlack_Part.png"), 1000);
    FitBannerStrip(*BottomStrip);

    // Only the first touch of an event counts, and the empty check guards the call to front().
    touchListener_ = AddTouchListener(TouchAllAtOnce{[this](const std::vector<Touch>& touches) {
                                                         if (!touches.empty())
                                                             OnTouchBegan(touches.front().location);
                                                     },
                                                     {},
                                                     {},
                                                     {}});
    // The back key does nothing here; the listener only wakes after 1.5 s, like the play screen's.
    backListener_ = AddKeyListener(KeyHandlers{[](Key) {}, [](Key) {}});
    backListener_->SetEnabled(false);
    ScheduleOnce("back key", 1.5f, [this] { backListener_->SetEnabled(true); });

    GameHelper::ApplySwitchVolumes();
    host::Platform().RefreshBanner();
}

// Build must have run, as the listener is used without a null check. The pause ends by the timer
// or by an earlier call to set_touch_on.
void ModeScene::set_touch_off(float seconds) {
    touchListener_->SetEnabled(false);
    ScheduleOnce("touch on", seconds, [this] { set_touch_on(); });
}

void ModeScene::set_touch_on() {
    // Drops a pending timer when touches are turned on early. Left running, it could cut short a
    // pause begun after this call.
    Unschedule("touch on");
    touchListener_->SetEnabled(true);
}

// False before Build as well, when there is no listener yet.
bool ModeScene::TouchEnabled() const {
    return touchListener_ && touchListener_->Enabled();
}
bool ModeScene::BackKeyEnabled() const {
    return backListener_ && backListener_->Enabled();
}

// The point is brought into the layer's own space, because the buttons' boxes are measured in
// their parent's. The tests form one chain, so a tap works one button at most, and the earlier
// test wins where boxes overlap. The touch pause is not checked here: it acts on the listener, so
// a direct call still goes through.
void ModeScene::OnTouchBegan(Vec2 worldPoint) {
    const Vec2 p = ToNode(worldPoint);
    if (RateButton->BoundingBox().Contains(p)) {
        GameHelper::Scale_in_out_once(RateButton);
        GameHelper::Tap_sound();
        // Half a second without touches keeps a quick second tap from asking for the page or the
        // review again.
        set_touch_off(0.5f);
        if constexpr (host::flgAmazon)
            OpenLink("");
        else if (NativeBridge::GetUserDefaultBool(keys::Is_Review_Done))
            OpenLink(links::kGameStorePage);
        else
            host::Platform().RequestReview();
    } else if (MoreGamesButton->BoundingBox().Contains(p)) {
        GameHelper::Scale_in_out_once(MoreGamesButton);
        GameHelper::Tap_sound();
        set_touch_off(0.5f);
        OpenLink(host::flgAmazon ? links::kBrandSearchPage : links::kDeveloperStorePage);
    } else if (SoundButton->BoundingBox().Contains(p)) {
        GameHelper::Scale_in_out_once(SoundButton);
        // Switching off plays no tap sound.
        if (Switches().SOUND) {
            SoundButton->SetTexture("ModeSoundOff.png");
            GameHelper::SetSoundSwitch(false);
        } else {
            // Played before the volume comes back up, so this tap itself is not heard.
            GameHelper::Tap_sound();
            SoundButton->SetTexture("ModeSoundOn.png");
            GameHelper::SetSoundSwitch(true);
        }
    } else if (MusicButton->BoundingBox().Contains(p)) {
        GameHelper::Scale_in_out_once(MusicButton);
        GameHelper::Tap_sound();
        // The sound and music buttons do not pause touches, so each tap flips the switch again.
        // The picture changes in the same branch as the switch, which keeps the two in step.
        if (Switches().MUSIC) {
            MusicButton->SetTexture("ModeMusicOff.png");
            GameHelper::SetMusicSwitch(false);
        } else {
            MusicButton->SetTexture("ModeMusicOn.png");
            GameHelper::SetMusicSwitch(true);
        }
    } else if (PlayButton->BoundingBox().Contains(p)) {
        GameHelper::Tap_sound();
        if (g_playStarter)
            g_playStarter(0.25f);
        else
            Log("home: no play screen is connected (ConnectScreens)");
    }
}
