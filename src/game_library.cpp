/*
 * Starts the game on the phone by handing RunGame a full-screen setting and two functions that
 * join the play and tutorial modules to the shell.
 */
#include "src/game_library.h"

#include "src/app/game_run.h"
#include "src/app/mode_scene.h"
#include "src/play/frame_labels.h"
#include "src/play/named_screens.h"
#include "src/play/play_area.h"
#include "src/play/popup_shell.h"
#include "src/tutorial/named_screens.h"
#include "src/tutorial/play_hookup.h"

namespace linkloop {

void ConnectScreens() {
    play::ConnectToHomeScreen();
    play::InstallPopups();
    play::InstallFrameLabels();
    tutorial::InstallPlayHooks();
}

void InstallNamedScreens() {
    play::InstallNamedPlayScreens();
    tutorial::InstallNamedTutorialScreens();
}

}  // namespace linkloop

int SDL_main(int argc, char** argv) {
    linkloop::GameStart start;
    start.fullScreen = true;
    // Only the addresses are passed here, so neither function runs before RunGame is entered.
    start.connectScreens = &linkloop::ConnectScreens;
    start.installNamedScreens = &linkloop::InstallNamedScreens;
    return linkloop::RunGame(argc, argv, start);
}
