// The demonstrations: scripted moves, the refill, the obstacles' reactions and the boosters, and
// that every pass repeats the last one.

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/texture.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

using tutorial::DemoFrame;
using tutorial::DemoHome;

// Drives one demonstration frame by hand: Start builds it in a plain scene, RunTo advances the
// clock, and the helpers read the board back. Piece numbers and cell numbers differ: a piece keeps
// its index for the whole script, while its cell changes as refills move it. Cells count along
// rows of five from the top left, 76 units apart, so cell 19 lies at x = 40 + 4 * 76 = 344 and y =
// 277 - 3 * 76 = 49.
class DemoTest : public TutorialTest {
  protected:
    // Call this once per test and before any other helper: the helpers read frame_, and framesRun_
    // is not set back here, so a second frame would begin with the first one's count. The fixed
    // default seed keeps the choices left to chance repeatable between runs.
    DemoFrame* Start(int topic, std::uint32_t seed = 11) {
        engine::Scene* scene = RunPlainScene();
        label_ = scene->AddChild(engine::Label::Create("", "JELLEE-ROMAN.TTF", 23));
        frame_ = scene->AddChild(DemoFrame::Create(topic, label_, seed));
        frame_->SetPosition(320, 600);
        return frame_;
    }
    // Runs until `seconds` after the script started (it starts with the first frame).
    void RunTo(double seconds) {
        // The time is absolute, so only the frames still missing are run: after RunTo(1.8), which
        // is frame 108, RunTo(2.3) adds 30 to reach 138. Calls must therefore go forward in time.
        // Rounding keeps a product just below a whole number from losing a frame.
        const int target = static_cast<int>(std::lround(seconds * 60.0));
        Frames(target - framesRun_);
        framesRun_ = target;
    }
    engine::Sprite* Piece(int i) const { return frame_->Pieces()[static_cast<std::size_t>(i)]; }
    // Compares the drawn position, not the frame's bookkeeping, which CellOf reports. The small
    // tolerance absorbs float error left by movement.
    bool At(int piece, int cell) const {
        const engine::Vec2 p = Piece(piece)->Position();
        const engine::Vec2 h = DemoHome(cell);
        return std::fabs(p.x - h.x) < 0.01f && std::fabs(p.y - h.y) < 0.01f;
    }
    // Sprites anywhere under the frame showing `picture`.
    int CountPictures(const std::string& picture, bool visibleOnly = true) const {
        int n = 0;
        // A std::function, because the lambda has to call itself by name. It descends into every
        // child, including those that are not sprites or were not counted, so copies nested under
        // a holder are found as well.
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
            for (const auto& child : node.Children()) {
                auto* s = dynamic_cast<const engine::Sprite*>(child.get());
                if (s && !s->IsBeingRemoved() && s->PictureFile() == picture &&
                    (!visibleOnly || s->Visible()))
                    ++n;
                walk(*child);
            }
        };
        walk(*frame_);
        return n;
    }
    // Looks at direct children only, unlike CountPictures, and skips nodes already on their way
    // out.
    template <typename T>
    std::vector<const T*> ChildrenOf() const {
        std::vector<const T*> out;
        for (const auto& child : frame_->Children())
            if (auto* t = dynamic_cast<const T*>(child.get()); t && !t->IsBeingRemoved()) out.push_back(t);
        return out;
    }
    // What a player sees of the board at this moment, apart from the colours the script leaves to chance.
    std::string Snapshot(bool withRotations) const {
        std::ostringstream out;
        // Six significant digits hide tiny float differences between passes that would otherwise
        // make equal boards compare as different text.
        out.precision(6);
        for (int i = 0; i < tutorial::kDemoPieces; ++i) {
            const engine::Sprite* p = Piece(i);
            out << i << ":" << p->X() << "," << p->Y() << "," << p->Visible() << "," << p->ScaleX();
            if (withRotations) out << "," << p->Rotation();
            // Obstacles and boosters are scripted; chains keep their colour to chance.
            if (p->PictureFile().rfind("PA_Chain1", 0) != 0) out << "," << p->PictureFile();
            out << ";";
        }
        out << "hand:" << frame_->Hand()->X() << "," << frame_->Hand()->Y();
        for (const engine::Sprite* g : frame_->GrassList()) out << ",g" << g->Visible();
        // Only a topic with a bulb box has one to report. Bulbs are recorded by opacity because
        // that is how they go out.
        if (frame_->BulbBox()) {
            out << ",box" << frame_->BulbBox()->Visible() << "," << frame_->BulbBox()->Y();
            for (const engine::Sprite* b : frame_->Bulbs()) out << "," << b->Opacity();
        }
        return out.str();
    }

    engine::Label* label_ = nullptr;
    DemoFrame* frame_ = nullptr;
    // Frames run since Start; RunTo subtracts it from its target.
    int framesRun_ = 0;
};

