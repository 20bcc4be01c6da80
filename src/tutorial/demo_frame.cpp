/*
 * Plays a looping tutorial demo on a small grid of sprites: each pass points a hand at a link,
 * plays a path leaving the board, shows its effect and refills the gaps. Pieces are named by index
 * for the whole pass, while cellOf_ and pieceAt_ record which cell a piece occupies, so scripts
 * must name the piece that has fallen into a spot, not the spot. A move takes pieces out of their
 * cells into parked_, and Refill drops the rest and deals the parked ones back at the top. The
 * delays in the scripts are matched to the lengths of the animations, so changing one means
 * changing the other.
 */
#include "src/tutorial/demo_frame.h"

#include "src/board/kind_table.h"
#include "src/board/kinds.h"
#include "src/board/random.h"
#include "src/moves/effects.h"
#include "src/play/effect_names.h"

#include <cmath>

namespace tutorial {

using namespace engine;

namespace {

using board::kKindBomb;
using board::kKindBox;
using board::kKindEgg;
using board::kKindFan;
using board::kKindRocket;
using play::ChainPicture;

constexpr int kHandTag = 71;  // the hand's tap-and-leave action, apart from its breathing

int ColumnOf(int cell) {
    return cell % kDemoCols;
}
int RowOf(int cell) {
    return cell / kDemoCols;
}

// A cubic curve from `from` to `to` bowed `bend` units to one side (negative: the other side).
ActionPtr Curve(float seconds, Vec2 from, Vec2 to, float bend) {
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The bend is laid along the unit normal of the line, so its size does not depend on the
    // distance. From (0,0) to (300,0) with bend 50, side is (0,50) and the control points are
    // (100,50) and (200,50). The zero-length case avoids dividing by zero.
    const Vec2 side = length > 0 ? Vec2{-d.y / length * bend, d.x / length * bend} : Vec2{0, bend};
    const Vec2 c1 = from + Vec2{d.x / 3, d.y / 3} + side;
    const Vec2 c2 = from + Vec2{d.x * 2 / 3, d.y * 2 / 3} + side;
    return BezierTo(seconds, c1, c2, to);
}

// The joint between two consecutive links of a path: end to end, side by side or at a corner.
struct Joint {
    std::string picture;
    Vec2 position;
    float rotation = 0;
    bool cornerAnchor = false;
};

// The shape comes from the previous and current links, but the place may be measured from the
// path's first link instead. Positions must be in the same space; the caller passes frame
// coordinates and subtracts the holder's origin afterwards.
Joint JointBetween(Vec2 first, Vec2 previous, float previousRotation, Vec2 current, float currentRotation,
                   int colour) {
    const moves::JointShape shape = moves::JointShapeBetween({previous.x, previous.y}, previousRotation,
                                                             {current.x, current.y}, currentRotation);
    Joint j;
    j.picture = play::JointPicture(shape, colour);
    const Vec2 d = current - previous;
    // A path that goes on from its first link joins that one, not the link before.
    const Vec2 from = d.x * d.x + d.y * d.y < 80.f * 80.f ? previous : first;
    // In the path 0, 1, 5, 6 link 5 comes after 1, which is a diagonal step and not a neighbour.
    // When that step is 80 units or longer the joint goes halfway between 0 and 5 instead. The
    // test compares squares, so no root is needed.
    j.position = {(from.x + current.x) / 2, (from.y + current.y) / 2};
    // Equal x means a vertical step. The exact comparison relies on both links standing at x
    // values computed by DemoHome.
    j.rotation = from.x == current.x ? 90.f : 0.f;
    j.cornerAnchor = shape == moves::JointShape::Corner && previousRotation == 0.f;
    return j;
}

}  // namespace

// Cell 0 is the top left at (40, 277); indices run along a row first, and y drops by one pitch per
// row because y points up. Refill inverts the x part to find a piece's column, so the 40 here and
// there must agree.
Vec2 DemoHome(int i) {
    return {40 + kDemoPitch * ColumnOf(i), 277 - kDemoPitch * RowOf(i)};
}

std::unique_ptr<DemoFrame> DemoFrame::Create(int topic, Label* text, std::uint32_t seed) {
    std::unique_ptr<DemoFrame> frame(new DemoFrame());
    frame->SetTexture("TutPop2F.png");
    frame->topic_ = topic;
    frame->text_ = text;
    // Seeding has to come before BuildBoard, which already draws colours and turns. The same seed
    // and topic then give the same deal, as long as the order of draws stays the same.
    frame->random_.seed(seed);
    frame->BuildBoard();
    if (topic == 10)
        frame->BuildGeneralTopic();
    else
        frame->BuildObstacleTopic();
    return frame;
}

int DemoFrame::RandomInt(int lo, int hi) {
    return board::DrawUniform(random_, lo, hi);
}

// Creates the sprites once; later passes only restyle and move them. The grass is added before the
// pieces so that it lies beneath them, and grass_[0] to grass_[4] stand for cells 10 to 14. A
// piece's tag carries its colour, or its kind once it is an obstacle or a booster.
void DemoFrame::BuildBoard() {
    // The grass of its topic lies under the pieces.
    if (topic_ == 4) {
        for (int i = 10; i <= 14; ++i) {
            auto grass = AddChild(Sprite::Create("PA_Grass.png"));
            grass->SetPosition(DemoHome(i));
            grass_.push_back(grass);
        }
    }
    for (int i = 0; i < kDemoPieces; ++i) {
        const int colour = RandomInt(0, 4);
        auto piece = AddChild(Sprite::Create(ChainPicture(colour)));
        piece->SetTag(colour);
        const float rotation = RandomInt(0, 1) == 0 ? 0.f : 90.f;
        piece->SetRotation(rotation);
        piece->SetPosition(DemoHome(i));
        pieces_.push_back(piece);
        homes_.push_back(DemoHome(i));
        // Kept so that a layout can ask for the turn dealt here by passing a negative rotation to
        // SetChain.
        dealtRotation_.push_back(rotation);
    }
    if (topic_ == 3) {
        bulbBox_ = AddChild(Sprite::Create("PA_BulbBox.png"), 1);
        const Vec2 places[4] = {{45, 115}, {115, 115}, {45, 45}, {115, 45}};
        for (int b = 0; b < 4; ++b) {
            auto bulb = bulbBox_->AddChild(Sprite::Create("PA_Bulb" + std::to_string(b) + ".png"));
            bulb->SetPosition(places[b]);
            auto socket = bulb->AddChild(Sprite::Create("PA_BulbB.png"), -1);
            socket->SetPosition(bulb->ContentSize().width / 2, bulb->ContentSize().height / 2);
            bulbs_[static_cast<std::size_t>(b)] = bulb;
        }
    }
    hand_ = AddChild(Sprite::Create("TutPopHand.png"), 5);
    hand_->SetAnchor({0.3f, 0.9f});
    hand_->SetPosition(kDemoParkingPoint);
    // This breathing loop runs without kHandTag, so stopping the tagged tap action leaves it
    // going.
    hand_->RunAction(RepeatForever(Sequence(ScaleTo(0.25f, 0.9f), ScaleTo(0.25f, 1.0f))));
}

// ---------------------------------------------------------------- layouts

void DemoFrame::ResetPieces() {
    // Puts piece i back in cell i, which is what makes the piece numbers in the scripts valid at
    // the start of a pass. Running actions are stopped first, since a leftover fall or knock-out
    // would go on moving the sprite after it was placed.
    for (int i = 0; i < kDemoPieces; ++i) {
        Sprite* p = pieces_[static_cast<std::size_t>(i)];
        p->StopAllActions();
        p->SetPosition(homes_[static_cast<std::size_t>(i)]);
        p->SetVisible(true);
        p->SetScale(1.0f);
        p->SetOpacity(255);
        p->SetRotation(dealtRotation_[static_cast<std::size_t>(i)]);
        // cellOf_ and pieceAt_ are inverse maps and must change together; -1 in either means no
        // cell or no piece.
        cellOf_[static_cast<std::size_t>(i)] = i;
        pieceAt_[static_cast<std::size_t>(i)] = i;
        fixed_[static_cast<std::size_t>(i)] = false;
    }
    // A piece left in this list would be dealt again by the next Refill although it already has a
    // cell.
    parked_.clear();
    for (Sprite* g : grass_) {
        g->StopAllActions();
        g->SetVisible(true);
        g->SetScale(1.0f);
    }
    hand_->StopActionsByTag(kHandTag);
    hand_->SetPosition(kDemoParkingPoint);
}

void DemoFrame::SetChain(int piece, int colour, float rotation) {
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    p->SetTexture(ChainPicture(colour));
    p->SetTag(colour);
    // A negative rotation means the turn dealt in BuildBoard. The texture and tag change together
    // so that the tag keeps matching the picture.
    p->SetRotation(rotation >= 0 ? rotation : dealtRotation_[static_cast<std::size_t>(piece)]);
}

void DemoFrame::SetObstacle(int piece, const std::string& picture, int kind) {
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    p->SetTexture(picture);
    p->SetTag(kind);
    p->SetRotation(0);
}

// Draws from 2 to 4 only, because the paths of the layouts that reach this with free pieces use
// colours 0 and 1. A filler therefore cannot look like a missed part of a path.
void DemoFrame::FillOthersRandomly(const std::vector<int>& named) {
    std::array<bool, kDemoPieces> isNamed{};
    for (int n : named) isNamed[static_cast<std::size_t>(n)] = true;
    for (int i = 0; i < kDemoPieces; ++i)
        if (!isNamed[static_cast<std::size_t>(i)]) SetChain(i, RandomInt(2, 4), -1);
}

// Restores the starting position of a pass: reset first, then obstacles and links, then random
// colours for pieces not listed in named. Anything placed on purpose must be added to named, or
// FillOthersRandomly paints over it.
void DemoFrame::ApplyObstacleLayout() {
    ResetPieces();
    std::vector<Chain> chains;
    std::vector<int> named;
    auto obstacles = [&](int from, int to, const std::string& picture, int kind) {
        for (int i = from; i <= to; ++i) {
            SetObstacle(i, picture, kind);
            named.push_back(i);
        }
    };
    // The row of three and the pair the topics of a kind that stands beside a path tap.
    const std::vector<Chain> rowAndPair{{10, 0, 0}, {11, 0, 0}, {12, 0, 90}, {13, 1, 0}, {14, 1, 90}};
    switch (topic_) {
        case 0:
        case 5:
        case 6: {
            // A row of the topic's kind above them.
            const int kind = board::KindOfTopic(topic_)->code;
            chains = rowAndPair;
            obstacles(15, 19, play::FindKindLook(kind)->picture, kind);
            break;
        }
        case 4:
            chains = rowAndPair;
            break;
        case 1:
            chains = rowAndPair;
            chains.push_back({8, 0, 0});
            chains.push_back({9, 0, 0});
            obstacles(5, 7, "PA_Egg1.png", kKindEgg);
            break;
        case 2:
            chains = {{5, 0, 0}, {6, 0, 0}, {7, 0, 90}, {13, 1, 0}, {14, 1, 90}};
            obstacles(10, 12, "PA_Box0.png", kKindBox);
            obstacles(18, 19, "PA_Box5.png", kKindBox);
            break;
        case 3:
            // Sixteen links and the four covered cells make up all twenty pieces, so this layout
            // leaves nothing for the random fill.
            chains = {{3, 2, -1}, {8, 2, -1},  {5, 0, -1},  {10, 0, -1}, {15, 0, -1}, {6, 3, -1},
                      {7, 3, -1}, {13, 1, -1}, {18, 1, -1}, {0, 4, -1},  {1, 4, -1},  {2, 4, -1},
                      {4, 4, -1}, {9, 4, -1},  {14, 4, -1}, {19, 4, -1}};
            for (int covered : {11, 12, 16, 17}) named.push_back(covered);
            break;
        default:
            break;
    }
    for (const Chain& c : chains) {
        SetChain(c.piece, c.colour, c.rotation);
        named.push_back(c.piece);
    }
    FillOthersRandomly(named);
    // Has to follow ResetPieces, which shows the pieces and clears the fixed marks that the box
    // needs.
    if (topic_ == 3) ResetBulbBox();
}

void DemoFrame::ResetBulbBox() {
    bulbBox_->StopAllActions();
    // Cells 12 and 16 are opposite corners of the two-by-two block 11, 12, 16, 17, so their
    // midpoint is the centre of the box.
    bulbBox_->SetPosition((homes_[12] + homes_[16]) * 0.5f);
    bulbBox_->SetRotation(0);
    bulbBox_->SetVisible(true);
    for (Sprite* bulb : bulbs_) {
        bulb->StopAllActions();
        bulb->SetScale(1.0f);
        bulb->SetOpacity(255);
    }
    // The box covers these four cells; their pieces wait out of sight and never fall.
    for (int covered : {11, 12, 16, 17}) {
        Sprite* p = pieces_[static_cast<std::size_t>(covered)];
        p->SetVisible(false);
        p->SetPosition(p->X(), kDemoParkY);
        // The covered pieces keep their entries in pieceAt_ and are not put in parked_, so Refill
        // neither drops them nor deals them out again.
        fixed_[static_cast<std::size_t>(covered)] = true;
    }
}

// Lays out either half of the general script. The first has a path of three and one of four; the
// rocket phase has a row of five and a block of six, both needed in the same layout because the
// bomb follows without another reset.
void DemoFrame::ApplyGeneralLayout(bool rocketPhase) {
    ResetPieces();
    std::vector<int> named;
    auto chains = [&](std::initializer_list<int> list, int colour) {
        for (int i : list) {
            SetChain(i, colour, RandomInt(0, 1) == 0 ? 0.f : 90.f);
            named.push_back(i);
        }
    };
    if (rocketPhase) {
        chains({5, 6, 7, 8, 9}, 1);
        chains({12, 13, 14, 17, 18, 19}, 0);
    } else {
        chains({7, 8, 9}, 0);
        chains({0, 1, 5, 6}, 1);
    }
    FillOthersRandomly(named);
}

void DemoFrame::SetText(const char* text) {
    // The label is optional: with a null one the demo plays without captions.
    if (text_) text_->SetText(text);
}

// ---------------------------------------------------------------- scripts

void DemoFrame::BuildObstacleTopic() {
    std::vector<Move> moves;
    // The list is captured by value because the returned function runs long after this method has
    // returned, and again on each pass.
    const auto burstAll = [this](std::vector<int> list, const char* a, const char* b) {
        return [this, list, a, b] {
            for (int i : list) Burst(i, a, b);
        };
    };
    switch (topic_) {
        case 0:
            moves = {
                {{10, 11, 12}, 0, 11, burstAll({15, 16, 17}, "PA_BalonPiece1.png", "PA_BalonPiece2.png")},
                {{13, 14}, 1, 14, burstAll({18, 19}, "PA_BalonPiece1.png", "PA_BalonPiece2.png")}};
            break;
        case 5:
            moves = {{{10, 11, 12}, 0, 11, burstAll({15, 16, 17}, nullptr, nullptr)},
                     {{13, 14}, 1, 14, burstAll({18, 19}, nullptr, nullptr)}};
            break;
        case 6:
            moves = {{{10, 11, 12},
                      0,
                      11,
                      [this] {
                          for (int i : {15, 16, 17}) SendLetter(i);
                      }},
                     {{13, 14}, 1, 14, [this] {
                          for (int i : {18, 19}) SendLetter(i);
                      }}};
            break;
        case 4:
            moves = {{{10, 11, 12},
                      0,
                      11,
                      [this] {
                          for (int g : {0, 1, 2}) CollectGrass(g);
                      }},
                     {{13, 14}, 1, 14, [this] {
                          for (int g : {3, 4}) CollectGrass(g);
                      }}};
            break;
        case 1:
            // The numbers follow the pieces as they fall. Once 10, 11 and 12 leave, eggs 5, 6 and
            // 7 drop into those cells, so egg 7 stands in cell 12 beside links 13 and 14. When
            // these go, links 8 and 9 fall into cells 13 and 14, next to the same egg, which is
            // then opened.
            moves = {{{10, 11, 12},
                      0,
                      11,
                      [this] {
                          for (int i : {5, 6, 7}) CrackEgg(i, "PA_Egg2.png");
                      }},
                     {{13, 14}, 1, 14, [this] { CrackEgg(7, "PA_Egg3.png"); }},
                     {{8, 9}, 0, 8, [this] { FreeChick(7); }}};
            break;
        case 2:
            moves = {{{5, 6, 7}, 0, 6, burstAll({10, 11, 12}, "PA_Box0Piece1.png", "PA_Box0Piece2.png")},
                     {{13, 14}, 1, 14, burstAll({18, 19}, "PA_Box5Piece1.png", "PA_Box5Piece2.png")}};
            break;
        case 3:
            // The path 3, 8 must come after 13, 18: only when those two are gone do 3 and 8 fall
            // two rows into cells 13 and 18, beside the box.
            moves = {{{5, 10, 15}, 0, 10, [this] { PutOutBulb(0); }},
                     {{6, 7}, 3, 7, [this] { PutOutBulb(3); }},
                     {{13, 18}, 1, 18, [this] { PutOutBulb(1); }},
                     {{3, 8}, 2, 8, [this] { PutOutBulb(2); }}};
            break;
        default:
            break;
    }
    // Lays out the board at once, so it is right before the first action runs. The same call ends
    // the script and prepares the next pass.
    ApplyObstacleLayout();

    std::vector<ActionPtr> script;
    script.push_back(Delay(0.5f));
    for (const Move& m : moves) {
        // The move is copied into the action, since the local list is gone by the time the script
        // plays. The hand is placed first because createChain parks the pieces and so changes
        // their positions.
        script.push_back(Call([this, m] {
            PointHand(m.handOn);
            createChain(m.path, m.colour);
        }));
        // The effect starts at 1.5 s, just as the path copy begins its fall; the refill comes 0.5
        // s later, when the copy is removed. A move takes 3 s in all, so a topic with two moves
        // runs for 0.5 + 2 x 3 = 6.5 s per pass.
        script.push_back(Delay(1.5f));
        script.push_back(Call(m.effect));
        script.push_back(Delay(0.5f));
        script.push_back(Call([this] { Refill(); }));
        script.push_back(Delay(1.0f));
    }
    if (topic_ == 3) {
        // The emptied box leaves the board before the next pass.
        script.push_back(Call([this] {
            bulbBox_->RunAction(Sequence(Spawn(RotateBy(0.5f, 90), MoveBy(0.5f, {0, -150})), Hide()));
        }));
        script.push_back(Delay(1.5f));
    }
    script.push_back(Call([this] { ApplyObstacleLayout(); }));
    ActionPtr pass = SequenceOf(std::move(script));
    // Read before the action is moved into the repeat, after which pass no longer holds it.
    passSeconds_ = pass->Duration();
    RunAction(RepeatForever(std::move(pass)));
}

void DemoFrame::BuildGeneralTopic() {
    // Shows a layout before the first action runs. The script lays it out again as its own first
    // step, so unlike an obstacle script it needs no closing reset.
    ApplyGeneralLayout(false);
    // Takes the frame as a parameter because the lambda captures nothing. The second after the
    // refill covers its 0.35 s of falling and leaves a short pause before the next step.
    const auto refillBlock = [](std::vector<ActionPtr>& s, DemoFrame* self, float before) {
        s.push_back(Delay(before));
        s.push_back(Call([self] { self->Refill(); }));
        s.push_back(Delay(1.0f));
    };
    std::vector<ActionPtr> s;
    // 1. A plain path of three.
    s.push_back(Call([this] {
        ApplyGeneralLayout(false);
        SetText("Tap on the Chain to connect it with\nnearBy same color chain !");
    }));
    s.push_back(Delay(0.5f));
    s.push_back(Call([this] {
        PointHand(8);
        createChain({7, 8, 9}, 0);
    }));
    refillBlock(s, this, 2.0f);
    // 2. Four make a fan, which flies off to a far piece.
    s.push_back(Call([this] {
        SetText("Connect atleast 4 chain\nto form a Fan !");
        PointHand(6);
        createChain({0, 1, 5, 6}, 1, 6);
        BecomeBooster(6, "PA_FanAn1.png", kKindFan);
    }));
    refillBlock(s, this, 2.0f);
    s.push_back(Call([this] {
        SetText("Tap on the Fan to trigger it !");
        TriggerFan();
    }));
    s.push_back(Delay(1.0f));
    // One second after the tap the fan lifts off, and its neighbours are knocked out at that
    // moment.
    s.push_back(Call([this] { FanBlast(); }));
    s.push_back(Delay(1.5f));
    // The fan waits 1 s, loops for 1 s and flies for 0.5 s, so it reaches piece 19 at 2.5 s, which
    // is the 1 + 1.5 s of the delays above.
    s.push_back(Call([this] { KnockOut(19); }));
    refillBlock(s, this, 1.5f);
    // 3. Five make a rocket, which clears its row.
    s.push_back(Call([this] { ApplyGeneralLayout(true); }));
    s.push_back(Delay(0.5f));
    s.push_back(Call([this] {
        SetText("Connect atleast 5 chain\nto form a Rocket !");
        PointHand(6);
        createChain({5, 6, 7, 8, 9}, 1, 6);
        BecomeBooster(6, "PA_Rocket0.png", kKindRocket);
    }));
    refillBlock(s, this, 2.0f);
    s.push_back(Call([this] {
        SetText("Tap on the Rocket to trigger it !");
        TriggerRocket();
    }));
    s.push_back(Delay(1.5f));
    s.push_back(Call([this] {
        // These are the pieces in the rocket's row by now: after 5, 7, 8 and 9 left, 0, 2, 3 and 4
        // fell into cells 5, 7, 8 and 9.
        for (int i : {0, 2, 3, 4}) KnockOut(i);
    }));
    refillBlock(s, this, 1.0f);
    // 4. Six make a bomb, which clears around it.
    s.push_back(Call([this] {
        SetText("Connect atleast 6 chain\nto form a Bomb !");
        PointHand(13);
        createChain({12, 13, 14, 19, 18, 17}, 0, 13);
        BecomeBooster(13, "PA_Bomb.png", kKindBomb);
    }));
    refillBlock(s, this, 2.0f);
    s.push_back(Call([this] {
        SetText("Tap on the Bomb to trigger it !");
        TriggerBomb();
    }));
    s.push_back(Delay(0.75f));
    s.push_back(Call([this] { BombBlast(); }));
    refillBlock(s, this, 1.25f);
    ActionPtr pass = SequenceOf(std::move(s));
    passSeconds_ = pass->Duration();
    RunAction(RepeatForever(std::move(pass)));
}

// ---------------------------------------------------------------- moves

void DemoFrame::PointHand(int piece) {
    // Only the tagged action is stopped; otherwise an earlier tap still waiting would send the
    // hand away too soon. The position is read at once, so the piece must not have been parked
    // yet.
    hand_->StopActionsByTag(kHandTag);
    hand_->SetPosition(pieces_[static_cast<std::size_t>(piece)]->Position());
    hand_->RunAction(Sequence(Delay(1.0f), Place(kDemoParkingPoint)), kHandTag);
}

// Plays the path on copies, so the real pieces can leave the board at once while the player still
// sees them glow, join and fall. The piece given as keep is only hidden: it holds its cell for the
// booster it is about to become. An empty path does nothing.
void DemoFrame::createChain(const std::vector<int>& path, int colour, int keep) {
    if (path.empty()) return;
    Sprite* holder = AddChild(Sprite::CreateEmpty(), 2);
    const Vec2 origin = pieces_[static_cast<std::size_t>(path[0])]->Position();
    holder->SetPosition(origin);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Sprite* piece = pieces_[static_cast<std::size_t>(path[i])];
        auto copy = holder->AddChild(Sprite::Create(piece->PictureFile()));
        // The copy is stored relative to the first link, where the holder stands, so that moving
        // and turning the holder carries the whole path along.
        copy->SetPosition(piece->Position() - origin);
        copy->SetRotation(piece->Rotation());
        auto glow = copy->AddChild(Sprite::Create("PA_ChainGlow.png"), -1);
        glow->SetPosition(copy->ContentSize().width / 2, copy->ContentSize().height / 2);
        glow->SetOpacity(0);
        glow->RunAction(Sequence(Delay(1.0f), FadeIn(0.1f), Delay(0.3f), FadeOut(0.1f)));
        if (i >= 1) {
            const Sprite* previous = pieces_[static_cast<std::size_t>(path[i - 1])];
            const Joint j = JointBetween(origin, previous->Position(), previous->Rotation(),
                                         piece->Position(), piece->Rotation(), colour);
            auto joint = holder->AddChild(Sprite::Create(j.picture));
            joint->SetPosition(j.position - origin);
            joint->SetRotation(j.rotation);
            if (j.cornerAnchor) joint->SetAnchor({0.42f, 0.5f});
            joint->SetScale(0);
            joint->RunAction(Sequence(Delay(1.0f), ScaleTo(0.25f, 1.0f)));
        }
    }
    // Runs only after all copies are made, since Park changes the positions the copies and joints
    // are read from.
    for (int p : path) {
        if (p == keep) {
            pieces_[static_cast<std::size_t>(p)]->SetVisible(false);
            continue;
        }
        Park(p);
    }
    holder->RunAction(
        Sequence(Delay(1.5f), Spawn(MoveBy(0.5f, {0, -200}), RotateBy(0.5f, 90)), RemoveSelf()));
}

