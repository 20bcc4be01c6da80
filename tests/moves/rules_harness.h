#pragma once
// A board from text with a recording observer and the rules over it, for scenario tests.

#include "src/board/board_text.h"
#include "src/moves/move_cycle.h"
#include "src/moves/move_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moves::test {

// A report as the player meets it: the rules say what happened, the view's table names it.
struct HeardSound {
    std::string file;
    float gain = 1.f;
    float delay = 0.f;
};
HeardSound Heard(const SoundEffect& s);

struct SeenParticle {
    std::string file;
    Point position;
    Layer layer = Layer::Board;
    int z = 5;
    std::string texture;
    float rotation = 0.f;
    float delay = 0.f;
};
SeenParticle Seen(const ParticleEffect& p);

struct Recorder : RulesObserver {
    std::vector<HeardSound> sounds;
    std::vector<SeenParticle> particles;
    std::vector<CellAnimation> cells;
    std::vector<Flight> flights;
    std::vector<PathFlyOff> flyOffs;
    std::vector<BoostedChainCopy> boosted;
    std::vector<GoalEffect> goals;
    std::vector<JointEffect> joints;
    std::vector<PopupEffect> popups;
    int vibrations = 0;
    int jolts = 0;

    void OnSound(const SoundEffect& s) override { sounds.push_back(Heard(s)); }
    void OnVibrate(float) override { ++vibrations; }
    void OnParticle(const ParticleEffect& p) override { particles.push_back(Seen(p)); }
    void OnCell(const CellAnimation& c) override { cells.push_back(c); }
    void OnFlight(const Flight& f) override { flights.push_back(f); }
    void OnPathFlyOff(const PathFlyOff& f) override { flyOffs.push_back(f); }
    void OnBoostedChain(const BoostedChainCopy& b) override { boosted.push_back(b); }
    void OnGoal(const GoalEffect& g) override { goals.push_back(g); }
    void OnJoint(const JointEffect& j) override { joints.push_back(j); }
    void OnBoardJolt(float) override { ++jolts; }
    void OnPopup(const PopupEffect& p) override { popups.push_back(p); }

    int SoundCount(const std::string& file) const;
    float SoundGain(const std::string& file) const;  // of the first, -1 when none
    int FlightCount(FlightKind kind) const;
    int AnimCount(int cell, CellAnim anim) const;
    int ParticleCount(const std::string& file) const;
    void Clear() { *this = Recorder{}; }
};

struct GoalSpec {
    int kind;
    int count;
};

// The board is parsed from `text`; goals, moves and colours are set as given.
struct Scene {
    explicit Scene(const std::string& text, std::vector<GoalSpec> goals = {}, int moves = 20,
                   std::vector<int> colours = {0, 1, 2, 3, 4}, int levelNumber = 3, std::uint32_t seed = 7);

    board::Board board;
    Recorder rec;
    MoveRules rules;
    VirtualClock clock;
    MoveCycle cycle;

    board::Cell& Cell(int i) { return board.Cells[static_cast<std::size_t>(i)]; }
    // The tap and the steps of a path move up to and including `last`.
    void TapAndRunTo(int cell, Step last);
    // The booster steps after a tap, up to and including `last`.
    void RunBoosterTo(Step last);
};

board::Board ParseOrFail(const std::string& text);

}  // namespace moves::test