class EveryTopic : public DemoTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryTopic, TwoPassesPlaceTheSameScriptedPiecesAtTheSameTimes) {
    const int topic = GetParam();
    DemoFrame* f = Start(topic);
    const double pass = f->PassSeconds();
    // Guards against an empty comparison: with a pass near zero the loops below would never run
    // and the test would pass. Anything above 6 s gives at least 24 samples.
    ASSERT_GT(pass, 6.0);
    std::vector<std::string> first;
    // The whole first pass is recorded before any comparison because the clock cannot go back.
    // Starting at 0.05 s puts each sample three frames after a quarter-second mark rather than on
    // it.
    for (double t = 0.05; t < pass; t += 0.25) {
        RunTo(t);
        // Topic 10 is compared without rotations; position, visibility, scale and scripted
        // pictures still have to match.
        first.push_back(Snapshot(topic != 10));
    }
    int i = 0;
    for (double t = 0.05; t < pass; t += 0.25, ++i) {
        RunTo(pass + t);
        EXPECT_EQ(Snapshot(topic != 10), first[static_cast<std::size_t>(i)])
            << "topic " << topic << " at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Topics, EveryTopic, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 10));

TEST_F(DemoTest, FramePiecesAndHandStartWhereTheBoardSays) {
    DemoFrame* f = Start(0);
    EXPECT_EQ(f->GetTexture()->Name().find("TutPop2F.png") != std::string::npos, true);
    ASSERT_EQ(f->Pieces().size(), 20u);
    EXPECT_EQ(Piece(0)->Position(), (engine::Vec2{40, 277}));
    EXPECT_EQ(Piece(19)->Position(), (engine::Vec2{344, 49}));
    EXPECT_EQ(f->Hand()->Position(), tutorial::kDemoParkingPoint);
    EXPECT_EQ(f->Hand()->Anchor(), (engine::Vec2{0.3f, 0.9f}));
    EXPECT_EQ(f->Hand()->ZOrder(), 5);
    // Balloon layout: the row of three and the pair in colours 0 and 1, balloons below.
    const int tags[] = {0, 0, 0, 1, 1};
    const float rotations[] = {0, 0, 90, 0, 90};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Piece(10 + k)->Tag(), tags[k]);
        EXPECT_EQ(Piece(10 + k)->Rotation(), rotations[k]);
    }
    for (int i = 15; i < 20; ++i) EXPECT_EQ(Piece(i)->PictureFile(), "PA_Ballon.png");
    // The ten pieces above the path draw from colours 2 to 4, so none can share colour 0 or 1 with
    // the scripted groups.
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(Piece(i)->Tag(), 2);
        EXPECT_LE(Piece(i)->Tag(), 4);
    }
}

