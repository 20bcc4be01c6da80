/*
 * Holds the tutorial's flags and topic table, and decides which lesson opens at a level start. The
 * title, text and place lookups answer an out-of-range topic with an empty string or a zero place
 * instead of failing. The choice walks kLessons, whose order is the order of priority, and the
 * saved flags are what it remembers from one level start to the next.
 */
#include "src/tutorial/tutorial_state.h"

#include <array>
#include <vector>

#include "src/app/native_bridge.h"
#include "src/app/settings_keys.h"
#include "src/board/board.h"

TutorialFlagSet& TutorialFlags() {
    static TutorialFlagSet flags;
    return flags;
}

namespace tutorial {

namespace {

struct TopicEntry {
    std::string title;
    std::string text;
};

const std::array<TopicEntry, kTopicTableSize>& Topics() {
    // Built once, on the first call. Entries not assigned here keep the empty strings that t{}
    // gave them.
    static const std::array<TopicEntry, kTopicTableSize> topics = [] {
        std::array<TopicEntry, kTopicTableSize> t{};
        t[0] = {"Balloon", "Link next to the Balloon to\ncollect and pop it!"};
        t[1] = {"Bird", "Link close to the Egg 3 times\nto free the Chicken!"};
        t[2] = {"Box",
                "Link near to the Box to break it!\nRed coloured chain can\nbreak ONLY red coloured box"};
        t[3] = {
            "Bulb",
            "Link same colour of the chain as\nthe bulb's colour next to\nthe BulbBox to clear that bulb!"};
        t[4] = {"Grass", "To collect the Grass, Link\nover it!"};
        t[5] = {"Jug", "Link close to the Jug to\nremove it!"};
        t[6] = {"Letter", "Link next to the Letterbox and\ncollect the Letter!"};
        t[10] = {"Tutorial", "Tap on the Chain to connect it with\nnearBy same color chain !"};
        return t;
    }();
    return topics;
}

// Refers to static storage in both cases, so the strings handed out stay valid while the program
// runs.
const TopicEntry& Entry(int topic) {
    static const TopicEntry none;
    if (topic < 0 || topic >= kTopicTableSize) return none;
    return Topics()[static_cast<std::size_t>(topic)];
}

}  // namespace

const std::string& TopicTitle(int topic) {
    return Entry(topic).title;
}
const std::string& TopicText(int topic) {
    return Entry(topic).text;
}

// There is no range check: the general topic, 10, gives TutPop2Btn11.png.
std::string TopicIconPicture(int topic) {
    return "TutPop2Btn" + std::to_string(topic + 1) + ".png";
}
std::string TopicButtonPicture(int topic) {
    return "TutPop1Btn" + std::to_string(topic + 1) + ".png";
}

IndexPlace TopicButtonPlace(int topic) {
    static const std::array<IndexPlace, kObstacleTopics> places{{
        {95, 250},
        {375, 400},
        {235, 400},
        {235, 100},
        {375, 250},
        {235, 250},
        {95, 400},
    }};
    if (topic < 0 || topic >= kObstacleTopics) return {0, 0};
    return places[static_cast<std::size_t>(topic)];
}

// The texts of topics 2 and 3 run to three lines and those of the other obstacle topics to two, so
// only these two stay at normal size.
float IndexTextScale(int topic) {
    return topic == 2 || topic == 3 ? 1.0f : 1.2f;
}

namespace {

// The obstacle lessons a level start offers, in order, each with the level's slots that call for
// it. Only boxes of colour 5 count: the coloured boxes need no lesson of their own.
struct Lesson {
    const char* flag;
    int topic;
    // A plain function pointer, to which the captureless lambdas below convert, so the table can
    // be constexpr.
    const std::vector<int>& (*slots)(const board::Board&);
};
constexpr Lesson kLessons[] = {
    {keys::Box_First, 2, [](const board::Board& b) -> const std::vector<int>& { return b.BoxSlots[5]; }},
    {keys::Egg_First, 1, [](const board::Board& b) -> const std::vector<int>& { return b.EggSlots; }},
    {keys::Balon_First, 0, [](const board::Board& b) -> const std::vector<int>& { return b.BalloonSlots; }},
    {keys::Jug_First, 5, [](const board::Board& b) -> const std::vector<int>& { return b.JugSlots; }},
    {keys::Grass_First, 4, [](const board::Board& b) -> const std::vector<int>& { return b.GrassSlots; }},
    {keys::Letter_First, 6,
     [](const board::Board& b) -> const std::vector<int>& { return b.LetterBoxSlots; }},
};

// The general tutorial's flag first, then one per lesson in the lessons' order.
constexpr bool LessonsFollowTheFlags() {
    constexpr std::size_t n = std::size(keys::kTutorialFlags);
    // A wrong count returns here, before the loop could index past the end of kLessons.
    if (keys::kTutorialFlags[0] != keys::Demo_First || std::size(kLessons) + 1 != n) return false;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (kLessons[i].flag != keys::kTutorialFlags[i + 1]) return false;
    return true;
}
static_assert(LessonsFollowTheFlags(), "one lesson per obstacle flag of keys::kTutorialFlags, in order");

}  // namespace

int ClaimFirstAppearanceTopic(const board::Board& level) {
    // This branch does not look at the level, so its obstacle lessons wait for a later level
    // start.
    if (!NativeBridge::GetUserDefaultBool(keys::Demo_First)) {
        NativeBridge::SetUserDefaultBool(keys::Demo_First, true);
        return kGeneralTopic;
    }
    // At most one lesson is claimed per call: with Box_First already set, a level with colour 5
    // boxes and unseen eggs returns topic 1. A kind the level lacks keeps its flag unset for a
    // later level. Topic 3 has no lesson, so it is not offered this way.
    for (const Lesson& lesson : kLessons) {
        if (lesson.slots(level).empty() || NativeBridge::GetUserDefaultBool(lesson.flag)) continue;
        NativeBridge::SetUserDefaultBool(lesson.flag, true);
        return lesson.topic;
    }
    return kIndexPage;
}

}  // namespace tutorial
