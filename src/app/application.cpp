/*
 * Connects the game to the engine's director and the host: surface attributes, screen layout,
 * preloading, the first scene, and the move to the background and back. FinishLaunching fixes the
 * layout and installs the handlers before it opens a scene, so that scene is built for the current
 * frame. Later window changes return through AdaptToWindow, and the lifecycle handlers lead to
 * EnterBackground and EnterForeground until the destructor removes them.
 */
#include "src/app/application.h"

#include <SDL.h>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/picture_preload.h"
#include "src/app/game_helper.h"
#include "src/app/game_options.h"
#include "src/app/mode_scene.h"
#include "src/app/named_screens.h"
#include "src/app/native_bridge.h"
#include "src/app/played_pack.h"
#include "src/app/screen_adaptation.h"
#include "src/app/settings_keys.h"
#include "src/app/splash_screen.h"
#include "src/host/platform.h"

// The lifecycle handlers capture this object, so they are removed before it goes and before the
// audio they use shuts down.
Application::~Application() {
    engine::Director::Get().SetLifecycleHandlers(nullptr, nullptr);
    engine::Director::Get().SetResizeHandler(nullptr);
    engine::Audio().Shutdown();
}

// SDL applies these when it creates the window; setting them later does not change an existing
// one.
void Application::RequestSurfaceAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

void PreloadAds() {
    host::Platform().PreloadAds();
}

namespace {

void AdaptToFrame() {
    auto& director = engine::Director::Get();
    const ScreenLayout layout = ComputeScreenLayout(director.FrameSize());
    PublishScreenLayout(layout);
    director.SetDesignResolution(Screen().designResolutionSize, layout.fixedWidth
                                                                    ? engine::ResolutionPolicy::FixedWidth
                                                                    : engine::ResolutionPolicy::FixedHeight);
}

}  // namespace

// Replacing the scene makes the home screen lay itself out from the newly published values.
void Application::AdaptToWindow() {
    AdaptToFrame();
    if (ModeScene::Running()) engine::Director::Get().ReplaceScene(ModeScene::CreateScene());
}

void Application::FinishLaunching() {
    auto& director = engine::Director::Get();
    AdaptToFrame();
    director.SetResizeHandler([] { AdaptToWindow(); });
    director.SetFrameInterval(1.0f / 60.0f);
    director.SetLifecycleHandlers([this] { EnterBackground(); }, [this] { EnterForeground(); });

    NativeBridge::SetUserDefaultFloat(keys::AdScale, 1.0f);
    NativeBridge::AnswerHostRequests();
    // The home screen's pictures, read during the splash with those the other screens name.
    engine::AddPicturesToPreload({"ModeBG.png"}, engine::PreloadAs::Stretched);  // covers the window
    engine::AddPicturesToPreload({"ModeTitle.png", "ModePlay.png", "ModeLvlB.png", "ModeRateUs.png",
                                  "ModeMoreGames.png", "ModeMusicOn.png", "ModeSoundOn.png",
                                  "DDBlack_Part.png"});
    // May be empty, as the constructor's default is. It runs before the editor starter and the
    // first scene are looked at below.
    if (connectScreens_) connectScreens_();
    // When the mediation gives a banner's space back, the running scene eases back to its scale.
    host::Platform().SetSceneScaler([](float scaleX, float scaleY, float seconds) {
        // The scene is looked up when the host calls, not captured, since it may have changed by
        // then; with none running the request is dropped.
        if (engine::Scene* scene = engine::Director::Get().RunningScene())
            scene->RunAction(engine::ScaleTo(seconds, scaleX, scaleY));
    });
    PreloadAds();
    const NamedScreen* opened = FindNamedScreen(linkloop::CurrentOptions().open);
    const std::string& edit = linkloop::CurrentOptions().edit;
    // An edit request wins over a named screen, but needs a registered editor starter. Without
    // one, the named screen opens if it was found, and otherwise the splash.
    if (!edit.empty() && linkloop::EditorStarter())
        linkloop::EditorStarter()(edit);
    else if (opened)
        opened->open();
    else
        director.RunScene(SplashScreen::createScene());
}

// Changes volumes but not the player's switches, which EnterForeground needs to decide what to
// turn up again.
void Application::EnterBackground() {
    engine::Director::Get().Pause();
    GameHelper::QuietForBackground();
}

void Application::EnterForeground() {
    engine::Director::Get().Resume();
    GameHelper::RestoreFromBackground();
}