TEST_F(DemoTest, AMoveLinksTheRightPiecesWithJointsThenRefillsFromAbove) {
    Start(0);
    RunTo(0.6);  // move 1 started at 0.5 s: the hand on piece 11, the path hidden and parked
    EXPECT_EQ(frame_->Hand()->Position(), DemoHome(11));
    for (int i : {10, 11, 12}) {
        EXPECT_FALSE(Piece(i)->Visible());
        EXPECT_EQ(Piece(i)->Y(), tutorial::kDemoParkY);
    }
    // The linked copies: three links, an end-to-end joint and a corner joint, growing after 1 s.
    const auto holders = ChildrenOf<engine::Sprite>();
    const engine::Sprite* holder = nullptr;
    // The holder is recognised by having no picture of its own; the pieces and the hand are
    // sprites under the same frame.
    for (const engine::Sprite* s : holders)
        if (s->PictureFile().empty()) holder = s;
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Position(), DemoHome(10));
    std::vector<std::string> pictures;
    const engine::Sprite* corner = nullptr;
    for (const auto& c : holder->Children()) {
        auto* s = dynamic_cast<const engine::Sprite*>(c.get());
        pictures.push_back(s->PictureFile());
        if (s->PictureFile() == "PA_Chain30.png") corner = s;
    }
    // Order matters here: the first link stands alone, then each further link is followed by the
    // joint to the one before it. Pieces 10 and 11 lie the same way and get the straight joint; 12
    // is turned by 90 and gets the corner.
    EXPECT_EQ(pictures, (std::vector<std::string>{"PA_Chain10.png", "PA_Chain10.png", "PA_Chain20.png",
                                                  "PA_Chain10.png", "PA_Chain30.png"}));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Anchor(), (engine::Vec2{0.42f, 0.5f}));
    // The holder sits on cell 10, so cell 11 is at x = 76 and cell 12 at x = 152 within it; their
    // midpoint is 114.
    EXPECT_EQ(corner->Position(), (engine::Vec2{114, 0}));  // midway between 11 and 12, holder space
    EXPECT_EQ(corner->ScaleX(), 0.f);
    RunTo(1.8);
    EXPECT_FLOAT_EQ(corner->ScaleX(), 1.0f);
    EXPECT_EQ(frame_->Hand()->Position(), tutorial::kDemoParkingPoint);

    // Balloons 15 to 17 burst at 1.5 s of the move; the refill at 2 s drops what is above.
    RunTo(2.3);
    // The move began at 0.5 s, so the burst falls at 2.0 s and the refill at 2.5 s. At 2.3 s the
    // balloons are gone but nothing has dropped yet.
    for (int i : {15, 16, 17}) EXPECT_FALSE(Piece(i)->Visible()) << i;
    for (int i : {18, 19}) EXPECT_TRUE(Piece(i)->Visible()) << i;
    RunTo(3.0);
    // Columns 0 to 2 each lost their two lower pieces. The removed pieces are reused at the top,
    // and the former balloons return as chains.
    for (int col = 0; col < 3; ++col) {
        EXPECT_TRUE(At(col, 10 + col)) << col;      // row 0 fell two rows
        EXPECT_TRUE(At(5 + col, 15 + col)) << col;  // row 1 fell two rows
        EXPECT_TRUE(At(10 + col, col)) << col;      // the path came back on top
        EXPECT_TRUE(At(15 + col, 5 + col)) << col;  // then the balloons
        EXPECT_TRUE(Piece(15 + col)->Visible());
        EXPECT_EQ(Piece(15 + col)->PictureFile().rfind("PA_Chain1", 0), 0u);
        EXPECT_EQ(frame_->CellOf(15 + col), 5 + col);
    }
    // Columns 3 and 4 lost nothing, so their pieces must not have moved.
    EXPECT_TRUE(At(13, 13));
    EXPECT_TRUE(At(19, 19));
}

// One row of the table: run `topic` until `at` seconds after its script started, then check the
// frame. The time counts from the script's start, not the move's: the fourth move of topic 3 is
// checked at 2.3 + 3 * 3 = 11.3.
struct Reaction {
    int topic;
    double at;
    std::function<void(DemoTest&, DemoFrame&)> check;
    const char* what;
};

class ObstacleReaction : public DemoTest, public ::testing::WithParamInterface<int> {};