// Frees the cell in both maps and queues the piece, but leaves the sprite alone so that an effect
// can still play on it. A piece without a cell is ignored, which keeps it from being queued twice.
void DemoFrame::ParkLater(int piece) {
    const std::size_t i = static_cast<std::size_t>(piece);
    if (cellOf_[i] < 0) return;
    pieceAt_[static_cast<std::size_t>(cellOf_[i])] = -1;
    cellOf_[i] = -1;
    parked_.push_back(piece);
}

void DemoFrame::Park(int piece) {
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    ParkLater(piece);
    p->SetVisible(false);
    // Only y changes. Refill works out the column from x, so a parked piece must keep its own.
    p->SetPosition(p->X(), kDemoParkY);
}

// Works column by column in two steps: survivors sink to the bottom, then parked pieces are dealt
// in from the top. The maps change at once while the sprites follow in 0.35 s, so effects that
// read positions should wait for the fall to end.
void DemoFrame::Refill() {
    for (int col = 0; col < kDemoCols; ++col) {
        // Everything falls onto what lies below it; the bulb box's cells hold fast.
        int target = kDemoRows - 1;
        // Going from the bottom up, target is the lowest cell still open. With only the bottom
        // cell of a column of four empty, rows 2, 1 and 0 move to 3, 2 and 1, which leaves row 0
        // free. A fixed cell moves target to the row above it, so pieces come to rest on the box.
        for (int row = kDemoRows - 1; row >= 0; --row) {
            const int cell = row * kDemoCols + col;
            if (fixed_[static_cast<std::size_t>(cell)]) {
                target = row - 1;
                continue;
            }
            const int piece = pieceAt_[static_cast<std::size_t>(cell)];
            if (piece < 0) continue;
            if (row != target) {
                const int to = target * kDemoCols + col;
                pieceAt_[static_cast<std::size_t>(cell)] = -1;
                pieceAt_[static_cast<std::size_t>(to)] = piece;
                cellOf_[static_cast<std::size_t>(piece)] = to;
                pieces_[static_cast<std::size_t>(piece)]->RunAction(
                    Sequence(Delay(0.15f), MoveTo(0.2f, DemoHome(to))));
            }
            --target;
        }
        // The pieces that left this column drop into the cells freed at its top, first come first.
        int row = 0;
        for (int piece : parked_) {
            Sprite* p = pieces_[static_cast<std::size_t>(piece)];
            // Inverts the x of DemoHome; rounding absorbs small float errors. This is why effects
            // keep or restore a piece's x.
            if (static_cast<int>(std::lround((p->X() - 40) / kDemoPitch)) != col) continue;
            while (row < kDemoRows && (pieceAt_[static_cast<std::size_t>(row * kDemoCols + col)] >= 0 ||
                                       fixed_[static_cast<std::size_t>(row * kDemoCols + col)]))
                ++row;
            if (row >= kDemoRows) break;
            const int to = row * kDemoCols + col;
            pieceAt_[static_cast<std::size_t>(to)] = piece;
            cellOf_[static_cast<std::size_t>(piece)] = to;
            const int colour = RandomInt(0, 4);
            // A knock-out may end on the very frame of the refill: settle its turn to the link's own.
            p->StopAllActions();
            p->SetTexture(ChainPicture(colour));
            p->SetTag(colour);
            p->SetScale(1.0f);
            // Rounds to the nearest quarter turn and drops full circles: a spin stopped at 449
            // becomes 450 and then 90, one stopped at 359 becomes 0. The joint code compares
            // rotations exactly, so a leftover fraction would matter.
            p->SetRotation(std::fmod(std::round(p->Rotation() / 90.f) * 90.f, 360.f));
            p->SetPosition(p->X(), kDemoParkY);
            p->RunAction(Sequence(Delay(0.15f), Show(), MoveTo(0.2f, DemoHome(to))));
        }
    }
    // Pieces that found no free cell stay queued for the next refill. The list is rebuilt here
    // because the loop above walks it once per column.
    std::vector<int> waiting;
    for (int piece : parked_)
        if (cellOf_[static_cast<std::size_t>(piece)] < 0) waiting.push_back(piece);
    parked_ = std::move(waiting);
}

