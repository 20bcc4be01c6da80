#pragma once
// The move rules: the named steps of a move as functions of the board model. Each step changes the
// board at once (to the state its timing implies when the next step reads it), reports what the
// player sees and hears to the observer, and says which step follows after what delay. MoveCycle
// does the scheduling.
//
// Randomness: `random` decides the game (refill colours and rotations, re-colouring, fan targets,
// the reward); `cosmetic` only picks curves, spins and durations that change nothing on the board.

#include "src/board/board.h"
#include "src/board/cell_set.h"
#include "src/board/path_choice.h"
#include "src/moves/effects.h"
#include "src/moves/twister.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace moves {

enum class Step { None, TouchBlast, BoostBlast, DropChain, GenerateNumber, CheckLast, BoardReady };

struct Next {
    Step step = Step::None;
    float delay = 0.f;
};

// How a CheckLast ended.
enum class Outcome {
    FanFlight,   // fans fly to targets; a booster blast follows
    Won,         // the level-complete popup opens; the board stays busy
    OutOfMoves,  // the add-moves popup opens; the board stays busy
    Recolour,    // no move was possible; CheckLast runs again
    AutoBlast,   // a connected run blasts by itself
    Ready,       // links drawn, the next tap is accepted
};

struct CheckLastResult {
    Outcome outcome = Outcome::Ready;
    Next next;
};

// What a tap on the board did.
enum class TapResult {
    Refused,     // board busy, no such cell, a marked cell or an obstacle
    WrongChain,  // a chain with no touching chain of its colour: shake, no move spent
    PathBlast,   // a path was chosen; TouchBlast follows after 0.1 s
    Booster,     // a booster set off; BoostBlast follows after 1.0 s
};

inline constexpr int kJointPoolSize = 50;

class MoveRules {
  public:
    MoveRules(board::Board& board, std::uint32_t seed, RulesObserver* observer = nullptr);
    // The rules for `board`, a copy of the board `like` was made for, taken before `like` ran any
    // step: the place grid is taken over instead of measured again and the generators start where
    // `like`'s do, so it plays exactly as a fresh MoveRules with `like`'s seed (the bot's play-outs).
    MoveRules(board::Board& board, const MoveRules& like, RulesObserver* observer = nullptr);

    // Starts over as MoveRules(board, seed) would on this board, which must still have the slots
    // the rules were made for: generators seeded, counters cleared; the place grid and the working
    // buffers are kept. Then as RestartLike: as MoveRules(board, like) would, for rules made on the
    // same slots. The bot reuses one pair of rules for all its play-outs.
    void Reseed(std::uint32_t seed);
    void RestartLike(const MoveRules& like);

    board::Board& Board() { return board_; }
    const board::Board& Board() const { return board_; }
    // Reports go to `observer`; none: to one that does nothing.
    void SetObserver(RulesObserver* observer) {
        observer_ = observer ? observer : &Unwatched();
        watched_ = observer != nullptr;
    }
    Twister& Random() { return random_; }

    // The board tap: a chain's path choice or a booster. `cell` is the first unmarked cell under
    // the touch (the view hit-tests). Returns the step to schedule through `next`. `known` is the
    // path choice for a chain when the caller has already made it on this very board (the bot).
    TapResult Tap(int cell, Next& next, const board::TapChoice* known = nullptr);

    // The steps.
    Next TouchBlast();
    void BoostTap(int cell);
    Next BoostBlast();
    Next DropChain();
    Next GenerateNumber();
    CheckLastResult CheckLast();

    // Shows the effect of a hit of `kind` at `position`; grass and letters are counted here.
    void Play_Particle(int kind, Point position);

    // The board takes taps again after a wrong tap's shake.
    void SetBoardReady();

    // The add-moves offer taken: moves become `moves`. The move cycle then runs CheckLast again.
    void ResumeWithMoves(int moves);

    int JointsShown() const { return jointsShown_; }
    // Refills that found fewer empty slots than cells to place (never on a sound board).
    int RefillShortfalls() const { return refillShortfalls_; }
    // The reward drawn at the last win.
    int LastReward() const { return lastReward_; }

  private:
    // Clears what the moves played so far left behind (sounds this move, labels, arrivals, joints
    // shown, shortfalls, the last reward), for a restart on a new seed.
    void ForgetPlay();

    // Reporting (move_rules.cpp).
    void PlaySound(Sound sound, float delay = 0.f);
    // The sounds of obstacle hits (breaks, collected patches, letters, cracks) play at most once a
    // move.
    void PlayOnce(Sound sound);
    void Particle(Burst burst, Point at, float delay = 0.f, float rotation = 0.f, Layer layer = Layer::Board);
    void PiecesOf(Burst burst, Point at, int variant);  // the two pieces of a broken obstacle
    void AnimateSimple(int cell, CellAnim anim);
    // An animation that shows the cell's kind and turn as they now are (a recolour, a birth).
    void AnimateAsItIs(int cell, CellAnim anim);
    void HideAndPark(int cell, float parkDelay);
    void ParkJoints();

    // Tap and path blast (tap_blast.cpp).
    void ReportFlyOff(const std::vector<int>& path);
    void BecomeBooster(int cell);