// The position of a row is its test parameter, so inserting one renumbers the tests after it. The
// fixture's helpers are protected, which is why the checks read everything from the frame.
const std::vector<Reaction>& Reactions() {
    static const std::vector<Reaction> table = {
        {1, 2.3,
         [](DemoTest&, DemoFrame& f) {
             for (int i : {5, 6, 7}) EXPECT_EQ(f.Pieces()[i]->PictureFile(), "PA_Egg2.png");
         },
         "move 1 cracks the three eggs"},
        {1, 5.3, [](DemoTest&, DemoFrame& f) { EXPECT_EQ(f.Pieces()[7]->PictureFile(), "PA_Egg3.png"); },
         "move 2 cracks egg 7 again"},
        {1, 8.1,
         [](DemoTest&, DemoFrame& f) {
             EXPECT_FALSE(f.Pieces()[7]->Visible());
             int chicks = 0;
             for (const auto& c : f.Children())
                 if (auto* s = dynamic_cast<const engine::Sprite*>(c.get());
                     s && s->PictureFile().rfind("PA_EggAn", 0) == 0)
                     ++chicks;
             EXPECT_EQ(chicks, 1);
         },
         "move 3 frees the chick"},
        {2, 2.3,
         [](DemoTest&, DemoFrame& f) {
             for (int i : {10, 11, 12}) EXPECT_FALSE(f.Pieces()[i]->Visible());
             for (int i : {18, 19}) EXPECT_EQ(f.Pieces()[i]->PictureFile(), "PA_Box5.png");
         },
         "move 1 breaks the plain boxes only"},
        {2, 5.3,
         [](DemoTest&, DemoFrame& f) {
             for (int i : {18, 19}) EXPECT_FALSE(f.Pieces()[i]->Visible());
         },
         "move 2 breaks the boxes of colour 5"},
        {3, 2.3,
         [](DemoTest&, DemoFrame& f) {
             EXPECT_EQ(f.Bulbs()[0]->Opacity(), 0);
             for (int b : {1, 2, 3}) EXPECT_EQ(f.Bulbs()[b]->Opacity(), 255);
         },
         "move 1 puts out bulb 0"},
        {3, 11.3,
         [](DemoTest&, DemoFrame& f) {
             for (int b : {0, 1, 2, 3}) EXPECT_EQ(f.Bulbs()[b]->Opacity(), 0);
             EXPECT_TRUE(f.BulbBox()->Visible());
             for (int i : {11, 12, 16, 17}) EXPECT_FALSE(f.Pieces()[i]->Visible());
         },
         "four moves put out all four bulbs; the covered pieces never came back"},
        {3, 13.1, [](DemoTest&, DemoFrame& f) { EXPECT_FALSE(f.BulbBox()->Visible()); },
         "the empty box leaves"},
        {3, 14.1,
         [](DemoTest&, DemoFrame& f) {
             EXPECT_TRUE(f.BulbBox()->Visible());
             // Cells 12 and 16 are at (192, 125) and (116, 49), so the box is centred at (154,
             // 87), in the middle of the four cells 11, 12, 16 and 17 that it covers.
             EXPECT_EQ(f.BulbBox()->Position(), (DemoHome(12) + DemoHome(16)) * 0.5f);
             EXPECT_EQ(f.Bulbs()[2]->Opacity(), 255);
         },
         "the reset brings box and bulbs back"},
        {4, 2.3,
         [](DemoTest&, DemoFrame& f) {
             for (int g : {0, 1, 2}) EXPECT_FALSE(f.GrassList()[g]->Visible());
             for (int g : {3, 4}) EXPECT_TRUE(f.GrassList()[g]->Visible());
         },
         "move 1 collects the grass under its path"},
        {6, 2.4,
         [](DemoTest&, DemoFrame& f) {
             for (int i : {15, 16, 17, 18, 19}) EXPECT_TRUE(f.Pieces()[i]->Visible());
             int streaks = 0;
             for (const auto& c : f.Children())
                 if (dynamic_cast<const engine::MotionStreak*>(c.get()) && !c->IsBeingRemoved()) ++streaks;
             EXPECT_EQ(streaks, 3);
         },
         "letter boxes stay and send three letters"},
        {5, 2.3,
         [](DemoTest&, DemoFrame& f) {
             for (int i : {15, 16, 17}) EXPECT_FALSE(f.Pieces()[i]->Visible());
             int particles = 0;
             for (const auto& c : f.Children())
                 if (dynamic_cast<const engine::ParticleSystem*>(c.get()) && !c->IsBeingRemoved())
                     ++particles;
             // Three jugs times two bursts gives six; as a lower bound it tolerates other particle
             // systems under the frame.
             EXPECT_GE(particles, 6);
         },
         "move 1 breaks three jugs, two bursts each"},
    };
    return table;
}

