// The end of a move: CheckLast settles the board and decides what comes next, in this order:
// waiting fans fly, the level is won, the moves have run out, a board without a move is
// re-coloured, a connected run blasts by itself, or the links show and the board takes taps.
#include "src/moves/move_rules.h"

#include "src/board/path_search.h"
#include "src/moves/rules_helpers.h"

namespace moves {

using board::Cell;
using namespace detail;

CheckLastResult MoveRules::CheckLast() {
    Settle();
    if (!board_.PendingFans.empty()) return {Outcome::FanFlight, FanFlight()};
    DropCollectedGrass();
    if (AllGoalsMet()) {
        LevelComplete();
        return {Outcome::Won, {}};
    }
    if (board_.movesLeft <= 0) {
        OutOfMoves();
        return {Outcome::OutOfMoves, {}};
    }
    if (NoPossibleMove()) {
        Recolour();
        return {Outcome::Recolour, {Step::CheckLast, 1.0f}};
    }
    // The board does not change from here to the links, so each chain's connected neighbours
    // are found once.
    MapLinks();
    if (StartAutomaticBlast()) return {Outcome::AutoBlast, {Step::TouchBlast, 0.1f}};
    LinksAndReady();
    return {Outcome::Ready, {}};
}

// Every cell near a slot sits exactly on it, and rests there: its home is where it is.
void MoveRules::Settle() {
    cellAtPlace_.assign(slotAt_.size(), -1);
    placeOfCell_.assign(board_.Cells.size(), -1);
    colOfCell_.resize(board_.Cells.size());
    rowOfCell_.resize(board_.Cells.size());
    const PlaceGrid grid = grid_;
    for (int i = 0; i < board_.CellCount(); ++i) {
        Cell& c = board_.At(i);
        LINKLOOP_ASSERT(board::IsCellKind(c.tag));
        int col = 0, row = 0;
        const int place = grid.Index(c.position, col, row);
        if (IsSlotPlace(place)) {
            const Point slot = board_.Slot(SlotAtPlace(place));
            if (DistanceSquared(c.position, slot) < kSameSquared) c.position = slot;
        }
        board_.Home(i) = c.position;
        // Which cell rests on which place: settling never moves a cell to another place, so the
        // place found for the settle is the place it rests on. The first cell on a place keeps it.
        if (place >= 0 && Item(cellAtPlace_, place) < 0) {
            Item(cellAtPlace_, place) = i;
            Item(placeOfCell_, i) = place;
            Item(colOfCell_, i) = col;
            Item(rowOfCell_, i) = row;
        }
    }
}

// Collected grass leaves the list, from the last patch to the first.
void MoveRules::DropCollectedGrass() {
    for (std::size_t i = board_.Grass.size(); i-- > 0;)
        if (!board_.Grass[i].visible)
            board_.Grass.erase(board_.Grass.begin() + static_cast<std::ptrdiff_t>(i));
}

// A level without goals is never won.
bool MoveRules::AllGoalsMet() const {
    for (int count : board_.GoalCounts) LINKLOOP_ASSERT(count >= 0);
    return !board_.GoalCounts.empty() &&
           std::all_of(board_.GoalCounts.begin(), board_.GoalCounts.end(), [](int c) { return c == 0; });
}

int MoveRules::DrawReward() {
    return Draw(random_, 5, board_.levelNumber < 11 ? 10 : 15);
}

void MoveRules::LevelComplete() {
    lastReward_ = DrawReward();
    PlaySound(Sound::LevelComplete);
    Particle(Burst::LevelCompleteBurst, {320.f, 568.f}, 0.4f, 0.f, Layer::PlayScreen);
    PopupEffect popup;
    popup.kind = PopupKind::LevelComplete;
    popup.reward = lastReward_;
    popup.interstitial = board_.levelNumber > 40 || board_.levelNumber % 2 == 0;
    popup.rateUsCheck = board_.levelNumber == 5;
    observer_->OnPopup(popup);
    Particle(Burst::LevelCompleteStars, {320.f, 800.f}, 1.15f, 0.f, Layer::PlayScreen);
    PlaySound(Sound::PopupOpens, 0.4f);
}

void MoveRules::OutOfMoves() {
    LINKLOOP_ASSERT(board_.movesLeft >= 0);
    PopupEffect popup;
    popup.kind = PopupKind::AddMoves;
    observer_->OnPopup(popup);
    PlaySound(Sound::PopupOpens);
}

// No chain has a partner of its colour beside it. Re-colouring can only help where two chains lie
// side by side; on a board whose chains are all kept apart it would repeat for ever, so such a
// board goes on to the links and takes taps (boosters and hint tools still work there).
bool MoveRules::NoPossibleMove() const {
    return !AnyChainHasPartner() && AnyChainsTouch();
}

// Every chain takes a new colour dealt from the level's; obstacles, boosters and every rotation
// stay as they are.
void MoveRules::Recolour() {
    PlaySound(Sound::Recolour);
    const int colours = static_cast<int>(board_.LevelColours.size());
    for (int i = 0; i < board_.CellCount(); ++i) {
        Cell& c = board_.At(i);
        if (!c.IsChain() || colours == 0) continue;
        c.tag = Item(board_.LevelColours, Draw(random_, 0, colours - 1));
        LINKLOOP_ASSERT(board::IsChainKind(c.tag));
        AnimateAsItIs(i, CellAnim::Recolour);
    }
}

// A connected run of three or more blasts by itself, without a move: the first chain, in cell
// order, whose merged candidates make one lists them, marked, for the blast.
bool MoveRules::StartAutomaticBlast() {
    for (int c = 0; c < board_.CellCount(); ++c) {
        if (!board_.At(c).IsChain()) continue;
        board_.MoveList.clear();
        // A run of three through c needs a second neighbour of c or one beyond its only one;
        // without that every candidate is the pair itself, which never blasts.
        const std::array<int, 2> sides = Item(links_, c);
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
            for (int m : board_.MoveList) board_.At(m).marked = true;
            return true;
        }
    }
    // A pair that did not blast leaves nothing listed for the next move.
    board_.MoveList.clear();
    return false;
}

