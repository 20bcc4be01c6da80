#include "src/moves/move_rules.h"

#include "src/board/path_choice.h"
#include "src/board/path_search.h"
#include "src/board/random.h"

#include <algorithm>
#include <cmath>

namespace moves {

using board::Cell;
using board::kKindBalloon;
using board::kKindBomb;
using board::kKindBox;
using board::kKindEgg;
using board::kKindFan;
using board::kKindGrass;
using board::kKindJug;
using board::kKindLetterBox;
using board::kKindRocket;
using board::kOpacityInPlay;
using board::kOpacityRemovalMark;
using board::kParkingPoint;

namespace {

// board::DrawUniform's draw, from the rules' own generator.
int Draw(Twister& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

constexpr float kTouchSquared = 80.f * 80.f;
constexpr float kBombSquared = 105.f * 105.f;
constexpr float kSameSquared = 5.f * 5.f;

float DistanceSquared(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// "<prefix><n><suffix>", as the asset names number their variants.
std::string Numbered(const char* prefix, int value, const char* suffix = ".png") {
    return std::string(prefix) + std::to_string(value) + suffix;
}

std::string ChainTexture(int colour) {
    return Numbered("PA_Chain1", colour);
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

Point Midpoint(Point a, Point b) {
    return {(a.x + b.x) / 2.f, (a.y + b.y) / 2.f};
}

}  // namespace

MoveRules::MoveRules(board::Board& board, std::uint32_t seed, RulesObserver* observer)
    : board_(board), observer_(observer), random_(seed), cosmeticSeed_(seed ^ 0x9e3779b9u) {
    labelVisible_.assign(board_.GoalKinds.size(), true);
    // The place grid: every slot lies a whole number of pitches from the lowest, leftmost one.
    if (!board_.Slots.empty()) {
        Point low = board_.Slots.front();
        Point high = low;
        for (Point s : board_.Slots) {
            low = {std::min(low.x, s.x), std::min(low.y, s.y)};
            high = {std::max(high.x, s.x), std::max(high.y, s.y)};
        }
        grid_.origin = low;
        grid_.invPitch = 1.f / board_.CellPitch;
        grid_.pitch = board_.CellPitch;
        grid_.cols = static_cast<int>(std::lround((high.x - low.x) / board_.CellPitch)) + 1;
        grid_.rows = static_cast<int>(std::lround((high.y - low.y) / board_.CellPitch)) + 1;
        slotAt_.assign(static_cast<std::size_t>(grid_.cols * grid_.rows), -1);
        for (int s = 0; s < static_cast<int>(board_.Slots.size()); ++s) {
            const int place = PlaceIndex(board_.Slots[static_cast<std::size_t>(s)]);
            if (place >= 0) slotAt_[static_cast<std::size_t>(place)] = s;
        }
    }
}

MoveRules::MoveRules(board::Board& board, const MoveRules& like, RulesObserver* observer)
    : board_(board),
      observer_(observer),
      random_(like.random_),
      cosmeticSeed_(like.cosmeticSeed_),
      grid_(like.grid_),
      slotAt_(like.slotAt_) {
    labelVisible_.assign(board_.GoalKinds.size(), true);
}

void MoveRules::Reseed(std::uint32_t seed) {
    random_ = Twister(seed);
    cosmeticSeed_ = seed ^ 0x9e3779b9u;
    ForgetPlay();
}

void MoveRules::RestartLike(const MoveRules& like) {
    random_ = like.random_;
    cosmeticSeed_ = like.cosmeticSeed_;
    ForgetPlay();
}

bool MoveRules::FirstBounce(int cell, board::CellSet& bouncing) {
    if (bouncing.Contains(cell)) return false;
    bouncing.Insert(cell);
    return true;
}

void MoveRules::LetterBounce(int cell) {
    Play_Particle(kKindLetterBox, board_.Cells[static_cast<std::size_t>(cell)].position);
    AnimateSimple(cell, CellAnim::LetterBounce);
}

void MoveRules::HitEgg(int cell, float hideDelay, bool takenWithPath) {
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    const int stage = c.name.empty() ? 1 : c.name[0] - '0';
    if (stage < 3) {
        CrackEgg(cell, stage + 1);
        return;
    }
    if (takenWithPath) {
        board_.MoveList.push_back(cell);
        c.opacity = kOpacityRemovalMark;
    }
    Sound("PA_BirdFlySnd.mp3", 1.0f);
    const Point from = c.position;
    HideAndPark(cell, hideDelay);
    BirdFlight(from);
}

void MoveRules::CrackEgg(int cell, int stage) {
    PlayOnce(OnceSound::EggCrack, "PA_EggCrackSnd.mp3", 1.0f);
    board_.Cells[static_cast<std::size_t>(cell)].name = std::to_string(stage);
    if (observer_) {  // the texture name is built only for someone who shows it
        CellAnimation crack;
        crack.cell = cell;
        crack.anim = CellAnim::EggCrack;
        crack.stage = stage;
        crack.texture = Numbered("PA_Egg", stage);
        Animate(crack);
    }
}

void MoveRules::ForgetPlay() {
    cosmetic_.reset();
    soundPlayed_.fill(false);
    labelVisible_.assign(board_.GoalKinds.size(), true);
    pendingArrivals_.clear();
    jointsShown_ = 0;
    refillShortfalls_ = 0;
    lastReward_ = 0;
}

std::mt19937& MoveRules::Cosmetic() {
    // Seeded on first use: a board nobody watches never needs it.
    if (!cosmetic_) cosmetic_.emplace(cosmeticSeed_);
    return *cosmetic_;
}

// ---- small reporting helpers ----

bool MoveRules::PlayOnce(OnceSound which, const char* file, float gain, float delay) {
    bool& played = soundPlayed_[static_cast<std::size_t>(which)];
    if (played) return false;
    played = true;
    Sound(file, gain, delay);
    return true;
}

void MoveRules::Sound(const char* file, float gain, float delay) {
    if (observer_) observer_->OnSound({file, gain, delay});
}

void MoveRules::Particle(const char* file, Point at, const std::string& texture, float delay,
                         float rotation) {
    if (observer_) {
        ParticleEffect p;
        p.file = file;
        p.position = at;
        p.texture = texture;
        p.delay = delay;
        p.rotation = rotation;
        observer_->OnParticle(p);
    }
}

void MoveRules::Animate(const CellAnimation& animation) {
    if (observer_) observer_->OnCell(animation);
}

void MoveRules::AnimateSimple(int cell, CellAnim anim) {
    if (observer_) {
        CellAnimation a;
        a.cell = cell;
        a.anim = anim;
        observer_->OnCell(a);
    }
}

void MoveRules::HideAndPark(int cell, float parkDelay) {
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    c.visible = false;
    // The park happens before any later step reads the position.
    c.position = kParkingPoint;
    if (observer_) {
        CellAnimation a;
        a.cell = cell;
        a.anim = CellAnim::HideAndPark;
        a.delay2 = parkDelay;
        observer_->OnCell(a);
    }
}

// ---- the tap ----

TapResult MoveRules::Tap(int cell, Next& next, const board::TapChoice* known) {
    next = {};
    if (!board_.IsReady() || cell < 0 || cell >= board_.CellCount()) return TapResult::Refused;
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    if (c.opacity != kOpacityInPlay || !c.visible) return TapResult::Refused;

    if (c.IsBooster()) {
        board_.MoveList.clear();
        --board_.movesLeft;
        if (observer_) observer_->OnMovesChanged(board_.movesLeft);
        c.visible = false;
        AnimateSimple(cell, CellAnim::Hide);
        board_.boardBackOpacity = board::kBoardBusy;
        if (observer_) observer_->OnBoardReady(false);
        board_.MoveList = {cell};
        c.opacity = kOpacityRemovalMark;
        BoostTap(cell);
        // Each fan's take-off callback comes after its two pulses; the fly sound plays only when a
        // single fan is waiting then.
        if (board_.PendingFans.size() == 1) Sound("PA_FanFlySnd.mp3", 0.5f, 1.0f);
        next = {Step::BoostBlast, 1.0f};
        return TapResult::Booster;
    }
    if (!c.IsChain()) return TapResult::Refused;

    board_.boardBackOpacity = board::kBoardBusy;
    if (observer_) observer_->OnBoardReady(false);
    board::TapChoice choice = known ? *known : board::ChooseTapPath(board_, cell);
    if (choice.wrong) {
        Sound("wrong_key.mp3", 1.0f);
        AnimateSimple(cell, CellAnim::Shake);
        next = {Step::BoardReady, 0.2f};  // the board takes taps again after the shake
        return TapResult::WrongChain;
    }
    board_.MoveList.clear();
    --board_.movesLeft;
    if (observer_) observer_->OnMovesChanged(board_.movesLeft);
    board_.MoveList = std::move(choice.moveList);
    for (int m : board_.MoveList) board_.Cells[static_cast<std::size_t>(m)].opacity = kOpacityRemovalMark;
    next = {Step::TouchBlast, 0.1f};
    return TapResult::PathBlast;
}

// ---- path blast ----

Next MoveRules::TouchBlast() {
    if (observer_) observer_->OnJointsParked();
    jointsShown_ = 0;
    // A copy: the hits below add boxes and balloons to MoveList.
    std::vector<int>& path = pathScratch_;
    path = board_.MoveList;
    const int n = static_cast<int>(path.size());
    board_.BoosterType = n == 4   ? board::kBoosterFan
                         : n == 5 ? board::kBoosterRocket
                         : n >= 6 ? board::kBoosterBomb
                                  : 0;

    Sound("PA_ChainSnd.mp3", 0.3f);
    if (observer_) observer_->OnVibrate(0.f);

    if (observer_ && n > 0) {
        PathFlyOff fly;
        fly.groupPosition = board_.Cells[static_cast<std::size_t>(path[0])].position;
        fly.groupRotation = board::DrawUniform(Cosmetic(), 0, 1) == 0 ? 90.f : -90.f;
        for (int i = 0; i < n; ++i) {
            const Cell& cur = board_.Cells[static_cast<std::size_t>(path[static_cast<std::size_t>(i)])];
            FlyOffCopy copy;
            copy.cell = path[static_cast<std::size_t>(i)];
            copy.position = cur.position;
            copy.rotation = cur.rotation;
            copy.texture = ChainTexture(cur.tag);
            if (i >= 1) {
                const Cell& prev =
                    board_.Cells[static_cast<std::size_t>(path[static_cast<std::size_t>(i) - 1])];
                const Cell& first = board_.Cells[static_cast<std::size_t>(path[0])];
                const Point p = prev.position;
                const Point q = cur.position;
                const char* base = "PA_Chain3";
                if (prev.rotation == 0.f && cur.rotation == 0.f && p.x == q.x)
                    base = "PA_Chain4";
                else if (prev.rotation == 90.f && cur.rotation == 90.f && p.y == q.y)
                    base = "PA_Chain4";
                else if (prev.rotation == 90.f && cur.rotation == 90.f && p.x == q.x)
                    base = "PA_Chain2";
                else if (prev.rotation == 0.f && cur.rotation == 0.f && p.y == q.y)
                    base = "PA_Chain2";
                FlyOffJoint joint;
                joint.texture = std::string(base) + std::to_string(cur.tag) + ".png";
                if (DistanceSquared(p, q) < kTouchSquared) {
                    joint.position = Midpoint(p, q);
                    joint.rotation = p.x == q.x ? 90.f : 0.f;
                } else {
                    // The path went on from its first chain: join that one instead.
                    joint.position = Midpoint(first.position, q);
                    joint.rotation = first.position.x == q.x ? 90.f : 0.f;
                }
                if (base == std::string("PA_Chain3")) {
                    joint.customAnchor = true;
                    const bool prevGreater = joint.rotation == 0.f ? p.x > q.x : p.y > q.y;
                    const bool currentFlat = cur.rotation == 0.f;
                    joint.anchorX =
                        currentFlat ? (prevGreater ? 0.42f : 0.58f) : (prevGreater ? 0.58f : 0.42f);
                }
                fly.joints.push_back(joint);
            }
            if (board::DrawUniform(Cosmetic(), 0, 1) == 1)
                copy.spin = board::DrawUniform(Cosmetic(), 0, 1) == 0 ? 180.f : -180.f;
            fly.copies.push_back(copy);
        }
        observer_->OnPathFlyOff(fly);
    }

    board::CellSet bouncing;
    for (int j = 0; j < n; ++j) {
        const int chain = path[static_cast<std::size_t>(j)];
        const Point at = board_.Cells[static_cast<std::size_t>(chain)].position;
        const int colour = board_.Cells[static_cast<std::size_t>(chain)].tag;
        for (int c = 0; c < board_.CellCount(); ++c)
            if (DistanceSquared(board_.Cells[static_cast<std::size_t>(c)].position, at) <= kTouchSquared)
                PathHit(c, colour, bouncing);
        CollectGrassAt(at);
        Play_Particle(colour, at);

        Cell& cell = board_.Cells[static_cast<std::size_t>(chain)];
        if (j > 0 || board_.BoosterType == 0) {
            cell.visible = false;
            AnimateSimple(chain, CellAnim::Hide);
            continue;
        }
        CellAnimation birth;
        birth.cell = chain;
        birth.anim = CellAnim::BoosterBirth;
        if (board_.BoosterType == board::kBoosterFan) {
            cell.tag = kKindFan;
            cell.rotation = 0.f;
            birth.texture = "PA_FanAn5.png";
        } else if (board_.BoosterType == board::kBoosterRocket) {
            cell.tag = kKindRocket;  // keeps its rotation: that is the rocket's direction
            birth.texture = "PA_Rocket0.png";
        } else {
            cell.tag = kKindBomb;
            cell.rotation = 0.f;
            birth.texture = "PA_Bomb.png";
        }
        cell.opacity = kOpacityInPlay;
        birth.kind = cell.tag;
        birth.rotation = cell.rotation;
        Animate(birth);
    }
    FlushArrivals();
    return {Step::DropChain, 0.9f};
}

void MoveRules::PathHit(int cell, int chainColour, board::CellSet& bouncing) {
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    const bool marked = c.HasRemovalMark();
    switch (c.tag) {
        case kKindBox: {
            const int boxColour = c.name.empty() ? -1 : c.name[0] - '0';
            if (marked || (boxColour != chainColour && boxColour != 5)) return;
            board_.MoveList.push_back(cell);
            c.opacity = kOpacityRemovalMark;
            BoxBreak(cell);
            HideAndPark(cell, 0.5f);
            return;
        }
        case kKindBalloon:
        case kKindJug:
            if (marked) return;
            board_.MoveList.push_back(cell);
            c.opacity = kOpacityRemovalMark;
            Play_Particle(c.tag, c.position);
            HideAndPark(cell, 0.5f);
            return;
        case kKindLetterBox:
            if (FirstBounce(cell, bouncing)) LetterBounce(cell);
            return;
        case kKindEgg:
            if (FirstBounce(cell, bouncing)) HitEgg(cell, 0.5f, true);
            return;
        default:
            return;  // chains and boosters next to a path are never affected
    }
}

void MoveRules::BoxBreak(int cell) {
    const Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    PlayOnce(OnceSound::Box, "PA_BoxBreakSnd.mp3", 1.0f);
    if (!observer_) return;
    const int colour = c.name.empty() ? 5 : c.name[0] - '0';
    Particle("PA_BreakPar.plist", c.position, Numbered("PA_Box", colour, "Piece1.png"));
    Particle("PA_BreakPar.plist", c.position, Numbered("PA_Box", colour, "Piece2.png"));
}

void MoveRules::CollectGrassAt(Point at) {
    for (board::GrassPatch& grass : board_.Grass) {
        if (grass.tag != kKindGrass || !grass.visible || DistanceSquared(grass.position, at) >= kSameSquared)
            continue;
        grass.visible = false;
        Play_Particle(kKindGrass, grass.position);
    }
}

void MoveRules::Play_Particle(int kind, Point position) {
    const int goals = static_cast<int>(board_.GoalKinds.size());
    switch (kind) {
        case kKindLetterBox:
            for (int g = 0; g < goals; ++g) {
                if (board_.GoalKinds[static_cast<std::size_t>(g)] != kKindLetterBox ||
                    board_.GoalCounts[static_cast<std::size_t>(g)] < 1)
                    continue;
                --board_.GoalCounts[static_cast<std::size_t>(g)];
                LetterFlight(g, position);
            }
            return;
        case kKindGrass:
            for (int g = 0; g < goals; ++g) {
                if (board_.GoalKinds[static_cast<std::size_t>(g)] != kKindGrass ||
                    board_.GoalCounts[static_cast<std::size_t>(g)] < 1)
                    continue;
                PlayOnce(OnceSound::Grass, "PA_GrassSnd.mp3", 0.5f);
                Particle("PA_GrassPar.plist", position);
                --board_.GoalCounts[static_cast<std::size_t>(g)];
                GrassFlight(g, position);
            }
            return;
        case kKindJug:
            PlayOnce(OnceSound::Jug, "JugBreakSnd.mp3", 1.0f);
            Particle("PA_BreakPar.plist", position);
            Particle("PA_BreakPar.plist", position);
            return;
        case kKindBalloon:
            PlayOnce(OnceSound::Balloon, "PA_BallonPopSnd.mp3", 0.5f);
            if (observer_) {
                Particle("PA_BreakPar.plist", position, "PA_BalonPiece1.png");
                Particle("PA_BreakPar.plist", position, "PA_BalonPiece2.png");
            }
            return;
        default:
            if (board::IsChainKind(kind)) Particle("PA_ChainPar.plist", position);
            return;
    }
}

void MoveRules::LetterFlight(int goal, Point from) {
    PlayOnce(OnceSound::Letter, "PA_FastWhooshSnd.mp3", 1.0f);
    if (observer_) {
        const int curve = board::DrawUniform(Cosmetic(), 0, 1);
        Flight f;
        f.kind = FlightKind::Letter;
        f.start = from;
        f.goal = goal;
        f.curve = curve;
        observer_->OnFlight(f);
    }
    pendingArrivals_.push_back(goal);
}

void MoveRules::GrassFlight(int goal, Point from) {
    if (observer_) {
        Flight f;
        f.kind = FlightKind::Grass;
        f.start = from;
        f.goal = goal;
        observer_->OnFlight(f);
    }
    pendingArrivals_.push_back(goal);
}

void MoveRules::BirdFlight(Point from) {
    for (int g = 0; g < static_cast<int>(board_.GoalKinds.size()); ++g) {
        if (board_.GoalKinds[static_cast<std::size_t>(g)] != kKindEgg ||
            board_.GoalCounts[static_cast<std::size_t>(g)] < 1)
            continue;
        if (observer_) {
            const int curve = board::DrawUniform(Cosmetic(), 0, 1);
            Flight f;
            f.kind = FlightKind::Bird;
            f.start = from;
            f.goal = g;
            f.curve = curve;
            observer_->OnFlight(f);
        }
    }
}

// Collected grass and letters reach their icon 0.8 s later; no other count can change before then,
// so the label shows the count as it stands at the end of this step.
void MoveRules::FlushArrivals() {
    for (int g : pendingArrivals_) {
        int& count = board_.GoalCounts[static_cast<std::size_t>(g)];
        if (count < 1) {
            count = 0;
            labelVisible_[static_cast<std::size_t>(g)] = false;
        }
        if (observer_) observer_->OnGoal({g, GoalChange::IconArrival, count, 0.8f});
    }
    pendingArrivals_.clear();
}

// ---- boosters ----

void MoveRules::AddFlyingFan(Point at) {
    board_.PendingFans.push_back({at});
    if (observer_) {
        const float circle = std::uniform_real_distribution<float>(0.f, 1.f)(Cosmetic()) * 0.5f + 0.75f;
        Flight f;
        f.kind = FlightKind::FanCircle;
        f.start = at;
        f.fan = static_cast<int>(board_.PendingFans.size()) - 1;
        f.duration = circle;
        observer_->OnFlight(f);
    }
    // Take-off, after the two pulses.
    Particle("PA_FanPar.plist", at, {}, 1.0f, 0.f);
    Particle("PA_FanPar.plist", at, {}, 1.0f, 90.f);
}

void MoveRules::BoostTap(int cell) {
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    const Point p = c.position;
    switch (c.tag) {
        case kKindFan: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            AddFlyingFan(p);
            const int first = board_.MoveList.empty() ? -1 : board_.MoveList.front();
            if (board_.PendingFans.size() == 2 && first >= 0 &&
                board_.Cells[static_cast<std::size_t>(first)].tag == kKindFan)
                AddFlyingFan(p);
            AreaCollect(p, kKindFan, 0.f);
            return;
        }
        case kKindRocket: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            const float r = c.rotation;
            for (int half = 1; half <= 2; ++half) {
                if (!observer_) break;
                Flight f;
                f.kind = FlightKind::RocketHalf;
                f.start = p;
                f.half = half;
                f.rotation = r;
                const Point by = r == 0.f ? Point{half == 1 ? 1000.f : -1000.f, 0.f}
                                          : Point{0.f, half == 1 ? -1000.f : 1000.f};
                f.end = {p.x + by.x, p.y + by.y};
                observer_->OnFlight(f);
            }
            Sound("RocketFlySnd.mp3", 1.0f, 0.3f);
            AreaCollect(p, kKindRocket, r);
            return;
        }
        case kKindBomb: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            if (observer_) {
                Flight f;
                f.kind = FlightKind::BombBlast;
                f.start = p;
                observer_->OnFlight(f);
                observer_->OnBoardJolt(1.0f);
            }
            Sound("bomb.mp3", 1.0f, 1.0f);
            Particle("BombSmoke.plist", p, {}, 1.0f);
            AreaCollect(p, kKindBomb, 0.f);
            return;
        }
        default:
            return;
    }
}

void MoveRules::AreaCollect(Point at, int boosterKind, float rotation) {
    for (int i = 0; i < board_.CellCount(); ++i) {
        const Point q = board_.Cells[static_cast<std::size_t>(i)].position;
        bool inArea = false;
        if (boosterKind == kKindFan)
            inArea = DistanceSquared(q, at) <= kTouchSquared;
        else if (boosterKind == kKindBomb)
            inArea = DistanceSquared(q, at) <= kBombSquared;
        else if (rotation == 90.f)
            inArea = q.x == at.x;
        else
            inArea = std::trunc(q.y) == std::trunc(at.y);
        if (!inArea || Contains(board_.MoveList, i)) continue;
        board_.MoveList.push_back(i);
        Cell& c = board_.Cells[static_cast<std::size_t>(i)];
        c.opacity = kOpacityRemovalMark;
        if (c.IsBooster()) BoostTap(i);
    }
}

Next MoveRules::BoostBlast() {
    board_.BoosterType = 0;
    if (observer_) observer_->OnJointsParked();
    jointsShown_ = 0;
    if (board_.MoveList.size() >= 2) {
        Sound("PA_ChainBlastSnd.mp3", 1.0f);
        if (observer_) observer_->OnVibrate(0.f);
    }
    board::CellSet bouncing;
    const std::vector<int> list = board_.MoveList;
    for (int cell : list) {
        BoosterHit(cell, bouncing);
        Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
        if (c.IsBooster()) {
            HideAndPark(cell, 0.7f);
        } else if (c.IsChain()) {
            if (observer_) {
                BoostedChainCopy copy;
                copy.cell = cell;
                copy.position = c.position;
                copy.rotation = c.rotation;
                copy.texture = ChainTexture(c.tag);
                const int e = board::DrawUniform(Cosmetic(), 15, 20);
                copy.spinStep = board::DrawUniform(Cosmetic(), 0, 1) == 0 ? e : -e;
                copy.jumpX = board::DrawUniform(Cosmetic(), -300, 300);
                observer_->OnBoostedChain(copy);
            }
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
        }
    }
    FlushArrivals();
    return {Step::DropChain, 0.9f};
}

void MoveRules::BoosterHit(int cell, board::CellSet& bouncing) {
    Cell& c = board_.Cells[static_cast<std::size_t>(cell)];
    switch (c.tag) {
        case kKindBox:
            BoxBreak(cell);
            HideAndPark(cell, 0.7f);
            return;
        case kKindBalloon:
        case kKindJug:
            Play_Particle(c.tag, c.position);
            HideAndPark(cell, 0.7f);
            return;
        case kKindLetterBox:
            if (FirstBounce(cell, bouncing)) LetterBounce(cell);
            return;
        case kKindEgg:
            if (FirstBounce(cell, bouncing)) HitEgg(cell, 0.7f, false);
            return;
        default:
            CollectGrassAt(c.position);
            return;
    }
}

// ---- drop and refill ----

Next MoveRules::DropChain() {
    std::vector<int>& list = board_.MoveList;
    // Letter boxes and unhatched eggs took a hit but stay in play.
    for (auto it = list.begin(); it != list.end();) {
        Cell& c = board_.Cells[static_cast<std::size_t>(*it)];
        if (c.tag == kKindLetterBox || (c.tag == kKindEgg && c.visible)) {
            c.opacity = kOpacityInPlay;
            it = list.erase(it);
        } else {
            ++it;
        }
    }

    auto isFixed = [](const Cell& c) { return c.tag == kKindBox || c.tag == kKindLetterBox; };

    bool hasFalls = false;
    for (int p : list) {
        const Point pp = board_.Cells[static_cast<std::size_t>(p)].position;
        for (const Cell& k : board_.Cells) {
            if (!k.HasRemovalMark() && k.tag != kKindBox && k.position.x == pp.x && k.position.y > pp.y) {
                hasFalls = true;
                break;
            }
        }
        if (hasFalls) break;
    }

    // Places a falling cell must jump over: unmarked boxes and letter boxes (they never move).
    std::vector<char>& fixedAt = fixedScratch_;
    fixedAt.assign(slotAt_.size(), 0);
    for (const Cell& c : board_.Cells) {
        if (isFixed(c) && !c.HasRemovalMark()) {
            const int place = PlaceIndex(c.position);
            if (place >= 0) fixedAt[static_cast<std::size_t>(place)] = 1;
        }
    }

    std::vector<char>& fell = fellScratch_;
    fell.assign(board_.Cells.size(), 0);
    for (int p : list) {
        const Point home = board_.HomePositions[static_cast<std::size_t>(p)];
        if (!board_.Cells[static_cast<std::size_t>(p)].HasRemovalMark()) continue;
        for (int k = 0; k < board_.CellCount(); ++k) {
            const Cell& cell = board_.Cells[static_cast<std::size_t>(k)];
            if (cell.position.x != home.x || cell.HasRemovalMark() || cell.position.y <= home.y ||
                isFixed(cell))
                continue;
            // One step down, over fixed obstacles. Holes are jumped too, and a cell never lands
            // below the board: it always ends on a slot.
            Point& kHome = board_.HomePositions[static_cast<std::size_t>(k)];
            for (int d = 1;; ++d) {
                const Point target{kHome.x, kHome.y - static_cast<float>(d) * board_.CellPitch};
                const int place = PlaceIndex(target);
                if (place < 0) break;
                if (!IsSlotPlace(place) || fixedAt[static_cast<std::size_t>(place)]) continue;
                kHome = board_.Slots[static_cast<std::size_t>(slotAt_[static_cast<std::size_t>(place)])];
                fell[static_cast<std::size_t>(k)] = 1;
                break;
            }
        }
    }
    for (int k = 0; k < board_.CellCount(); ++k) {
        if (!fell[static_cast<std::size_t>(k)]) continue;
        Cell& cell = board_.Cells[static_cast<std::size_t>(k)];
        cell.position = board_.HomePositions[static_cast<std::size_t>(k)];
        if (observer_) {
            CellAnimation a;
            a.cell = k;
            a.anim = CellAnim::DropTo;
            a.to = cell.position;
            observer_->OnCell(a);
        }
    }
    return {Step::GenerateNumber, hasFalls ? 0.7f : 0.4f};
}

void MoveRules::GoalMet(int goal) {
    board_.GoalCounts[static_cast<std::size_t>(goal)] = 0;
    labelVisible_[static_cast<std::size_t>(goal)] = false;
    if (observer_) observer_->OnGoal({goal, GoalChange::Met, 0, 0.f});
    Sound("GoalTickSnd.mp3", 1.0f);
}

Next MoveRules::GenerateNumber() {
    soundPlayed_.fill(false);
    std::vector<int>& list = board_.MoveList;

    for (int g = 0; g < static_cast<int>(board_.GoalKinds.size()); ++g) {
        const std::size_t gi = static_cast<std::size_t>(g);
        int& count = board_.GoalCounts[gi];
        const int kind = board_.GoalKinds[gi];
        auto subtract = [&](int amount) {
            count -= amount;
            if (count < 1)
                GoalMet(g);
            else if (observer_)
                observer_->OnGoal({g, GoalChange::Label, count, 0.f});
        };
        if (kind == board::kKindAnyCell) {
            if (labelVisible_[gi]) subtract(static_cast<int>(list.size()));
            continue;
        }
        for (int cell : list)
            if (labelVisible_[gi] && board_.Cells[static_cast<std::size_t>(cell)].tag == kind) subtract(1);
    }

    // The refill.
    if (board_.BoosterType > 0 && !list.empty()) list.erase(list.begin());
    for (int cell : list) {
        board_.Cells[static_cast<std::size_t>(cell)].position = kParkingPoint;
        AnimateSimple(cell, CellAnim::Park);
    }
    // Cells that could not be placed by an earlier refill wait at the parking point; they go first
    // in line after this move's own.
    std::vector<int>& toPlace = placeScratch_;
    toPlace = list;
    for (int i = 0; i < board_.CellCount(); ++i)
        if (board_.Cells[static_cast<std::size_t>(i)].position == kParkingPoint && !Contains(list, i))
            toPlace.push_back(i);

    std::vector<char>& occupied = occupiedScratch_;
    occupied.assign(board_.Slots.size(), 0);
    const PlaceGrid grid = grid_;
    for (const Cell& c : board_.Cells) {
        int col = 0, row = 0;
        const int place = grid.Index(c.position, col, row);
        if (IsSlotPlace(place)) {
            const int s = slotAt_[static_cast<std::size_t>(place)];
            if (DistanceSquared(c.position, board_.Slots[static_cast<std::size_t>(s)]) < kSameSquared)
                occupied[static_cast<std::size_t>(s)] = 1;
        }
    }
    std::vector<int>& empty = emptyScratch_;
    empty.clear();
    for (int s = 0; s < static_cast<int>(board_.Slots.size()); ++s)
        if (!occupied[static_cast<std::size_t>(s)]) empty.push_back(s);

    const float topY = board_.Slots.empty() ? 0.f : board_.Slots.back().y;
    const int colours = static_cast<int>(board_.LevelColours.size());
    for (std::size_t i = 0; i < toPlace.size(); ++i) {
        Cell& c = board_.Cells[static_cast<std::size_t>(toPlace[i])];
        if (i >= empty.size()) {
            // No slot left for it: it stays hidden at the parking point, out of play.
            ++refillShortfalls_;
            c.visible = false;
            c.opacity = kOpacityInPlay;
            continue;
        }
        const Point slot = board_.Slots[static_cast<std::size_t>(empty[i])];
        const int colour =
            colours > 0 ? board_.LevelColours[static_cast<std::size_t>(Draw(random_, 0, colours - 1))] : 0;
        c.tag = colour;
        c.rotation = Draw(random_, 0, 1) == 0 ? 0.f : 90.f;
        c.name.clear();
        c.visible = true;
        // Marked while it flies in; it has landed and lost the mark before CheckLast reads it.
        c.opacity = kOpacityInPlay;
        c.position = slot;
        board_.HomePositions[static_cast<std::size_t>(toPlace[i])] = slot;
        if (observer_) {
            CellAnimation a;
            a.cell = toPlace[i];
            a.anim = CellAnim::RefillFromAbove;
            a.kind = colour;
            a.rotation = c.rotation;
            a.texture = ChainTexture(colour);
            a.from = {slot.x, topY + board_.CellPitch};
            a.to = slot;
            observer_->OnCell(a);
        }
    }
    list.clear();
    for (Cell& c : board_.Cells)
        if (c.IsChain()) c.name.clear();
    return {Step::CheckLast, 0.35f};
}

// ---- end of move ----

int MoveRules::CellBeside(int cell, int dc, int dr) const {
    if (placeOfCell_[static_cast<std::size_t>(cell)] < 0) return -1;
    const int col = colOfCell_[static_cast<std::size_t>(cell)] + dc;
    const int row = rowOfCell_[static_cast<std::size_t>(cell)] + dr;
    if (col < 0 || row < 0 || col >= grid_.cols || row >= grid_.rows) return -1;
    return cellAtPlace_[static_cast<std::size_t>(col + row * grid_.cols)];
}

// On a settled board the cells within 80 units of a cell are its four grid neighbours.
bool MoveRules::AnyChainHasPartner() const {
    for (int a = 0; a < board_.CellCount(); ++a) {
        const Cell& ca = board_.Cells[static_cast<std::size_t>(a)];
        if (!ca.IsChain()) continue;
        for (const int b : {CellBeside(a, 1, 0), CellBeside(a, 0, 1)})
            if (b >= 0 && board_.Cells[static_cast<std::size_t>(b)].tag == ca.tag) return true;
    }
    return false;
}

// Re-colouring can only help where two chains lie side by side; on a board whose chains are all
// kept apart it would repeat for ever, so such a board goes on to the links and takes taps
// (boosters and hint tools still work there).
bool MoveRules::AnyChainsTouch() const {
    for (int a = 0; a < board_.CellCount(); ++a) {
        if (!board_.Cells[static_cast<std::size_t>(a)].IsChain()) continue;
        for (const int b : {CellBeside(a, 1, 0), CellBeside(a, 0, 1)})
            if (b >= 0 && board_.Cells[static_cast<std::size_t>(b)].IsChain()) return true;
    }
    return false;
}

// Per chain, the neighbours connected to it (in cell-index order). Each chain is compared with the
// cell after it along its line only, and a connected pair is entered on both sides: connection
// asks the same of both (kind, rotation, the shared line).
void MoveRules::MapLinks() {
    links_.assign(board_.Cells.size(), {-1, -1});
    auto add = [this](int to, int other) {
        std::array<int, 2>& l = links_[static_cast<std::size_t>(to)];
        if (l[0] < 0) {
            l[0] = other;
        } else {
            l[1] = other;
            if (l[1] < l[0]) std::swap(l[0], l[1]);
        }
    };
    for (int c = 0; c < board_.CellCount(); ++c) {
        const std::size_t ci = static_cast<std::size_t>(c);
        const Cell& cc = board_.Cells[ci];
        const int place = placeOfCell_[ci];
        if (!cc.IsChain() || place < 0 || (cc.rotation != 0.f && cc.rotation != 90.f)) continue;
        const bool column = cc.rotation == 90.f;
        const int along = column ? rowOfCell_[ci] : colOfCell_[ci];
        if (along + 1 >= (column ? grid_.rows : grid_.cols)) continue;
        const int n = cellAtPlace_[static_cast<std::size_t>(place + (column ? grid_.cols : 1))];
        if (n < 0) continue;
        const Cell& cn = board_.Cells[static_cast<std::size_t>(n)];
        const bool inLine = column ? cn.position.x == cc.position.x : cn.position.y == cc.position.y;
        if (cn.tag == cc.tag && cn.rotation == cc.rotation && inLine) {
            add(c, n);
            add(n, c);
        }
    }
}

int MoveRules::DrawReward() {
    return Draw(random_, 5, board_.levelNumber < 11 ? 10 : 15);
}

void MoveRules::SetBoardReady() {
    board_.boardBackOpacity = board::kBoardReady;
    if (observer_) observer_->OnBoardReady(true);
}

void MoveRules::ResumeWithMoves(int moves) {
    board_.movesLeft = moves;
    if (observer_) observer_->OnMovesChanged(moves);
}

CheckLastResult MoveRules::CheckLast() {
    // Settle: every cell near a slot sits exactly on it.
    cellAtPlace_.assign(slotAt_.size(), -1);
    placeOfCell_.assign(board_.Cells.size(), -1);
    colOfCell_.resize(board_.Cells.size());
    rowOfCell_.resize(board_.Cells.size());
    const PlaceGrid grid = grid_;
    for (int i = 0; i < board_.CellCount(); ++i) {
        Cell& c = board_.Cells[static_cast<std::size_t>(i)];
        int col = 0, row = 0;
        const int place = grid.Index(c.position, col, row);
        if (IsSlotPlace(place)) {
            const Point slot =
                board_.Slots[static_cast<std::size_t>(slotAt_[static_cast<std::size_t>(place)])];
            if (DistanceSquared(c.position, slot) < kSameSquared) c.position = slot;
        }
        board_.HomePositions[static_cast<std::size_t>(i)] = c.position;
        // Which cell rests on which place: settling never moves a cell to another place, so the
        // place found for the settle is the place it rests on. The first cell on a place keeps it.
        if (place >= 0 && cellAtPlace_[static_cast<std::size_t>(place)] < 0) {
            cellAtPlace_[static_cast<std::size_t>(place)] = i;
            placeOfCell_[static_cast<std::size_t>(i)] = place;
            colOfCell_[static_cast<std::size_t>(i)] = col;
            rowOfCell_[static_cast<std::size_t>(i)] = row;
        }
    }

    if (!board_.PendingFans.empty()) return {Outcome::FanFlight, FanFlight()};

    for (std::size_t i = board_.Grass.size(); i-- > 0;)
        if (!board_.Grass[i].visible)
            board_.Grass.erase(board_.Grass.begin() + static_cast<std::ptrdiff_t>(i));

    const bool allMet =
        !board_.GoalCounts.empty() &&
        std::all_of(board_.GoalCounts.begin(), board_.GoalCounts.end(), [](int c) { return c == 0; });
    if (allMet) {
        lastReward_ = DrawReward();
        Sound("LevelCompSnd.mp3", 1.0f);
        if (observer_) {
            ParticleEffect burst;
            burst.file = "full_particle.plist";
            burst.position = {320.f, 568.f};
            burst.layer = Layer::PlayScreen;
            burst.delay = 0.4f;
            observer_->OnParticle(burst);
            PopupEffect popup;
            popup.kind = PopupKind::LevelComplete;
            popup.reward = lastReward_;
            popup.interstitial = board_.levelNumber > 40 || board_.levelNumber % 2 == 0;
            popup.rateUsCheck = board_.levelNumber == 5;
            observer_->OnPopup(popup);
            ParticleEffect stars;
            stars.file = "PA_LvlCmpStar.plist";
            stars.position = {320.f, 800.f};
            stars.layer = Layer::PlayScreen;
            stars.delay = 1.15f;
            observer_->OnParticle(stars);
        }
        Sound("PopOpenSnd.mp3", 1.0f, 0.4f);
        return {Outcome::Won, {}};
    }
    if (board_.movesLeft <= 0) {
        if (observer_) {
            PopupEffect popup;
            popup.kind = PopupKind::AddMoves;
            observer_->OnPopup(popup);
        }
        Sound("PopOpenSnd.mp3", 1.0f);
        return {Outcome::OutOfMoves, {}};
    }
    if (!AnyChainHasPartner() && AnyChainsTouch()) {
        Sound("correct_1.mp3", 1.0f);
        const int colours = static_cast<int>(board_.LevelColours.size());
        for (int i = 0; i < board_.CellCount(); ++i) {
            Cell& c = board_.Cells[static_cast<std::size_t>(i)];
            if (!c.IsChain() || colours == 0) continue;
            c.tag = board_.LevelColours[static_cast<std::size_t>(Draw(random_, 0, colours - 1))];
            if (observer_) {
                CellAnimation a;
                a.cell = i;
                a.anim = CellAnim::Recolour;
                a.kind = c.tag;
                a.rotation = c.rotation;
                a.texture = ChainTexture(c.tag);
                observer_->OnCell(a);
            }
        }
        return {Outcome::Recolour, {Step::CheckLast, 1.0f}};
    }

    // The board does not change from here to the links, so each chain's connected neighbours
    // are found once.
    MapLinks();

    // A connected run of three or more blasts by itself, without a move.
    for (int c = 0; c < board_.CellCount(); ++c) {
        const Cell& cc = board_.Cells[static_cast<std::size_t>(c)];
        if (!cc.IsChain()) continue;
        board_.MoveList.clear();
        // A run of three through c needs a second neighbour of c or one beyond its only one;
        // without that every candidate is the pair itself, which never blasts.
        const std::array<int, 2> sides = links_[static_cast<std::size_t>(c)];
        if (sides[0] < 0) continue;
        if (sides[1] < 0) {
            const std::array<int, 2> beyond = links_[static_cast<std::size_t>(sides[0])];
            if (beyond[1] < 0) continue;
        }
        std::vector<board::Path>& candidates = candidateScratch_;
        candidates.clear();
        for (const int n : sides)
            if (n >= 0) candidates.push_back(board::FindDefault(board_, {c, n}));
        if (candidates.empty()) continue;
        board_.MoveList = board::MergeCandidates(candidates);
        if (board_.MoveList.size() >= 3) {
            for (int m : board_.MoveList)
                board_.Cells[static_cast<std::size_t>(m)].opacity = kOpacityRemovalMark;
            return {Outcome::AutoBlast, {Step::TouchBlast, 0.1f}};
        }
    }
    // A pair that did not blast leaves nothing listed for the next move.
    board_.MoveList.clear();
    LinksAndReady();
    return {Outcome::Ready, {}};
}

void MoveRules::LinksAndReady() {
    if (observer_) observer_->OnJointsParked();
    int k = 0;
    for (int j = 0; j < board_.CellCount(); ++j) {
        Cell& cj = board_.Cells[static_cast<std::size_t>(j)];
        if (!cj.IsChain() || !cj.name.empty()) continue;
        for (const int l : links_[static_cast<std::size_t>(j)]) {
            if (l < 0) continue;
            Cell& cl = board_.Cells[static_cast<std::size_t>(l)];
            // The pool has 50 joints; a pair beyond them is left without one.
            if (k < kJointPoolSize) {
                if (observer_) {
                    JointEffect joint;
                    joint.joint = k;
                    joint.position = Midpoint(cj.position, cl.position);
                    joint.rotation = cj.rotation;
                    joint.texture = Numbered("PA_Chain2", cj.tag);
                    observer_->OnJoint(joint);
                }
                ++k;
            }
            cj.name = "C";
            cl.name = "C";
        }
    }
    jointsShown_ = k;
    board_.boardBackOpacity = board::kBoardReady;
    if (observer_) observer_->OnBoardReady(true);
}

Next MoveRules::FanFlight() {
    const board::Board& b = board_;
    std::vector<int> candidates;
    const int goals = static_cast<int>(b.GoalKinds.size());
    for (int g = 0; g < goals; ++g) {
        const int kind = b.GoalKinds[static_cast<std::size_t>(g)];
        if (kind > board::kKindAnyCell && b.GoalCounts[static_cast<std::size_t>(g)] > 0)
            for (int i = 0; i < b.CellCount(); ++i)
                if (b.Cells[static_cast<std::size_t>(i)].tag == kind) candidates.push_back(i);
    }
    for (int i = 0; i < b.CellCount(); ++i) {
        const Point at = b.Cells[static_cast<std::size_t>(i)].position;
        for (const board::GrassPatch& grass : b.Grass) {
            if (grass.tag == kKindGrass && grass.visible &&
                DistanceSquared(grass.position, at) < kSameSquared) {
                candidates.push_back(i);
                break;
            }
        }
    }
    const std::size_t a = candidates.size();
    for (int g = 0; g < goals; ++g) {
        const int kind = b.GoalKinds[static_cast<std::size_t>(g)];
        if (board::IsChainKind(kind) && b.GoalCounts[static_cast<std::size_t>(g)] > 0)
            for (int i = 0; i < b.CellCount(); ++i)
                if (b.Cells[static_cast<std::size_t>(i)].tag == kind) candidates.push_back(i);
    }
    const std::size_t bEnd = candidates.size();
    for (int i = 0; i < b.CellCount(); ++i)
        if (b.Cells[static_cast<std::size_t>(i)].IsChain() && !Contains(candidates, i))
            candidates.push_back(i);
    const std::size_t t = candidates.size();

    // One target per fan, tier by tier. A tier whose cells are all taken already hands over to
    // the next; with every candidate taken the fan lands on nothing.
    std::vector<int> chosen;
    const std::size_t fans = board_.PendingFans.size();
    for (std::size_t j = 0; j < fans; ++j) {
        const std::size_t c = chosen.size();
        const std::size_t bounds[4] = {0, a, bEnd, t};
        int target = -1;
        for (int tier = c < a ? 0 : c < bEnd ? 1 : 2; tier < 3 && target < 0; ++tier) {
            std::vector<std::size_t> open;
            for (std::size_t e = bounds[tier]; e < bounds[tier + 1]; ++e)
                if (!Contains(chosen, candidates[e])) open.push_back(e);
            if (open.empty()) continue;
            // Uniform over the tier's entries that are still free, as redrawing until a free one
            // comes up would give.
            const int pick = Draw(random_, 0, static_cast<int>(open.size()) - 1);
            target = candidates[open[static_cast<std::size_t>(pick)]];
        }
        if (target >= 0) chosen.push_back(target);

        Flight f;
        f.kind = FlightKind::FanToTarget;
        f.fan = static_cast<int>(j);
        f.cell = target;
        f.start = board_.PendingFans[j].takeOff;
        if (target >= 0) {
            Cell& x = board_.Cells[static_cast<std::size_t>(target)];
            x.opacity = kOpacityRemovalMark;
            board_.MoveList.push_back(target);
            f.end = x.position;
            Sound("hit5.mp3", 1.0f, 1.0f);
            Particle("PA_FanPlacedPar.plist", x.position, {}, 1.0f);
        } else {
            f.end = f.start;
        }
        if (observer_) observer_->OnFlight(f);
    }
    board_.PendingFans.clear();
    return {Step::BoostBlast, 1.15f};
}

}  // namespace moves