// ---------------------------------------------------------------- obstacle effects

void DemoFrame::Burst(int piece, const char* pieceA, const char* pieceB) {
    // The cell is freed at once but the sprite swells for 0.2 s before it hides and parks, well
    // inside the 0.5 s before the scripts call Refill. Both particle systems are created even for
    // null names; these keep the texture of the particle file.
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    ParkLater(piece);
    p->RunAction(Sequence(ScaleTo(0.2f, 1.2f), Hide(), Call([p] {
                              p->SetScale(1.0f);
                              p->SetPosition(p->X(), kDemoParkY);
                          })));
    for (const char* texture : {pieceA, pieceB}) {
        auto particles = AddChild(ParticleSystem::Create("PA_BreakPar.plist"), 5);
        particles->SetPosition(p->Position());
        if (texture) particles->SetTexture(texture);
    }
}

void DemoFrame::CrackEgg(int piece, const char* picture) {
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    p->SetTexture(picture);
    // The piece stays in its cell. The second scale has no duration, so the egg snaps back to size
    // after swelling.
    p->RunAction(Sequence(ScaleTo(0.2f, 1.2f), ScaleTo(0.0f, 1.0f)));
}

Vec2 DemoFrame::GoalCorner() const {
    // Measured from cell 0 at (40, 277), which gives (78, 377): above the top row, where chicks
    // and letters vanish.
    return homes_[0] + Vec2{38, 100};
}

