// Moves on the real play screen, driven by touches on the virtual clock: what the player sees and
// hears at the times a move gives, from the tap to the links drawn at its end.

#include "tests/play/play_fixture.h"

#include <algorithm>

#include "src/moves/move_cycle.h"
#include "src/play/board_effects.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/rules_link.h"

namespace play_test {
namespace {

using engine::Sprite;
using engine::Vec2;

// Colours 1 to 3 never touch their own colour; the bottom row holds a path of three colour-0 links
// at mixed rotations (0- 0| 0-) and a lone colour-3 link.
constexpr const char* kPathBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| 3- 1| 2- 3|
2| 3- 1| 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

// A bomb with a rocket beside it (cells 14 and 15).
constexpr const char* kBombBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| bm rk- 2- 3|
2| 3- 1| 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

// A fan low on the board (cell 8) and a box at the top (cell 33) that a box goal asks for.
constexpr const char* kFanBoard = R"(size 6 6
1| 2- 3| b5 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| 3- 1| 2- 3|
2| 3- fn 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

// A two-link path (cells 0 and 1) beside a letter box (cell 2).
constexpr const char* kLetterBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| 3- 1| 2- 3|
2| 3- 1| 2- 3| 1-
0- 0| lb 3| 1- 2|
)";

class PlayMoveTest : public ScreenTest {
  protected:
    // Builds a play screen on `text` and runs the intro until the board is ready.
    play::PlayArea* Ready(const char* text, std::vector<int> kinds, std::vector<int> counts, int level = 3) {
        engine::Settings().SetInt("LevelNumber", level);
        board::Board b = BoardFrom(text);
        b.GoalKinds = std::move(kinds);
        b.GoalCounts = std::move(counts);
        b.movesLeft = 20;
        b.LevelColours = {4};  // refills in a colour the fixture does not use
        play::SeedRules(7);
        play::SetBoardForNextScreen(b);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        Run(3.8);
        EXPECT_EQ(area->BoardBack->Opacity(), 255) << "the board is ready after the intro";
        audio_->Clear();
        return area;
    }
    static void TapCell(play::PlayArea* area, int cell) { TapWorld(area->CellWorldCentre(cell)); }
    // Taps `cell` and starts the move's clock.
    void TapAndStartClock(play::PlayArea* area, int cell) {
        TapCell(area, cell);
        now_ = 0;
    }
    // Runs on to `t` seconds after the tap.
    void RunTo(double t) {
        Run(t - now_);
        now_ = t;
    }
    double now_ = 0;
    // How often an effect has played so far.
    int Played(const std::string& file) const {
        const std::vector<std::string> names = EffectNames();
        return static_cast<int>(std::count(names.begin(), names.end(), file));
    }

