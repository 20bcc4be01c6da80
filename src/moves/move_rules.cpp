// The rules' state: construction, restarts, and the reporting every step shares.
#include "src/moves/move_rules.h"

#include "src/board/random.h"
#include "src/moves/rules_helpers.h"

#include <cmath>

namespace moves {

using board::Cell;
using board::kParkingPoint;

namespace {

// The effects' generator gets a seed of its own, so it doesn't repeat the sequence random_ draws
// for the board. The exclusive-or keeps different seeds different.
std::uint32_t CosmeticSeed(std::uint32_t seed) {
    return seed ^ 0x9e3779b9u;
}

}  // namespace

// One shared default observer stands in for a null one, so every step can call observer_ without
// testing it.
RulesObserver& Unwatched() {
    static RulesObserver nobody;
    return nobody;
}

MoveRules::MoveRules(board::Board& board, std::uint32_t seed, RulesObserver* observer)
    : board_(board),
      observer_(observer ? observer : &Unwatched()),
      random_(seed),
      watched_(observer != nullptr),
      cosmeticSeed_(CosmeticSeed(seed)) {
    labelVisible_.assign(board_.GoalKinds.size(), true);
    // The place grid: every slot lies a whole number of pitches from the lowest, leftmost one.
    if (!board_.Slots.empty()) {
        // Each axis is taken separately, so the lowest corner may be a place where no slot lies.
        Point low = board_.Slots.front();
        Point high = low;
        for (Point s : board_.Slots) {
            low = {std::min(low.x, s.x), std::min(low.y, s.y)};
            high = {std::max(high.x, s.x), std::max(high.y, s.y)};
        }
        grid_.origin = low;
        grid_.invPitch = 1.f / board_.CellPitch;
        grid_.pitch = board_.CellPitch;
        // Rounded, since float division may land just under a whole number. Slots from x 100 to
        // 396 at a pitch of 74 give 296 / 74 = 4 steps, so 5 columns.
        grid_.cols = static_cast<int>(std::lround((high.x - low.x) / board_.CellPitch)) + 1;
        grid_.rows = static_cast<int>(std::lround((high.y - low.y) / board_.CellPitch)) + 1;
        // Row by row, column + row * cols; a place without a slot keeps -1.
        slotAt_.assign(static_cast<std::size_t>(grid_.cols * grid_.rows), -1);
        for (int s = 0; s < static_cast<int>(board_.Slots.size()); ++s) {
            const int place = PlaceIndex(board_.Slot(s));
            if (place >= 0) detail::Item(slotAt_, place) = s;
        }
    }
}

// Takes over the generator where `like` now stands, so both draw the same numbers from here on.
// The grid and slot table are copied, not worked out, so `board` must have the same slots and
// pitch.
MoveRules::MoveRules(board::Board& board, const MoveRules& like, RulesObserver* observer)
    : board_(board),
      observer_(observer ? observer : &Unwatched()),
      random_(like.random_),
      watched_(observer != nullptr),
      cosmeticSeed_(like.cosmeticSeed_),
      grid_(like.grid_),
      slotAt_(like.slotAt_) {
    labelVisible_.assign(board_.GoalKinds.size(), true);
}

// The place grid stays, so the board must still have the slots and pitch these rules were built
// with; LookaheadBot builds new rules when they differ.
void MoveRules::Reseed(std::uint32_t seed) {
    random_ = Twister(seed);
    cosmeticSeed_ = CosmeticSeed(seed);
    ForgetPlay();
}

void MoveRules::RestartLike(const MoveRules& like) {
    random_ = like.random_;
    cosmeticSeed_ = like.cosmeticSeed_;
    ForgetPlay();
}

// Labels are sized by the goals the board has now, so its new contents must be in place before a
// restart.
void MoveRules::ForgetPlay() {
    cosmetic_.reset();
    soundPlayed_.fill(false);
    labelVisible_.assign(board_.GoalKinds.size(), true);
    pendingArrivals_.clear();
    jointsShown_ = 0;
    refillShortfalls_ = 0;
    lastReward_ = 0;
}

// Built at the first draw after a restart, from the seed then held.
std::mt19937& MoveRules::Cosmetic() {
    if (!cosmetic_) cosmetic_.emplace(cosmeticSeed_);
    return *cosmetic_;
}

// Unwatched rules draw nothing and get the lowest value. random_ is untouched either way, so
// watching a game doesn't change its refills.
int MoveRules::CosmeticDraw(int lowest, int highest) {
    return watched_ ? board::DrawUniform(Cosmetic(), lowest, highest) : lowest;
}

float MoveRules::CosmeticUnit() {
    return watched_ ? board::DrawReal(Cosmetic(), 0.f, 1.f) : 0.f;
}

void MoveRules::SetBoardReady() {
    board_.boardBackOpacity = board::kBoardReady;
    observer_->OnBoardReady(true);
}

// Replaces the count, not adds to it. The board is not checked here; MoveCycle schedules CheckLast
// for that.
void MoveRules::ResumeWithMoves(int moves) {
    LINKLOOP_ASSERT(moves >= 0);
    board_.movesLeft = moves;
    observer_->OnMovesChanged(moves);
}

// ---- reporting ----

void MoveRules::PlayOnce(Sound sound) {
    // Stays set after the first play, so repeats are silent until it is cleared, as ForgetPlay
    // does.
    bool& played = soundPlayed_[static_cast<std::size_t>(sound)];
    if (played) return;
    played = true;
    PlaySound(sound);
}

void MoveRules::PlaySound(Sound sound, float delay) {
    observer_->OnSound({sound, delay});
}

void MoveRules::Particle(Burst burst, Point at, float delay, float rotation, Layer layer) {
    ParticleEffect p;
    p.burst = burst;
    p.position = at;
    p.layer = layer;
    p.delay = delay;
    p.rotation = rotation;
    observer_->OnParticle(p);
}

void MoveRules::PiecesOf(Burst burst, Point at, int variant) {
    for (int piece = 1; piece <= 2; ++piece) {
        ParticleEffect p;
        p.burst = burst;
        p.position = at;
        p.variant = variant;
        p.piece = piece;
        observer_->OnParticle(p);
    }
}

void MoveRules::AnimateSimple(int cell, CellAnim anim) {
    CellAnimation a;
    a.cell = cell;
    a.anim = anim;
    observer_->OnCell(a);
}

// Kind and rotation are read at the call, so change the cell first, as Recolour does with its tag.
void MoveRules::AnimateAsItIs(int cell, CellAnim anim) {
    CellAnimation a;
    a.cell = cell;
    a.anim = anim;
    a.kind = board_.At(cell).tag;
    a.rotation = board_.At(cell).rotation;
    observer_->OnCell(a);
}

// The board changes at once; parkDelay only goes to the observer. The cell keeps its index.
void MoveRules::HideAndPark(int cell, float parkDelay) {
    Cell& c = board_.At(cell);
    c.visible = false;
    // The park happens before any later step reads the position.
    c.position = kParkingPoint;
    CellAnimation a;
    a.cell = cell;
    a.anim = CellAnim::HideAndPark;
    a.delay2 = parkDelay;
    observer_->OnCell(a);
}

void MoveRules::ParkJoints() {
    observer_->OnJointsParked();
    jointsShown_ = 0;
}

}  // namespace moves