void DemoFrame::FreeChick(int piece) {
    Sprite* egg = pieces_[static_cast<std::size_t>(piece)];
    auto chick = AddChild(Sprite::Create("PA_EggAn2.png"), 5);
    chick->SetPosition(egg->Position());
    chick->RunAction(RepeatForever(Animate({"PA_EggAn2.png", "PA_EggAn1.png"}, 0.05f)));
    const float bend = RandomInt(0, 1) == 0 ? 50.f : -50.f;
    chick->RunAction(
        Sequence(Curve(1.0f, egg->Position(), GoalCorner(), bend), ScaleTo(0.15f, 0), RemoveSelf()));
    // Comes last because the chick's start and curve are read from the egg's position, which
    // parking changes.
    Park(piece);
}

void DemoFrame::PutOutBulb(int bulb) {
    // The bulb stays transparent until ResetBulbBox gives it full opacity again for the next pass.
    bulbs_[static_cast<std::size_t>(bulb)]->RunAction(
        Sequence(ScaleTo(0.1f, 1.1f), FadeTo(0, 0), ScaleTo(0.1f, 1.0f)));
}

// Takes an index into grass_, not a cell: 0 means cell 10. The grass is hidden but already back at
// full scale, and ResetPieces shows it again.
void DemoFrame::CollectGrass(int grass) {
    Sprite* g = grass_[static_cast<std::size_t>(grass)];
    g->RunAction(Sequence(ScaleTo(0.2f, 1.2f), Hide(), ScaleTo(0.0f, 1.0f)));
    auto particles = AddChild(ParticleSystem::Create("PA_GrassPar.plist"), 5);
    particles->SetPosition(g->Position());
}