    // The board layer's children drawn from `picture`.
    static std::vector<engine::Node*> OnBoard(play::PlayArea* area, const std::string& picture) {
        std::vector<engine::Node*> found;
        for (const auto& child : area->BoardLayer->Children()) {
            auto* s = dynamic_cast<Sprite*>(child.get());
            if (s && !s->IsBeingRemoved() && s->PictureFile() == picture) found.push_back(s);
        }
        return found;
    }
    static int ParticleSystemsOn(engine::Node* parent) {
        int n = 0;
        for (const auto& child : parent->Children())
            if (dynamic_cast<engine::ParticleSystem*>(child.get()) && !child->IsBeingRemoved()) ++n;
        return n;
    }
    // Runs frame by frame until the end-of-move check has run `runs` times in all (at most `limit`).
    static double RunUntilCheckLast(play::PlayArea* area, int runs, double limit) {
        double t = 0;
        while (area->Rules().Cycle().CheckLastRuns() < runs && t < limit) {
            Run(1.0 / 60.0);
            t += 1.0 / 60.0;
        }
        return t;
    }
};

TEST_F(PlayMoveTest, TapThroughAWholeMove) {
    play::PlayArea* area = Ready(kPathBoard, {0, 5}, {2, 100}, 1);
    int buzzes = 0;
    static int* buzzCount = nullptr;
    buzzCount = &buzzes;
    engine::SetVibrateHandler([](float) { ++*buzzCount; });

    TapAndStartClock(area, 0);
    // At the tap: a move spent, the board busy, the path marked.
    EXPECT_EQ(area->MovesLabel->Text(), "19");
    EXPECT_EQ(area->MovesLabel->Tag(), 19);
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    for (int c : {0, 1, 2}) EXPECT_EQ(area->Cells[c]->Opacity(), 254) << c;
    EXPECT_EQ(area->Cells[3]->Opacity(), 255);
    EXPECT_TRUE(Effects().empty()) << "the blast sounds 0.1 s after the tap";

    RunTo(0.12);  // the blast
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].file, "PA_ChainSnd.mp3");
    EXPECT_FLOAT_EQ(Effects()[0].gain, 0.3f);
    EXPECT_EQ(buzzes, 1);
    for (int c : {0, 1, 2}) EXPECT_FALSE(area->Cells[c]->Visible()) << c;
    EXPECT_EQ(ParticleSystemsOn(area->BoardLayer), 3);  // one burst per chain
    // The fly-off group: three glowing copies and two right-angle joints of colour 0.
    engine::Node* group = nullptr;
    for (const auto& child : area->BoardLayer->Children())
        if (child->ZOrder() == 2 && child->Children().size() == 5) group = child.get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Position(), Vec2(134, 485));
    int copies = 0, joints = 0;
    for (const auto& part : group->Children()) {
        const std::string& picture = static_cast<Sprite*>(part.get())->PictureFile();
        if (picture == "PA_Chain10.png") ++copies;
        if (picture == "PA_Chain30.png") ++joints;
    }
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(joints, 2);
    const Vec2 groupAtBlast = group->Position();
    RunTo(0.82);  // the group has started to fall
    EXPECT_LT(group->Y(), groupAtBlast.y);

    // The level-1 hint moved on to its second text.
    EXPECT_EQ(area->FirstLevelHint->Tag(), 2);
    EXPECT_EQ(area->FirstLevelHint->Text(),
              "Try to connect as long as possible to\ngenerate various boosters !");

    RunTo(1.37);  // the drop (at 1.0 s, 0.3 s long) has brought the row above down
    for (int c : {6, 7, 8}) EXPECT_FLOAT_EQ(area->Cells[c]->Y(), 485) << c;

    RunTo(1.75);  // goals counted (at 1.7 s), the refill flying in
    EXPECT_FALSE(area->GoalLabels[0]->Visible());
    EXPECT_TRUE(area->GoalTicks[0]->Visible());
    EXPECT_EQ(area->GoalIcons[0]->Opacity(), 100);
    EXPECT_EQ(area->GoalLabels[1]->Text(), "97");
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"PA_ChainSnd.mp3", "GoalTickSnd.mp3"}));
    for (int c : {0, 1, 2}) {
        EXPECT_TRUE(area->Cells[c]->Visible()) << c;
        EXPECT_EQ(area->Cells[c]->Tag(), 4) << c;
    }

    RunTo(2.1);  // the end of the move (at 2.05 s)
    EXPECT_EQ(area->BoardBack->Opacity(), 255);
    for (int c : {0, 1, 2}) EXPECT_EQ(area->Cells[c]->Y(), 855) << c;
    // A joint on the midpoint of every connected pair, and no others.
    const board::Board& b = area->model;
    int pairs = 0;
    for (int j = 0; j < b.CellCount(); ++j)
        for (int l = j + 1; l < b.CellCount(); ++l)
            if (b.Cells[j].IsChain() && b.Connected(j, l)) {
                ++pairs;
                const Vec2 mid = (area->Cells[j]->Position() + area->Cells[l]->Position()) * 0.5f;
                const bool shown =
                    std::any_of(area->JointPool.begin(), area->JointPool.end(), [&](Sprite* s) {
                        return s->Position() == mid &&
                               s->PictureFile() == "PA_Chain2" + std::to_string(b.Cells[j].tag) + ".png";
                    });
                EXPECT_TRUE(shown) << "joint between " << j << " and " << l;
            }
    const int placed = static_cast<int>(std::count_if(area->JointPool.begin(), area->JointPool.end(),
                                                      [](Sprite* s) { return s->X() < 1000; }));
    EXPECT_EQ(placed, pairs);
    EXPECT_EQ(EffectNames().size(), 2u);
    engine::SetVibrateHandler(nullptr);
}

