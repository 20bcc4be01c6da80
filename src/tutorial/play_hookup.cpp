/*
 * Gives the play screen four callbacks: two that open the tutorial popup, one that tells whether
 * it is up, and one that finds the point whose tap closes it. The opening ones write DemoNum
 * before creating the popup, because the popup reads it while building itself to choose its first
 * page.
 */
#include "src/tutorial/play_hookup.h"

#include "engine/engine.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/tutorial/tutorial_popup.h"
#include "src/tutorial/tutorial_state.h"

namespace tutorial {

namespace {

void IntroEnded(play::PlayArea& area) {
    // Every level start begins from the index; a first appearance picks its topic.
    TutorialFlags().DemoNum = kIndexPage;
    // Claiming also records the topic as shown, so a claimed topic has to be opened below or it
    // would not come up by itself again.
    const int topic = ClaimFirstAppearanceTopic(area.model);
    if (topic == kIndexPage) return;
    TutorialFlags().DemoNum = topic;
    engine::Log("tutorial: level %d opens topic %d", area.levelNumber, topic);
    OpenTutorialPopup(area);
}

void OpenIndex(play::PlayArea& area) {
    // DemoNum must not change under an open popup, whose close button reads it to choose between
    // closing and returning to the index.
    if (FindTutorialPopup(area)) return;
    TutorialFlags().DemoNum = kIndexPage;
    OpenTutorialPopup(area);
}

bool IsOpen() {
    return TutorialFlags().isTutorialPop;
}

// Leaves world untouched when it returns false, which includes the animations during which
// OnTouchBegan would drop the tap.
bool CloseTap(engine::Vec2& world) {
    play::PlayArea* area = play::PlayArea::Running();
    if (!area) return false;
    TutorialPopup* popup = FindTutorialPopup(*area);
    if (!popup || !popup->Idle()) return false;
    const engine::Sprite* button = popup->ActiveCloseButton();
    world = button->Parent()->ToWorld(button->Position());
    return true;
}

}  // namespace

void InstallPlayHooks() {
    // The popup's frame and index, read during the splash (a first level opens it at once).
    engine::AddPicturesToPreload({"TutPop1.png", "TutPop1Btn1.png", "TutPop1Btn2.png", "TutPop1Btn3.png",
                                  "TutPop1Btn4.png", "TutPop1Btn5.png", "TutPop1Btn6.png", "TutPop1Btn7.png",
                                  "TutPop2.png", "TutPop2Btn1.png", "TutPop2F.png", "TutPopHand.png"});
    play::TutorialHooks hooks;
    hooks.introEnded = &IntroEnded;
    hooks.openIndex = &OpenIndex;
    hooks.isOpen = &IsOpen;
    hooks.closeTap = &CloseTap;
    play::SetTutorialHooks(hooks);
}

}  // namespace tutorial