void MoveRules::LinksAndReady() {
    ParkJoints();
    int k = 0;
    for (int j = 0; j < board_.CellCount(); ++j) {
        Cell& cj = board_.At(j);
        if (!cj.IsChain() || cj.joined) continue;
        for (const int l : Item(links_, j)) {
            if (l < 0) continue;
            Cell& cl = board_.At(l);
            // The pool has 50 joints; a pair beyond them is left without one.
            if (k < kJointPoolSize) {
                JointEffect joint;
                joint.joint = k;
                joint.position = Midpoint(cj.position, cl.position);
                joint.rotation = cj.rotation;
                joint.colour = cj.tag;
                observer_->OnJoint(joint);
                ++k;
            }
            cj.joined = true;
            cl.joined = true;
        }
    }
    jointsShown_ = k;
    board_.boardBackOpacity = board::kBoardReady;
    observer_->OnBoardReady(true);
}

int MoveRules::CellBeside(int cell, int dc, int dr) const {
    if (Item(placeOfCell_, cell) < 0) return -1;
    const int col = Item(colOfCell_, cell) + dc;
    const int row = Item(rowOfCell_, cell) + dr;
    if (col < 0 || row < 0 || col >= grid_.cols || row >= grid_.rows) return -1;
    return Item(cellAtPlace_, col + row * grid_.cols);
}

// On a settled board the cells within 80 units of a cell are its four grid neighbours.
bool MoveRules::AnyChainHasPartner() const {
    for (int a = 0; a < board_.CellCount(); ++a) {
        const Cell& ca = board_.At(a);
        if (!ca.IsChain()) continue;
        for (const int b : {CellBeside(a, 1, 0), CellBeside(a, 0, 1)})
            if (b >= 0 && board_.At(b).tag == ca.tag) return true;
    }
    return false;
}

bool MoveRules::AnyChainsTouch() const {
    for (int a = 0; a < board_.CellCount(); ++a) {
        if (!board_.At(a).IsChain()) continue;
        for (const int b : {CellBeside(a, 1, 0), CellBeside(a, 0, 1)})
            if (b >= 0 && board_.At(b).IsChain()) return true;
    }
    return false;
}

// Per chain, the neighbours connected to it (in cell-index order). Each chain is compared with the
// cell after it along its line only, and a connected pair is entered on both sides: connection
// asks the same of both (kind, rotation, the shared line).
void MoveRules::MapLinks() {
    links_.assign(board_.Cells.size(), {-1, -1});
    auto add = [this](int to, int other) {
        std::array<int, 2>& l = Item(links_, to);
        if (l[0] < 0) {
            l[0] = other;
        } else {
            l[1] = other;
            if (l[1] < l[0]) std::swap(l[0], l[1]);
        }
    };
    for (int c = 0; c < board_.CellCount(); ++c) {
        const std::size_t ci = static_cast<std::size_t>(c);
        const Cell& cc = board_.At(c);
        const int place = placeOfCell_[ci];
        if (!cc.IsChain() || place < 0 || (cc.rotation != 0.f && cc.rotation != 90.f)) continue;
        const bool column = cc.rotation == 90.f;
        const int along = column ? rowOfCell_[ci] : colOfCell_[ci];
        if (along + 1 >= (column ? grid_.rows : grid_.cols)) continue;
        const int n = Item(cellAtPlace_, place + (column ? grid_.cols : 1));
        if (n < 0) continue;
        const Cell& cn = board_.At(n);
        const bool inLine = column ? cn.position.x == cc.position.x : cn.position.y == cc.position.y;
        if (cn.tag == cc.tag && cn.rotation == cc.rotation && inLine) {
            add(c, n);
            add(n, c);
        }
    }
}

}  // namespace moves