TEST_F(PlayMoveTest, WrongTapShakesAndCostsNothing) {
    play::PlayArea* area = Ready(kPathBoard, {5}, {100});
    const Vec2 home = area->Cells[3]->Position();
    TapCell(area, 3);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].file, "wrong_key.mp3");
    EXPECT_FLOAT_EQ(Effects()[0].gain, 1.0f);
    EXPECT_EQ(area->MovesLabel->Text(), "20");
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    Run(1.0 / 60 * 3);  // 0.05 s
    EXPECT_NEAR(area->Cells[3]->X(), home.x - 3, 0.01);
    EXPECT_EQ(area->Cells[3]->Y(), home.y);
    Run(0.1);  // 0.15 s
    EXPECT_GT(area->Cells[3]->X(), home.x);
    // A second tap while it shakes is refused.
    TapCell(area, 0);
    EXPECT_EQ(area->MovesLabel->Text(), "20");
    Run(0.07);  // 0.22 s
    EXPECT_NEAR(area->Cells[3]->X(), home.x, 0.01);
    EXPECT_EQ(area->BoardBack->Opacity(), 255);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"wrong_key.mp3"}));
}

TEST_F(PlayMoveTest, TapsOffTheBoardOrOnObstaclesDoNothing) {
    play::PlayArea* area = Ready(kFanBoard, {7}, {1});
    TapWorld({320, 1100});  // above the board, beside the goals
    TapCell(area, 33);      // the box
    EXPECT_EQ(area->MovesLabel->Text(), "20");
    EXPECT_EQ(area->BoardBack->Opacity(), 255);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PlayMoveTest, BombSetsOffTheRocketBesideIt) {
    play::PlayArea* area = Ready(kBombBoard, {5}, {100});
    TapAndStartClock(area, 14);
    EXPECT_EQ(area->MovesLabel->Text(), "19");
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    // The blast picture grows where the bomb was; the rocket's halves leave along its row.
    std::vector<engine::Node*> blast = OnBoard(area, "PA_HintUse2.png");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->Position(), area->Cells[14]->Position());
    EXPECT_EQ(blast[0]->ZOrder(), 10);
    EXPECT_EQ(ParticleSystemsOn(blast[0]), 2);
    std::vector<engine::Node*> halves = OnBoard(area, "PA_Rocket1.png");
    std::vector<engine::Node*> half2 = OnBoard(area, "PA_Rocket2.png");
    ASSERT_EQ(halves.size(), 1u);
    ASSERT_EQ(half2.size(), 1u);
    halves.push_back(half2[0]);
    EXPECT_FLOAT_EQ(halves[0]->Scale(), 1.5f);
    RunTo(1.0 / 60);
    EXPECT_FALSE(area->Cells[14]->Visible());
    EXPECT_FALSE(area->Cells[15]->Visible());
    RunTo(0.32);  // the halves' trails light and the rocket sounds
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"RocketFlySnd.mp3"}));
    EXPECT_EQ(ParticleSystemsOn(halves[0]), 1);
    EXPECT_EQ(ParticleSystemsOn(halves[1]), 1);
    RunTo(1.02);  // the bomb goes off and the booster blast takes everything out
    std::vector<std::string> names = EffectNames();
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"RocketFlySnd.mp3", "PA_ChainBlastSnd.mp3", "bomb.mp3"}));
    EXPECT_EQ(OnBoard(area, "PA_HintUse2.png").size(), 1u);
    RunTo(1.05);  // the board's jolt
    EXPECT_GT(area->BoardLayer->Scale(), 1.0f);
    // The 3 x 3 block and the rocket's whole row: 12 cells, their chains spinning off the board.
    const board::Board& b = area->model;
    EXPECT_EQ(b.MoveList.size(), 12u);
    for (int c : {7, 8, 9, 13, 19, 20, 21, 12, 16, 17}) EXPECT_FALSE(area->Cells[c]->Visible()) << c;
    for (int c : {6, 10, 18, 22}) EXPECT_TRUE(area->Cells[c]->Visible()) << c;
    RunTo(1.25);
    EXPECT_FLOAT_EQ(area->BoardLayer->Scale(), 1.0f);
    EXPECT_TRUE(OnBoard(area, "PA_HintUse2.png").empty()) << "the blast picture removes itself after 1.1 s";
    // The move ends with the board ready again (after any runs its refill made blast by themselves);
    // the goal counted all twelve cells.
    double t = 0;
    while (area->BoardBack->Opacity() != 255 && t < 20) {
        Run(1.0 / 60);
        t += 1.0 / 60;
    }
    EXPECT_EQ(area->BoardBack->Opacity(), 255);
    EXPECT_LE(area->model.GoalCounts[0], 88);
    EXPECT_EQ(area->GoalLabels[0]->Text(), std::to_string(area->model.GoalCounts[0]));
}