void DemoFrame::SendLetter(int piece) {
    Sprite* box = pieces_[static_cast<std::size_t>(piece)];
    // The box only pulses and keeps its cell, so it can send a letter again on the next pass.
    box->RunAction(Sequence(ScaleTo(0.2f, 1.2f), ScaleTo(0.2f, 1.0f)));
    const Vec2 from = box->Position();
    const float bend = RandomInt(0, 1) == 0 ? 100.f : -100.f;
    auto letter = AddChild(Sprite::Create("PA_Letter.png"), 5);
    letter->SetPosition(from);
    letter->SetScale(0);
    letter->RunAction(Sequence(ScaleTo(0.3f, 0.75f), Curve(0.75f, from, GoalCorner(), bend),
                               ScaleTo(0.15f, 0), RemoveSelf()));
    auto streak = AddChild(MotionStreak::Create(0.2f, 3, 15, Color::White(), "CloseNormal.png"), 5);
    streak->SetPosition(from);
    // Waits out the 0.3 s in which the letter grows, then follows the same curve with the same
    // bend, so the streak stays on the letter.
    streak->RunAction(Sequence(Delay(0.3f), Curve(0.75f, from, GoalCorner(), bend), RemoveSelf()));
}

// ---------------------------------------------------------------- boosters of the general tutorial

