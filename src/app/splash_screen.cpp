#include "src/app/splash_screen.h"

#include "src/app/mode_scene.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/frame_report.h"
#include "engine/log.h"
#include "engine/picture_preload.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "src/app/game_helper.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/sound_switches.h"
#include "src/host/platform.h"

namespace {
constexpr const char* kBackdrop = "portrait-splash-screen.png";
constexpr const char* kLogo = "portrait_splash_screen.png";
}  // namespace

std::unique_ptr<engine::Scene> MakeHomeScene() {
    return ModeScene::CreateScene();
}

std::unique_ptr<engine::Scene> SplashScreen::createScene() {
    engine::BuildTimer timer("splash");
    auto scene = engine::Scene::Create();
    scene->SetName("splash");
    scene->AddChild(std::make_unique<SplashScreen>());
    return scene;
}

SplashScreen::SplashScreen() {
    // The splash cannot be skipped: the back key and touches are heard and do nothing.
    AddKeyListener(engine::KeyHandlers{[](engine::Key) {}, [](engine::Key) {}});
    AddTouchListener(engine::TouchAllAtOnce{
        [](const std::vector<engine::Touch>&) {}, [](const std::vector<engine::Touch>&) {},
        [](const std::vector<engine::Touch>&) {}, [](const std::vector<engine::Touch>&) {}});

    // The first picture is the backdrop and covers the window; the second, drawn over it, is the
    // logo on a clear ground and keeps its size in the middle, where every shape shows all of it.
    engine::MarkDrawnStretched(kBackdrop);
    auto* backdrop = AddChild(engine::Sprite::Create(kBackdrop));
    backdrop->SetPosition(ScaledPos(320, 568));
    CoverVisibleArea(*backdrop);
    AddChild(engine::Sprite::Create(kLogo))->SetPosition(ScaledPos(320, 568));

    // With a window the splash's seconds are real time: the next screens' pictures are read
    // meanwhile, off the frame. (Headless, the splash passes in a blink; screens read their own.)
    if (const engine::Renderer* renderer = engine::Director::Get().GetRenderer();
        renderer && !renderer->IsHeadless())
        engine::StartPreloading(engine::Director::Get().PixelsPerUnit());

    Load_Spine_Data();
    ScheduleOnce("gotoHome", kSecondsShown, [this] { gotoHome(); });
}

SplashScreen::~SplashScreen() {
    engine::ReleasePicture(kBackdrop);
    engine::ReleasePicture(kLogo);
}

void SplashScreen::Load_Spine_Data() {
    auto& store = engine::Settings();
    if (!store.GetBool(keys::isGameLaunchFirstTime)) {
        // One flush for the whole block: a crash part-way leaves either no defaults at all (and
        // the next launch writes them) or all of them, never "launched" with zero coins.
        store.SetBool(keys::isGameLaunchFirstTime, true);
        store.SetBool(keys::Is_Review_Done, false);
        store.SetBool(keys::isMUSIC, true);
        store.SetBool(keys::isSOUND, true);
        store.SetBool(keys::isVIBRATE, true);
        store.SetInt(keys::Demo_Play, 0);
        store.SetInt(keys::TotalCoins, 200);
        store.SetInt(keys::LevelNumber, 1);
        store.Flush();
    }

    // The track starts once per process and loops for its whole life; later screens only change
    // its volume.
    if (!engine::Audio().IsMusicPlaying()) engine::Audio().PlayMusic("BGSound.mp3", true);
    engine::Audio().SetMusicVolume(GameHelper::kQuietVolume);

    Switches().SOUND = store.GetBool(keys::isSOUND);
    Switches().MUSIC = store.GetBool(keys::isMUSIC);
    Switches().VIBRATE = store.GetBool(keys::isVIBRATE);
}

void SplashScreen::gotoHome() {
    if constexpr (host::flgAmazon) host::Platform().StoreVariantCall();
    host::Platform().ForgetRewardedOutcome();
    host::Platform().ShowBanner();
    engine::Director::Get().ReplaceScene(MakeHomeScene(), {engine::TransitionKind::FadeThroughBlack, 0.5f});
}
