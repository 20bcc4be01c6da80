#pragma once
// The pictures, motions and sounds of a move. The rules change the board model at once and report
// what the player sees and hears; this draws each report on the play screen with its actions,
// durations and easings, starting it `delay` seconds after the step that made it. Board positions
// are in `BoardLayer` space.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "src/board/board.h"
#include "src/moves/effects.h"

namespace play {

class PlayArea;

class BoardEffects : public moves::RulesObserver {
  public:
    explicit BoardEffects(PlayArea& area) : area_(area) {}

    void OnSound(const moves::SoundEffect& sound) override;
    void OnVibrate(float delay) override;
    void OnParticle(const moves::ParticleEffect& particle) override;
    void OnCell(const moves::CellAnimation& animation) override;
    void OnFlight(const moves::Flight& flight) override;
    void OnPathFlyOff(const moves::PathFlyOff& flyOff) override;
    void OnBoostedChain(const moves::BoostedChainCopy& copy) override;
    void OnGoal(const moves::GoalEffect& goal) override;
    void OnJointsParked() override;
    void OnJoint(const moves::JointEffect& joint) override;
    void OnBoardJolt(float delay) override;
    void OnPopup(const moves::PopupEffect& popup) override;
    void OnMovesChanged(int movesLeft) override;
    void OnBoardReady(bool ready) override;

    // --- mirroring the model ---
    // Kind, name and opacity (the removal mark) of every cell, and the grass's visibility, as the
    // model has them now; pictures, rotations and places change through the animations.
    void MirrorMarks();
    // Everything of a cell from the model, its place and picture included.
    void SnapCell(int cell);

    // Live flying fans, in take-off order.
    const std::vector<engine::Sprite*>& FlyingFans() const { return flyingFans_; }
    // Particle systems started so far (tests and the benchmark look at them).
    int ParticlesStarted() const { return particlesStarted_; }

    // A board point in the play screen's space; the goal icon's place there.
    engine::Vec2 BoardToScreen(board::Point p) const;
    engine::Vec2 GoalTarget(int goal) const;

  private:
    // Runs `fn` now, or `delay` seconds from now on the play screen's timers.
    void Later(float delay, std::function<void()> fn);
    engine::Sprite* CellSprite(int cell) const;
    void PlayCell(const moves::CellAnimation& a);
    void PlayFlight(const moves::Flight& f);
    // One per flight kind, from PlayFlight.
    void FlyLetter(const moves::Flight& f);
    void FlyGrass(const moves::Flight& f);
    void FlyBird(const moves::Flight& f);
    void CircleFan(const moves::Flight& f);
    void SendFan(const moves::Flight& f);
    void FlyRocketHalf(const moves::Flight& f);
    void BlastBomb(const moves::Flight& f);
    void PlayGoal(const moves::GoalEffect& g);
    engine::ParticleSystem* AddParticle(const moves::ParticleEffect& p);

    PlayArea& area_;
    std::vector<engine::Sprite*> flyingFans_;  // index = the rules' fan index in this flight round
    int laterCount_ = 0;
    int particlesStarted_ = 0;
};

// Conversion between the rules' points and the engine's.
inline engine::Vec2 ToVec(board::Point p) {
    return {p.x, p.y};
}
inline board::Point ToPoint(engine::Vec2 v) {
    return {v.x, v.y};
}

}  // namespace play