void DemoFrame::KnockOut(int piece) {
    // Takes 1 s in all: half a second of hopping with a full turn, then half a second of falling.
    // Turn and x are saved beforehand and restored at the end, so the parked piece has what Refill
    // needs.
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    ParkLater(piece);
    const float x = p->X();
    const float rotation = p->Rotation();
    p->RunAction(Sequence(Spawn(JumpBy(0.5f, {0, 0}, 50, 1), RotateBy(0.5f, 360)), MoveBy(0.5f, {0, -300}),
                          Hide(), Call([p, x, rotation] {
                              p->SetRotation(rotation);
                              p->SetPosition(x, kDemoParkY);
                          })));
}

// Call it after createChain with the same piece as keep: the piece must still have a cell, as its
// number is used as an index. The booster appears after 2 s, the moment the path copy is gone.
void DemoFrame::BecomeBooster(int piece, const char* picture, int kind) {
    Sprite* p = pieces_[static_cast<std::size_t>(piece)];
    p->StopAllActions();
    p->SetPosition(DemoHome(cellOf_[static_cast<std::size_t>(piece)]));
    p->SetVisible(false);
    p->SetScale(0);
    p->SetRotation(0);
    p->SetTexture(picture);
    p->SetTag(kind);
    p->RunAction(Sequence(Delay(2.0f), Show(), EaseBackOut(ScaleTo(0.25f, 1.0f))));
}

