#pragma once
// What the tutorial shares with the rest of the game: its two flags (TutorialFlags), the topics with
// their titles, texts and pictures, and the first-appearance choice made at every level start.

#include <string>

namespace board {
struct Board;
}

struct TutorialFlagSet {
    // Topic the next tutorial popup opens on: -1 the index page, 0 to 6 an obstacle topic, 10 the
    // general tutorial. The play screen sets it to -1 at every level start.
    int DemoNum = -1;
    // True from the tutorial popup's creation until its close animation has ended; the play
    // screen ignores its own touches meanwhile.
    bool isTutorialPop = false;
};

// The running game's tutorial flags.
TutorialFlagSet& TutorialFlags();

namespace tutorial {

inline constexpr int kIndexPage = -1;
inline constexpr int kGeneralTopic = 10;
inline constexpr int kObstacleTopics = 7;  // 0 to 6, the index page's buttons in order
inline constexpr int kTopicTableSize = 15;

// Title and text of a topic (empty for the unused entries 7 to 9 and 11 to 14).
const std::string& TopicTitle(int topic);
const std::string& TopicText(int topic);
// The icon of the topic page ("TutPop2Btn%i.png", topic + 1) and the index button
// ("TutPop1Btn%i.png", topic + 1; obstacle topics only).
std::string TopicIconPicture(int topic);
std::string TopicButtonPicture(int topic);
// Where topic button `topic` sits on the index page.
struct IndexPlace {
    float x;
    float y;
};
IndexPlace TopicButtonPlace(int topic);
// The text label's scale when a topic is chosen on the index page (its long texts stay at 1.0).
float IndexTextScale(int topic);

// Which tutorial opens by itself at this level start, if any: the general one on the very first
// level start of an installation, else the first obstacle kind the level contains whose tutorial
// has not been shown (in the order of the lessons in tutorial_state.cpp).
// The chosen tutorial's flag is written and flushed before this returns, so it opens only once.
// Returns the topic, or kIndexPage when none opens.
int ClaimFirstAppearanceTopic(const board::Board& level);

}  // namespace tutorial