TEST_F(PlayMoveTest, FanCirclesThenFliesToTheBoxItsGoalNeeds) {
    play::PlayArea* area = Ready(kFanBoard, {7}, {1});
    const Vec2 box = area->Cells[33]->Position();
    TapCell(area, 8);
    Run(1.0 / 60);
    ASSERT_EQ(area->Effects().FlyingFans().size(), 1u);
    Sprite* fan = area->Effects().FlyingFans()[0];
    EXPECT_EQ(fan->PictureFile(), "PA_FanAn5.png");
    EXPECT_EQ(fan->Parent(), area->BoardLayer);
    const Vec2 takeOff = fan->Position();
    EXPECT_EQ(takeOff, area->Cells[8]->Position());
    Run(0.25);
    EXPECT_GT(fan->Scale(), 1.1f);  // pulsing
    EXPECT_EQ(fan->Position(), takeOff);
    Run(1.0);  // 1.27 s: circling, the take-off sound played once
    EXPECT_NE(fan->Position(), takeOff);
    EXPECT_EQ(Played("PA_FanFlySnd.mp3"), 1);

    // The move settles; its end-of-move check sends the fan to the box.
    const double settled = RunUntilCheckLast(area, 2, 5);
    EXPECT_GT(settled, 1.0);
    EXPECT_TRUE(area->Effects().FlyingFans().empty());
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    Run(0.77);  // the fan is on the box
    EXPECT_NEAR(fan->X(), box.x, 0.01);
    EXPECT_NEAR(fan->Y(), box.y, 0.01);
    EXPECT_EQ(Played("hit5.mp3"), 0);
    Run(0.25);  // 1.02 s: landed
    EXPECT_EQ(Played("hit5.mp3"), 1);
    Run(0.15);  // 1.17 s: the second booster blast breaks the box
    EXPECT_EQ(Played("PA_BoxBreakSnd.mp3"), 1);
    EXPECT_FALSE(area->Cells[33]->Visible());
    // The box goal is met; the level is won and the board stays busy.
    RunUntilCheckLast(area, 3, 5);
    Run(0.1);
    EXPECT_TRUE(area->GoalTicks[0]->Visible());
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    EXPECT_EQ(Played("LevelCompSnd.mp3"), 1);
    EXPECT_EQ(LogLinesContaining("level complete"), 1);
}

