/*
 * Sets up small scenario boards from text and runs the rules over them one step at a time, while a
 * Recorder keeps what they report. Sounds and particles are translated on arrival into the play
 * view's file names, so tests count them by file. The step helpers call MoveRules directly in the
 * order blast, drop, generate, check, and leave the scene's cycle and clock untouched.
 */
#include "tests/moves/rules_harness.h"

#include "src/play/effect_names.h"

namespace moves::test {

HeardSound Heard(const SoundEffect& s) {
    const play::SoundName name = play::SoundFor(s.sound);
    return {name.file, name.gain, s.delay};
}

SeenParticle Seen(const ParticleEffect& p) {
    return {play::ParticleFile(p.burst), p.position, p.layer, p.z,
            play::ParticleTexture(p),    p.rotation, p.delay};
}

int Recorder::SoundCount(const std::string& file) const {
    int n = 0;
    for (const HeardSound& s : sounds) n += s.file == file ? 1 : 0;
    return n;
}

float Recorder::SoundGain(const std::string& file) const {
    for (const HeardSound& s : sounds)
        if (s.file == file) return s.gain;
    return -1.f;
}

int Recorder::FlightCount(FlightKind kind) const {
    int n = 0;
    for (const Flight& f : flights) n += f.kind == kind ? 1 : 0;
    return n;
}

int Recorder::AnimCount(int cell, CellAnim anim) const {
    int n = 0;
    for (const CellAnimation& c : cells) n += c.cell == cell && c.anim == anim ? 1 : 0;
    return n;
}

int Recorder::ParticleCount(const std::string& file) const {
    int n = 0;
    for (const SeenParticle& p : particles) n += p.file == file ? 1 : 0;
    return n;
}

board::Board ParseOrFail(const std::string& text) {
    board::BoardTextResult parsed = board::ParseBoardText(text, "scene");
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.board;
}

namespace {

board::Board SceneBoard(const std::string& text, const std::vector<GoalSpec>& goals, int moves,
                        std::vector<int> colours, int levelNumber) {
    board::Board b = ParseOrFail(text);
    // Kind and count are pushed together, so the same index in both lists means the same goal.
    for (const GoalSpec& g : goals) {
        b.GoalKinds.push_back(g.kind);
        b.GoalCounts.push_back(g.count);
    }
    b.movesLeft = moves;
    b.LevelColours = std::move(colours);
    b.levelNumber = levelNumber;
    return b;
}

}  // namespace

// Members are built in the order the header declares them: board and rec before rules, which takes
// both, and clock before cycle. Reordering those fields would pass on objects not yet built.
Scene::Scene(const std::string& text, std::vector<GoalSpec> goals, int moves, std::vector<int> colours,
             int levelNumber, std::uint32_t seed)
    : board(SceneBoard(text, goals, moves, std::move(colours), levelNumber)),
      rules(board, seed, &rec),
      cycle(rules, clock) {}

void Scene::TapAndRunTo(int cell, Step last) {
    Next next;
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(rules.Tap(cell, next), TapResult::PathBlast);
    ASSERT_EQ(next.step, Step::TouchBlast);
    if (last == Step::None) return;
    next = rules.TouchBlast();
    if (last == Step::TouchBlast) return;
    next = rules.DropChain();
    if (last == Step::DropChain) return;
    next = rules.GenerateNumber();
    if (last == Step::GenerateNumber) return;
    rules.CheckLast();
}

// Needs a booster tap already made through rules.Tap, because it starts at the blast.
void Scene::RunBoosterTo(Step last) {
    rules.BoostBlast();
    if (last == Step::BoostBlast) return;
    rules.DropChain();
    if (last == Step::DropChain) return;
    rules.GenerateNumber();
    if (last == Step::GenerateNumber) return;
    rules.CheckLast();
}

}  // namespace moves::test
