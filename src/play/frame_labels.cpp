// What the frame report files each frame under: the screen on show and the popup open on it, so
// that a slow popup stands out from the screen under it.

#include <string>

#include "engine/director.h"
#include "engine/frame_report.h"
#include "engine/layer.h"
#include "src/app/mode_scene.h"
#include "src/app/rate_us_popup.h"
#include "src/play/frame_labels.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"

namespace play {
namespace {

std::string FrameLabel() {
    std::string label;
    if (PlayArea* area = PlayArea::Running()) {
        label = "play";
        if (PopupShell* shell = PopupShell::Of(*area))
            if (const char* popup = shell->Popups().OpenPopupName()) label += std::string(" + ") + popup;
        if (Tutorial().isOpen && Tutorial().isOpen()) label += " + tutorial";
    } else if (ModeScene::Running()) {
        label = "home";
    } else {
        const engine::Scene* scene = engine::Director::Get().RunningScene();
        label = scene && !scene->Name().empty() ? scene->Name() : "other";
    }
    if (RateUsState().isRateUsPopup) label += " + rate us";
    return label;
}

}  // namespace

void InstallFrameLabels() {
    engine::SetFrameLabelSource(&FrameLabel);
}

}  // namespace play