TEST_P(ObstacleReaction, ObstacleReactsToItsMove) {
    const Reaction& r = Reactions()[static_cast<std::size_t>(GetParam())];
    DemoFrame* f = Start(r.topic);
    RunTo(r.at);
    SCOPED_TRACE(r.what);
    r.check(*this, *f);
}

// The upper bound is exclusive and must equal the number of rows in Reactions(). A new row is not
// run until it is raised, and a larger bound would index past the table.
INSTANTIATE_TEST_SUITE_P(Table, ObstacleReaction, ::testing::Range(0, 12));

// The general tutorial's boosters go off on the pieces the refill brought next to them.
TEST_F(DemoTest, GeneralTutorialBoostersFindTheirNeighbours) {
    DemoFrame* f = Start(10);
    RunTo(3.6);
    EXPECT_EQ(label_->Text(), "Connect atleast 4 chain\nto form a Fan !");
    RunTo(6.45);  // the fan, just before it is tapped
    EXPECT_EQ(Piece(6)->PictureFile(), "PA_FanAn1.png");
    EXPECT_TRUE(Piece(6)->Visible());
    EXPECT_EQ(f->CellOf(6), 6);
    // These are the cells left of, above, right of and below cell 6. Piece 2 is the one that
    // moved: it fell from cell 2 to cell 7.
    EXPECT_EQ((std::vector<int>{f->CellOf(5), f->CellOf(1), f->CellOf(2), f->CellOf(11)}),
              (std::vector<int>{5, 1, 7, 11}));
    RunTo(6.55);
    EXPECT_EQ(label_->Text(), "Tap on the Fan to trigger it !");
    EXPECT_FALSE(Piece(6)->Visible());
    // Only visible sprites are counted, so the hidden piece 6 cannot add to the flying copy.
    EXPECT_EQ(CountPictures("PA_FanAn1.png"), 1);  // the flying fan
    RunTo(9.05);
    // A cell of -1 means the piece is off the board until a refill places it again. The tap came
    // at 6.5 s, so the target goes at 9.0 s, three frames before this check.
    EXPECT_EQ(f->CellOf(19), -1);  // the fan's target went at 2.5 s

    RunTo(14.95);  // the rocket, just before it is tapped
    EXPECT_EQ(Piece(6)->PictureFile(), "PA_Rocket0.png");
    EXPECT_EQ(f->CellOf(6), 6);
    // With the rocket in cell 6, these pieces fill the rest of row 1, cells 5 to 9.
    EXPECT_EQ((std::vector<int>{f->CellOf(0), f->CellOf(2), f->CellOf(3), f->CellOf(4)}),
              (std::vector<int>{5, 7, 8, 9}));
    RunTo(15.05);
    EXPECT_EQ(CountPictures("PA_Rocket1.png"), 1);
    EXPECT_EQ(CountPictures("PA_Rocket2.png"), 1);

    RunTo(21.45);  // the bomb fell one row with the refill
    EXPECT_EQ(Piece(13)->PictureFile(), "PA_Bomb.png");
    EXPECT_EQ(f->CellOf(13), 18);
    EXPECT_TRUE(At(13, 18));
    // Cell 18 is in the bottom row, so it has five neighbours instead of eight: 12, 13 and 14
    // above, 17 and 19 beside it. These same five pieces must be off the board after the blast.
    EXPECT_EQ((std::vector<int>{f->CellOf(2), f->CellOf(4), f->CellOf(7), f->CellOf(8), f->CellOf(9)}),
              (std::vector<int>{12, 14, 17, 13, 19}));
    RunTo(21.55);
    EXPECT_EQ(CountPictures("PA_HintUse2.png"), 1);
    RunTo(22.3);
    for (int i : {2, 4, 7, 8, 9}) EXPECT_EQ(f->CellOf(i), -1) << i;
    RunTo(24.0);
    for (int i = 0; i < tutorial::kDemoPieces; ++i) EXPECT_GE(f->CellOf(i), 0) << i;  // all refilled
}

}  // namespace
}  // namespace tutorial_test
