#pragma once
// What happened in a move, as the rules report it. The rules change the board model at once and
// say what the player should notice: which sound, which burst, which cell moves where. What that
// looks and sounds like (files, pictures, gains) is the view's own table (src/play/effect_names.h).
// Every report carries `delay`: seconds after the step that made it at which the thing starts (a
// sound inside an action sequence, a particle in a callback). docs/rules-events.md gives each
// report's actions and durations.

#include "src/board/geometry.h"
#include "src/board/kinds.h"

#include <vector>

namespace moves {

using board::Point;

// Where a particle system or a flying sprite is added.
enum class Layer {
    Board,       // BoardLayer, board coordinates
    PlayScreen,  // the play screen; `position` is a point of the 640 x 1136 frame (ScaledPos applies)
};

// The sounds a move can make.
enum class Sound {
    PathBlast,       // a path blasts
    WrongChain,      // a tap on a chain with no partner
    BoosterBlast,    // a booster blast of two or more cells
    BoxBreak,        // once a move
    BalloonPop,      // once a move
    JugBreak,        // once a move
    GrassCollected,  // once a move, grass collected for a goal
    LetterFlies,     // once a move
    EggCrack,        // once a move
    BirdFlies,       // every bird freed
    FanTakeOff,      // a fan takes off while it is the only one waiting
    RocketFlies,
    BombBlast,
    FanLands,
    GoalMet,
    LevelComplete,
    PopupOpens,
    Recolour,
    Count
};

struct SoundEffect {
    Sound sound = Sound::PathBlast;
    float delay = 0.f;
};

// The particle bursts a move can show.
enum class Burst {
    Chain,          // a path chain bursts
    BoxPieces,      // a box breaks: `variant` is its colour, `piece` 1 or 2
    BalloonPieces,  // a balloon pops: `piece` 1 or 2
    JugPieces,      // a jug breaks (two of them)
    Grass,          // grass collected for a goal
    FanTakeOff,     // two at a fan's take-off, `rotation` 0 and 90
    BombSmoke,
    FanLanded,
    LevelCompleteBurst,  // on the play screen
    LevelCompleteStars,  // on the play screen
};

struct ParticleEffect {
    Burst burst = Burst::Chain;
    Point position;  // in `layer` coordinates
    Layer layer = Layer::Board;
    int z = 5;
    int variant = 0;  // BoxPieces: the box colour
    int piece = 0;    // BoxPieces, BalloonPieces: which of the two pieces
    float rotation = 0.f;
    float delay = 0.f;
};

// What a kind taken out in one hit shows: its sound (once a move) and its two pieces, which for a
// kind with colours carry the cell's colour.
struct BreakEffect {
    int kind;
    Sound sound;
    Burst pieces;
    bool coloured;  // `variant` is the cell's colour; without, 0
};
inline constexpr BreakEffect kBreakEffects[] = {
    {board::kKindBox, Sound::BoxBreak, Burst::BoxPieces, true},
    {board::kKindBalloon, Sound::BalloonPop, Burst::BalloonPieces, false},
    {board::kKindJug, Sound::JugBreak, Burst::JugPieces, false},
};
constexpr const BreakEffect* FindBreakEffect(int kind) {
    for (const BreakEffect& e : kBreakEffects)
        if (e.kind == kind) return &e;
    return nullptr;
}

enum class CellAnim {
    Hide,             // hidden at once
    HideAndPark,      // hidden at once, parked after `delay2`
    Park,             // placed at the parking point at once (the refill parks before it reuses)
    LetterBounce,     // ease-back-out scale to 1.2 in 0.2 s, scale to 1.0 in 0.3 s
    EggCrack,         // the egg's picture of `stage`; bounce 1.2 in 0.2 s, 1.0 in 0.1 s (+0.2 s wait after a
                      // path)
    BoosterBirth,     // becomes the booster `kind` with `rotation`; z 5 for 0.4 s
    DropTo,           // stop actions; ease-back-out move to `to` in 0.3 s
    RefillFromAbove,  // kind/rotation set, placed at `from`, shown, ease-back-out move to `to` in 0.2 s
    Recolour,         // ease-back-in scale to 0 in 0.5 s, the new `kind`, ease-back-out to 1 in 0.5 s
    Shake,            // a wrong tap: x -3 in 0.05 s, +6 in 0.1 s, -3 in 0.05 s
    SnapTo,           // placed exactly at `to`
};

struct CellAnimation {
    int cell = -1;
    CellAnim anim = CellAnim::Hide;
    float delay = 0.f;   // when the animation starts
    float delay2 = 0.f;  // HideAndPark: the wait before parking
    int kind = -1;       // BoosterBirth, RefillFromAbove, Recolour: the new kind code
    int stage = 0;       // EggCrack: the new stage
    float rotation = 0.f;
    Point from;
    Point to;
};

enum class FlightKind {
    Letter,       // a letter with a streak; cubic Bezier, `curve` 0 or 1
    Grass,        // a grass tuft, straight
    Bird,         // a flapping bird; cubic Bezier, `curve` 0 or 1
    FanCircle,    // a fan takes off at `start` and circles with period `duration`
    FanToTarget,  // the circling fan number `fan` flies to `end` (cell `cell`) and lands
    RocketHalf,   // half `half` (1 or 2) of a rocket: rotation, by `end - start`
    BombBlast,    // the bomb's blast picture at `start`
};

struct Flight {
    FlightKind kind = FlightKind::Letter;
    Point start;     // board coordinates
    Point end;       // board coordinates, for flights that end on the board
    int goal = -1;   // Letter, Grass, Bird: the goal whose icon it flies to
    int curve = -1;  // Letter, Bird: which control points (r of the Bezier), 0 or 1
    int fan = -1;    // FanCircle, FanToTarget: index of the fan in the waiting list
    int cell = -1;   // FanToTarget: the target cell
    int half = 0;    // RocketHalf: 1 or 2
    float rotation = 0.f;
    float duration = 0.f;  // FanCircle: one circle's duration
    float delay = 0.f;
};

// A path's glowing copies falling off the board, with the joints between consecutive copies.
struct FlyOffCopy {
    int cell = -1;
    Point position;  // board coordinates
    float rotation = 0.f;
    int colour = 0;
    float spin = 0.f;  // 0, +180 or -180 degrees over 0.25 s
};

// How two consecutive links of a path meet.
enum class JointShape {
    EndToEnd,    // on their common axis
    SideBySide,  // parallel, side by side
    Corner,      // at a right angle
};

// How a link at `current` meets the one before it at `previous` (rotations 0 or 90): end to end
// on their common row or column, side by side when both lie across the line between them, else at
// a corner.
constexpr JointShape JointShapeBetween(Point previous, float previousRotation, Point current,
                                       float currentRotation) {
    if (previousRotation == 0.f && currentRotation == 0.f && previous.x == current.x)
        return JointShape::SideBySide;
    if (previousRotation == 90.f && currentRotation == 90.f && previous.y == current.y)
        return JointShape::SideBySide;
    if (previousRotation == 90.f && currentRotation == 90.f && previous.x == current.x)
        return JointShape::EndToEnd;
    if (previousRotation == 0.f && currentRotation == 0.f && previous.y == current.y)
        return JointShape::EndToEnd;
    return JointShape::Corner;
}

struct FlyOffJoint {
    JointShape shape = JointShape::EndToEnd;
    int colour = 0;  // of the later link
    Point position;  // board coordinates
    float rotation = 0.f;
    bool customAnchor = false;  // a corner: anchor (anchorX, 0.4)
    float anchorX = 0.5f;
};

struct PathFlyOff {
    Point groupPosition;         // the first path chain's position
    float groupRotation = 90.f;  // +90 or -90 over 1.0 s after 0.5 s, with the move by (0, -800)
    std::vector<FlyOffCopy> copies;
    std::vector<FlyOffJoint> joints;
};

// A chain taken out by a booster: a spinning copy that jumps aside and falls.
struct BoostedChainCopy {
    int cell = -1;
    Point position;
    float rotation = 0.f;
    int colour = 0;
    int spinStep = 15;  // degrees per 0.05 s, with sign
    int jumpX = 0;      // jump by (jumpX, 0), height 150, in 0.5 s
};

// Goal panel changes.
enum class GoalChange {
    Label,        // label text becomes `count` ("%i")
    Met,          // label hidden, icon opacity 100, tick shown with a jump from 2.0 (sound reported apart)
    IconArrival,  // a flight reached the icon: pulse 1.2 / 1.0, then the label shows `count`, or the tick
                  // when 0
};

struct GoalEffect {
    int goal = -1;
    GoalChange change = GoalChange::Label;
    int count = 0;
    float delay = 0.f;
};

// A link between two connected chains at rest: always end to end.
struct JointEffect {
    int joint = -1;  // index in the pool of 50
    Point position;
    float rotation = 0.f;
    int colour = 0;
};

enum class PopupKind { LevelComplete, AddMoves };

struct PopupEffect {
    PopupKind kind = PopupKind::LevelComplete;
    int reward = 0;             // LevelComplete: the coins shown "+%i"
    bool interstitial = false;  // LevelComplete: request an interstitial in the reward callback
    bool rateUsCheck = false;   // LevelComplete: level 5, open the rate-us popup unless already shown
};

// The play screen implements this; every method has an empty default so a view can take only what
// it draws, and the rules report to one that does nothing when nobody watches (the simulator).
class RulesObserver {
  public:
    virtual ~RulesObserver() = default;
    virtual void OnSound(const SoundEffect&) {}
    virtual void OnVibrate(float /*delay*/) {}
    virtual void OnParticle(const ParticleEffect&) {}
    virtual void OnCell(const CellAnimation&) {}
    virtual void OnFlight(const Flight&) {}
    virtual void OnPathFlyOff(const PathFlyOff&) {}
    virtual void OnBoostedChain(const BoostedChainCopy&) {}
    virtual void OnGoal(const GoalEffect&) {}
    virtual void OnJointsParked() {}
    virtual void OnJoint(const JointEffect&) {}
    virtual void OnBoardJolt(float /*delay*/) {}  // BoardLayer scale 1.1 and back, 0.05 s each
    virtual void OnPopup(const PopupEffect&) {}
    virtual void OnMovesChanged(int /*movesLeft*/) {}
    virtual void OnBoardReady(bool /*ready*/) {}
};

// The observer the rules report to when nobody watches: it does nothing.
RulesObserver& Unwatched();

}  // namespace moves