// Parks the booster and flies a separate sprite in its place. The hand is set first, while piece 6
// is still at home, and the target is where piece 19 stands at this moment.
void DemoFrame::TriggerFan() {
    PointHand(6);
    Park(6);
    const Vec2 home = homes_[6];
    auto fan = AddChild(Sprite::Create("PA_FanAn1.png"), 1);
    fan->SetPosition(home);
    // A loop up over the board, then straight onto its target.
    fan->RunAction(Sequence(Delay(1.0f), Call([fan] { fan->SetTexture("PA_FanAn5.png"); }),
                            BezierTo(1.0f, home + Vec2{150, 150}, home + Vec2{300, 0}, home + Vec2{150, -60}),
                            MoveTo(0.5f, pieces_[19]->Position()), RemoveSelf()));
}

void DemoFrame::FanBlast() {
    for (float rotation : {0.f, 90.f}) {
        auto particles = AddChild(ParticleSystem::Create("PA_FanPar.plist"), 5);
        particles->SetPosition(homes_[6]);
        particles->SetRotation(rotation);
    }
    // Piece 2 is meant, not 7: it fell into cell 7 when the first path left. Together these are
    // the pieces above, left, right and below the fan in cell 6.
    for (int i : {5, 1, 2, 11}) KnockOut(i);
}