TEST_F(PlayMoveTest, LetterFliesToItsGoalAndTheLabelChangesOnArrival) {
    play::PlayArea* area = Ready(kLetterBoard, {11}, {3});
    const Vec2 icon = area->ToNode(area->GoalPanel->ToWorld(area->GoalIcons[0]->Position()));
    TapAndStartClock(area, 0);
    RunTo(0.12);  // the blast: the letter box bounces and sends a letter
    EXPECT_EQ(Played("PA_FastWhooshSnd.mp3"), 1);
    Sprite* letter = nullptr;
    int streaks = 0;
    for (const auto& child : area->Children()) {
        if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->PictureFile() == "PA_Letter.png")
            letter = s;
        if (dynamic_cast<engine::MotionStreak*>(child.get())) ++streaks;
    }
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->ZOrder(), 5);
    EXPECT_EQ(streaks, 1);
    const Vec2 start = letter->Position();
    EXPECT_EQ(start, area->ToNode(area->BoardLayer->ToWorld(area->Cells[2]->Position())));
    EXPECT_GT(area->Cells[2]->Scale(), 1.0f);  // bouncing
    EXPECT_EQ(area->GoalLabels[0]->Text(), "3") << "the label waits for the letter";
    RunTo(0.42);  // grown, on its curve
    EXPECT_NEAR(letter->Scale(), 0.75f, 0.01);
    EXPECT_NE(letter->Position(), start);
    RunTo(0.92);  // arrived; the icon swells
    EXPECT_NEAR(letter->X(), icon.x, 0.5);
    EXPECT_NEAR(letter->Y(), icon.y, 0.5);
    EXPECT_GT(area->GoalIcons[0]->Scale(), 1.0f);
    EXPECT_EQ(area->GoalLabels[0]->Text(), "3");
    RunTo(1.0);  // at its largest the label shows the new count
    EXPECT_EQ(area->GoalLabels[0]->Text(), "2");
    RunTo(1.2);
    EXPECT_FLOAT_EQ(area->GoalIcons[0]->Scale(), 1.0f);
    EXPECT_FLOAT_EQ(area->Cells[2]->Scale(), 1.0f);
    EXPECT_TRUE(area->Cells[2]->Visible()) << "a letter box never leaves the board";
}

TEST_F(PlayMoveTest, LongPathsLeaveTheirBooster) {
    struct Case {
        const char* bottomRow;
        const char* picture;
        int kind;
        float rotation;
    };
    // Links of one colour at alternating rotations touch but never connect, so nothing blasts
    // before the tap; the tapped link (cell 0, rotation 90 here) becomes the booster.
    const Case cases[] = {
        {"0| 0- 0| 0- 3| 1-", "PA_FanAn1.png", board::kKindFan, 0},  // the fan's birth ends on frame 1
        {"0| 0- 0| 0- 0| 1-", "PA_Rocket0.png", board::kKindRocket, 90},
        {"0| 0- 0| 0- 0| 0-", "PA_Bomb.png", board::kKindBomb, 0},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(
                                     "size 6 6\n1| 2- 3| 1- 2| 3-\n2- 3| 1- 2| 3- 1|\n3| 1- 2| 3- 1| 2-\n"
                                     "1- 2| 3- 1| 2- 3|\n2| 3- 1| 2- 3| 1-\n") +
                                 c.bottomRow + "\n";
        play::PlayArea* area = Ready(text.c_str(), {5}, {100});
        TapAndStartClock(area, 0);
        RunTo(0.12);
        Sprite* cell = area->Cells[0];
        EXPECT_TRUE(cell->Visible()) << c.picture;
        EXPECT_EQ(cell->Tag(), c.kind) << c.picture;
        EXPECT_EQ(cell->ZOrder(), 5) << c.picture;
        EXPECT_EQ(cell->Opacity(), 255) << c.picture;
        RunTo(0.55);
        EXPECT_EQ(cell->PictureFile(), c.picture);
        EXPECT_EQ(cell->ZOrder(), 1) << c.picture;
        EXPECT_FLOAT_EQ(cell->Scale(), 1.0f) << c.picture;
        EXPECT_FLOAT_EQ(cell->Rotation(), c.rotation) << c.picture;
        EXPECT_NEAR(cell->X(), 134, 1e-3) << c.picture;
        EXPECT_NEAR(cell->Y(), 485, 1e-3) << c.picture;  // the fan jumped in place
        engine::Director::Get().Reset();
    }
}

TEST_F(PlayMoveTest, SettingsButtonStillAnswersWhileAMoveResolves) {
    play::PlayArea* area = Ready(kPathBoard, {5}, {100});
    TapCell(area, 0);
    Run(0.3);
    audio_->Clear();
    TapCell(area, 30);  // refused: the board is busy
    EXPECT_EQ(area->MovesLabel->Text(), "19");
    TapWorld(area->TopPanel->ToWorld(area->SettingsButton->Position()));
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"button_common.mp3"}));
    EXPECT_FALSE(area->TouchEnabled());
    Run(0.52);
    EXPECT_TRUE(area->TouchEnabled());
}

}  // namespace
}  // namespace play_test