    // Obstacles (obstacles.cpp).
    void PathHit(int cell, int chainColour, board::CellSet& bouncing);
    void BoosterHit(int cell, board::CellSet& bouncing);
    // Kinds that stay after a hit (they bounce or step through states) answer once per blast:
    // true the first time `cell` is hit.
    bool FirstBounce(int cell, board::CellSet& bouncing);
    // A hit on a kind that bounces (a letter box): it pulses and sends its goal unit.
    void Bounce(int cell);
    // A hit on a kind of several states (an egg): at its last state it is taken out and frees its
    // goal unit (the bird flies off, the cell is parked after `hideDelay`; a path takes it into
    // the move list); before that it steps on to its next state.
    void StateHit(int cell, float hideDelay, bool takenWithPath);
    void NextState(int cell, int state);
    // The sound and pieces of a kind taken out in one hit.
    void Break(int cell);
    void CollectGrassAt(Point at);
    void BirdFlight(int kind, Point from);
    void LetterFlight(int goal, Point from);
    void GrassFlight(int goal, Point from);

    // Boosters and their chain reactions (boosters.cpp).
    void AddFlyingFan(Point at);
    void AreaCollect(Point at, int boosterKind, float rotation);
    Next FanFlight();

    // Goals (goals.cpp).
    void CountGoals();
    void FlushArrivals();
    void GoalMet(int goal);

    // Drop and refill (drop_refill.cpp).
    void ReleaseSurvivors();
    bool HasFalls() const;
    void Fall();
    void Refill();

    // End of move (end_of_move.cpp): CheckLast's steps in their order.
    void Settle();
    void DropCollectedGrass();
    bool AllGoalsMet() const;
    void LevelComplete();
    void OutOfMoves();
    bool NoPossibleMove() const;
    void Recolour();
    bool StartAutomaticBlast();
    void LinksAndReady();  // after MapLinks
    bool AnyChainHasPartner() const;
    bool AnyChainsTouch() const;
    int CellBeside(int cell, int dc, int dr) const;  // by the last CheckLast's place map; -1 when none
    void MapLinks();                                 // links_ from the place map
    int PlaceIndex(Point p) const {                  // grid place under p, -1 when none
        int col = 0, row = 0;
        return grid_.Index(p, col, row);
    }
    bool IsSlotPlace(int place) const { return place >= 0 && slotAt_[static_cast<std::size_t>(place)] >= 0; }
    int SlotAtPlace(int place) const { return slotAt_[static_cast<std::size_t>(place)]; }
    int DrawReward();

    board::Board& board_;
    RulesObserver* observer_;  // never null
    Twister random_;
    // Cosmetic draws: curve sides, spins, jumps, circling times. Nobody watching, nothing is
    // drawn (the values would go nowhere) and the generator is never seeded, which keeps the bot's
    // thousands of play-outs from paying for looks.
    int CosmeticDraw(int lowest, int highest);
    float CosmeticUnit();  // uniform in [0, 1)
    std::mt19937& Cosmetic();
    bool watched_ = false;
    std::uint32_t cosmeticSeed_ = 0;
    std::optional<std::mt19937> cosmetic_;
    std::array<bool, static_cast<std::size_t>(Sound::Count)> soundPlayed_{};
    std::vector<bool> labelVisible_;    // per goal: hidden once met, which stops its counting
    std::vector<int> pendingArrivals_;  // goals whose icon a flight reaches in this step
    int jointsShown_ = 0;
    int refillShortfalls_ = 0;
    int lastReward_ = 0;

    // The grid places, for the drop: place = column + row * cols, anchored at the lowest and
    // leftmost slot. A small value type, so that the loops over the cells read it from a copy of
    // their own rather than through the rules after every store to a cell.
    struct PlaceGrid {
        Point origin;
        float invPitch = 1.f / board::kCellPitch;
        float pitch = board::kCellPitch;
        int cols = 0;
        int rows = 0;

        // The place under p (a cell within 5 units of it), with its column and row; -1 when none.
        int Index(Point p, int& col, int& row) const {
            if (cols == 0) return -1;
            const float fc = (p.x - origin.x) * invPitch + 0.5f;
            const float fr = (p.y - origin.y) * invPitch + 0.5f;
            if (!(fc >= 0.f && fr >= 0.f && fc < static_cast<float>(cols) && fr < static_cast<float>(rows)))
                return -1;
            col = static_cast<int>(fc);
            row = static_cast<int>(fr);
            const float dx = p.x - (origin.x + pitch * static_cast<float>(col));
            const float dy = p.y - (origin.y + pitch * static_cast<float>(row));
            if (dx * dx + dy * dy >= 5.f * 5.f) return -1;
            return col + row * cols;
        }
    };
    PlaceGrid grid_;
    std::vector<int> slotAt_;  // slot index per place, -1 for a hole
    std::vector<int> cellAtPlace_;
    std::vector<int> placeOfCell_;
    std::vector<int> colOfCell_;  // the column and row of placeOfCell_
    std::vector<int> rowOfCell_;
    std::vector<std::array<int, 2>>
        links_;  // per chain, its connected neighbours, lower index first (CheckLast)

    // Working buffers of the steps, kept so that a move allocates little.
    std::vector<int> pathScratch_;
    std::vector<char> fixedScratch_;
    std::vector<char> fellScratch_;
    std::vector<int> placeScratch_;
    std::vector<char> occupiedScratch_;
    std::vector<int> emptyScratch_;
    std::vector<Point> pointScratch_;
    std::vector<board::Path> candidateScratch_;
    PathFlyOff flyOffScratch_;
};

}  // namespace moves