// Reads the place and turn before parking, then sends two halves apart. They shrink, wait and grow
// for 1.25 s before they fly.
void DemoFrame::TriggerRocket() {
    Sprite* rocket = pieces_[6];
    PointHand(6);
    const Vec2 at = rocket->Position();
    const float rotation = rocket->Rotation();
    Park(6);
    for (int half = 1; half <= 2; ++half) {
        auto h = AddChild(Sprite::Create("PA_Rocket" + std::to_string(half) + ".png"), 1);
        h->SetPosition(at);
        h->SetScale(1.5f);
        h->SetRotation(rotation);
        const float sign = half == 1 ? 1.f : -1.f;
        // An unturned rocket splits along its row, half 1 to the right and half 2 to the left; a
        // turned one splits along its column, half 1 downwards.
        const Vec2 away = rotation == 0.f ? Vec2{1000 * sign, 0} : Vec2{0, -1000 * sign};
        Sprite* raw = h;
        h->RunAction(
            Sequence(ScaleTo(0.3f, 0.8f), Delay(0.5f), Call([raw] {
                         auto trail = raw->AddChild(ParticleSystem::Create("PA_RocketPar.plist"), -1);
                         trail->SetPosition(32, 20);
                     }),
                     ScaleTo(0.45f, 1.0f), MoveBy(1.0f, away), Place(kDemoParkingPoint), RemoveSelf()));
    }
}

void DemoFrame::TriggerBomb() {
    PointHand(13);
    Park(13);
    auto blast = AddChild(Sprite::Create("PA_HintUse2.png"), 2);
    // The bomb was made in cell 13, but the links below it left with its path, so the refill
    // dropped it one row into cell 18.
    blast->SetPosition(homes_[18]);
    blast->SetScale(0.85f);
    for (const char* file : {"PA_BombPar2.plist", "PA_BombPar1.plist"}) {
        auto particles = blast->AddChild(ParticleSystem::Create(file));
        particles->SetPosition(85, 75);
    }
    // The 0.75 s wait matches the delay before BombBlast in the script, so the flash grows as the
    // neighbours are thrown off.
    blast->RunAction(Sequence(Delay(0.75f), ScaleTo(0.1f, 1.25f), Hide(), RemoveSelf()));
}

void DemoFrame::BombBlast() {
    auto smoke = AddChild(ParticleSystem::Create("BombSmoke.plist"), 5);
    smoke->SetPosition(homes_[18]);
    // After the refill, pieces 2, 8 and 4 stand in cells 12, 13 and 14, and 7 and 9 in cells 17
    // and 19: the ones around the bomb in cell 18.
    for (int i : {2, 4, 7, 8, 9}) KnockOut(i);
}

}  // namespace tutorial
