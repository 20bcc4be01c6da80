// The tutorial popup's states that --open can show straight away: the index, every topic as it
// opens by itself at a level start, and every obstacle topic as chosen on the index.

#include "src/tutorial/named_screens.h"

#include <cctype>
#include <string>

#include "engine/engine.h"
#include "src/app/named_screens.h"
#include "src/app/native_bridge.h"
#include "src/app/settings_keys.h"
#include "src/play/named_screens.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/tutorial/tutorial_popup.h"
#include "src/tutorial/tutorial_state.h"

namespace tutorial {
namespace {

// Over level 7, once its intro is over; the demonstrations deal the same board every time.
constexpr int kLevel = 7;
// The index has grown in by then, so a topic button takes the tap.
constexpr float kIndexIdle = 0.6f;
constexpr std::uint32_t kDemoSeed = 1;

template <typename Then>
void OverLevel(Then then) {
    PrepareForNamedScreen();
    SetDemoSeed(kDemoSeed);
    NativeBridge::SetUserDefaultInt(keys::LevelNumber, kLevel);
    engine::Director::Get().RunScene(play::PlayArea::CreateScene());
    play::PlayArea* area = play::PlayArea::Running();
    if (area) play::WhenBoardSettled(*area, then);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void TapTopicButton(play::PlayArea& area, int topic) {
    TutorialPopup* popup = FindTutorialPopup(area);
    if (!popup) return;
    const engine::Sprite* button = popup->TopicButtons[static_cast<std::size_t>(topic)];
    popup->OnTouchBegan(button->Parent()->ToWorld(button->Position()));
}

}  // namespace

void InstallNamedTutorialScreens() {
    AddNamedScreen({"tutorial-index", "the tutorial's index, from the settings popup", 13.0,
                    [] { OverLevel([](play::PlayArea& a) { play::OpenTutorialIndex(a); }); }, 3.0});
    for (int topic : {kGeneralTopic, 0, 1, 2, 3, 4, 5, 6}) {
        const std::string title = topic == kGeneralTopic ? "general" : Lower(TopicTitle(topic));
        AddNamedScreen({"tutorial-" + title, "the " + title + " topic as it opens at a level start", 13.0,
                        [topic] {
                            OverLevel([topic](play::PlayArea& a) {
                                TutorialFlags().DemoNum = topic;
                                OpenTutorialPopup(a);
                            });
                        },
                        3.0});
    }
    for (int topic = 0; topic < kObstacleTopics; ++topic) {
        const std::string title = Lower(TopicTitle(topic));
        AddNamedScreen({"tutorial-index-" + title, "the " + title + " topic chosen on the index", 13.5,
                        [topic] {
                            OverLevel([topic](play::PlayArea& a) {
                                play::OpenTutorialIndex(a);
                                a.ScheduleOnce("named screen topic", kIndexIdle,
                                               [&a, topic] { TapTopicButton(a, topic); });
                            });
                        },
                        3.5});
    }
}

}  // namespace tutorial
