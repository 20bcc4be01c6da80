/*
 * Turns the move rules' reports into actions, particles and sounds on the play screen. A report
 * that carries a delay goes through Later, which runs it in the call itself or puts it on the play
 * screen's timers, and the matching Play or Fly method then builds the actions. Cell and joint
 * sprites belong to the play area and are reused from move to move, while sprites made for one
 * effect end their sequence with RemoveSelf and take their children along. Fans are the exception
 * to one report per effect: flyingFans_ keeps a circling fan between its take-off report and the
 * one that sends it away. MirrorMarks and SnapCell bypass the reports and copy state straight from
 * the model.
 */
#include "src/play/board_effects.h"

#include "src/board/kind_table.h"
#include "src/play/effect_names.h"
#include "src/play/numbered.h"
#include "src/play/play_area.h"
#include "src/play/replay_recorder.h"
#include "src/play/screen_services.h"

namespace play {

using namespace engine;

namespace {

// Takes twice `seconds`, up and then back, and ends at scale 1 whatever the scale was before:
// Swell(1.3f, 0.2f) lasts 0.4 s.
ActionPtr Swell(float big, float seconds) {
    return Sequence(ScaleTo(seconds, big), ScaleTo(seconds, 1.0f));
}

// Runs `action` on `node` after `delay` (at once when there is none).
void RunAfter(Node* node, float delay, ActionPtr action) {
    if (delay > 0)
        node->RunAction(Sequence(Delay(delay), std::move(action)));
    else
        node->RunAction(std::move(action));
}

}  // namespace

// Null for an index outside the sprite list, so a caller has to test the result before using it.
Sprite* BoardEffects::CellSprite(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(area_.Cells.size())) return nullptr;
    return area_.Cells[static_cast<std::size_t>(cell)];
}

// With no delay `fn` has finished before this returns, so its effect comes ahead of whatever is
// reported next. With a delay it runs after the reporting call is over, which is why the callers
// capture their report by value and not by reference. Each waiting call takes the next number for
// its timer name, so two effects that wait together do not share one.
void BoardEffects::Later(float delay, std::function<void()> fn) {
    if (delay <= 0) {
        fn();
        return;
    }
    area_.ScheduleOnce(Numbered("effect ", laterCount_++), delay, std::move(fn));
}

// ---------------------------------------------------------------- mirroring

void BoardEffects::MirrorMarks() {
    // The model and the sprite list may differ in length; only the cells present in both are
    // touched.
    const board::Board& b = area_.model;
    for (int i = 0; i < b.CellCount() && i < static_cast<int>(area_.Cells.size()); ++i) {
        Sprite* s = area_.Cells[static_cast<std::size_t>(i)];
        const board::Cell& c = b.Cells[static_cast<std::size_t>(i)];
        s->SetTag(c.tag);
        s->SetName(board::CellName(c));
        s->SetOpacity(board::CellOpacity(c));
    }
    // The model drops collected grass from its list at the end of a move; the sprites stay, hidden.
    for (Sprite* grass : area_.GrassSprites) {
        // Patches are matched to sprites by place and not by index, because the two lists stop
        // lining up once the model drops a patch. A sprite with no visible patch at its place is
        // hidden.
        bool live = false;
        for (const board::GrassPatch& g : b.Grass)
            if (g.visible && board::SamePlace(g.position, ToPoint(grass->Position()))) live = true;
        grass->SetVisible(live);
    }
}

void BoardEffects::SnapCell(int cell) {
    Sprite* s = CellSprite(cell);
    // CellSprite has already ruled out a negative index and one past the sprites; the second test
    // covers a model with fewer cells than there are sprites.
    if (!s || cell >= area_.model.CellCount()) return;
    const board::Cell& c = area_.model.Cells[static_cast<std::size_t>(cell)];
    s->SetTag(c.tag);
    s->SetName(board::CellName(c));
    s->SetOpacity(board::CellOpacity(c));
    const std::string picture = CellPicture(c);
    if (s->PictureFile() != picture) s->SetTexture(picture);
    s->SetRotation(c.rotation);
    s->SetPosition(ToVec(c.position));
    s->SetVisible(c.visible);
}

// ---------------------------------------------------------------- sounds, particles, board

void BoardEffects::OnSound(const moves::SoundEffect& sound) {
    const SoundName name = SoundFor(sound.sound);
    Later(sound.delay, [name] { PlaySound(name.file, name.gain); });
}

void BoardEffects::OnVibrate(float delay) {
    Later(delay, [] { Buzz(); });
}

// Board particles hang in BoardLayer and move with it; the others hang on the play screen itself
// and have their position converted by Pos. Returns null, with nothing counted, when the board
// layer is not there.
ParticleSystem* BoardEffects::AddParticle(const moves::ParticleEffect& p) {
    Node* parent =
        p.layer == moves::Layer::Board ? static_cast<Node*>(area_.BoardLayer) : static_cast<Node*>(&area_);
    if (!parent) return nullptr;
    auto system = parent->AddChild(ParticleSystem::Create(ParticleFile(p.burst)), p.z);
    system->SetPosition(p.layer == moves::Layer::Board ? ToVec(p.position) : Pos(p.position.x, p.position.y));
    system->SetRotation(p.rotation);
    const std::string texture = ParticleTexture(p);
    // With no texture named for this burst, the system keeps the one its particle file gave it.
    if (!texture.empty()) system->SetTexture(texture);
    ++particlesStarted_;
    return system;
}

void BoardEffects::OnParticle(const moves::ParticleEffect& particle) {
    Later(particle.delay, [this, particle] { AddParticle(particle); });
}

void BoardEffects::OnBoardJolt(float delay) {
    Later(delay, [this] {
        // The layer is looked up when the jolt starts, not when it is reported, since it may have
        // changed during the delay. The whole jolt lasts 0.1 s.
        if (area_.BoardLayer) area_.BoardLayer->RunAction(Swell(1.1f, 0.05f));
    });
}

void BoardEffects::OnJointsParked() {
    // Parked joints are also hidden: fifty sprites far off the screen still cost the renderer a
    // quarter of a frame.
    for (Sprite* j : area_.JointPool) {
        j->SetPosition(ToVec(board::kParkingPoint));
        j->SetVisible(false);
    }
}

// Brings a parked joint back into use: OnJointsParked hid it, so besides its picture and place it
// must be made visible again.
void BoardEffects::OnJoint(const moves::JointEffect& joint) {
    if (joint.joint < 0 || joint.joint >= static_cast<int>(area_.JointPool.size())) return;
    Sprite* j = area_.JointPool[static_cast<std::size_t>(joint.joint)];
    j->SetTexture(JointPicture(joint));
    j->SetPosition(ToVec(joint.position));
    j->SetRotation(joint.rotation);
    j->SetVisible(true);
}

// The save goes to the timers directly and not through Later, which would run a zero delay on the
// spot, while the step is still under way.
void BoardEffects::OnPopup(const moves::PopupEffect& popup) {
    // The level has ended (or may have): its replay is kept now, should the game go down before
    // the screen is left. Once this step is over the move cycle says how it ended.
    area_.ScheduleOnce("replay save", 0, [this] { area_.Recording().Save(); });
    if (popup.kind == moves::PopupKind::LevelComplete)
        area_.Shell().OpenLevelComplete(area_, popup);
    else
        area_.Shell().OpenAddMoves(area_);
}

// ShowMoves is given no number, so the count has to be in the model before the call.
void BoardEffects::OnMovesChanged(int movesLeft) {
    area_.model.movesLeft = movesLeft;
    area_.ShowMoves();
}

void BoardEffects::OnBoardReady(bool ready) {
    if (area_.BoardBack) area_.BoardBack->SetOpacity(ready ? board::kBoardReady : board::kBoardBusy);
}

// ---------------------------------------------------------------- the path's fly-off

void BoardEffects::OnPathFlyOff(const moves::PathFlyOff& flyOff) {
    Layer* layer = area_.BoardLayer;
    if (!layer) return;
    // The copies and joints are children of this empty sprite, so one action makes them fall and
    // turn as a single piece, and its RemoveSelf after 1.5 s removes them all. A path of three
    // chains brings three copies and two joints.
    auto group = layer->AddChild(Sprite::CreateEmpty(), 2);
    group->SetPosition(ToVec(flyOff.groupPosition));
    group->RunAction(Sequence(
        Delay(0.5f), Spawn(MoveBy(1.0f, {0, -800}), RotateBy(1.0f, flyOff.groupRotation)), RemoveSelf()));
    for (const moves::FlyOffCopy& c : flyOff.copies) {
        auto copy = group->AddChild(Sprite::Create(ChainPicture(c.colour)));
        // Covers the chain exactly: board space to the world, then into the group.
        copy->SetPosition(group->ToNode(layer->ToWorld(ToVec(c.position))));
        copy->SetRotation(c.rotation);
        auto glow = copy->AddChild(Sprite::Create(looks::kChainGlow), -1);
        glow->SetPosition(copy->ContentSize().width * 0.5f, copy->ContentSize().height * 0.5f);
        glow->SetOpacity(0);
        // The glow lasts 0.1 + 0.3 + 0.1 = 0.5 s, the same as the group's wait, so it is out when
        // the fall begins.
        glow->RunAction(Sequence(FadeIn(0.1f), Delay(0.3f), FadeOut(0.1f)));
        if (c.spin != 0) copy->RunAction(RotateBy(0.25f, c.spin));
    }
    for (const moves::FlyOffJoint& j : flyOff.joints) {
        auto joint = group->AddChild(Sprite::Create(JointPicture(j)));
        joint->SetPosition(group->ToNode(layer->ToWorld(ToVec(j.position))));
        joint->SetRotation(j.rotation);
        // The rules set a custom anchor on corner joints only; the others keep the sprite's
        // default.
        if (j.customAnchor) joint->SetAnchor({j.anchorX, 0.4f});
        joint->SetScale(0);
        // Waits 0.25 s and grows for 0.25 s, so the joint is at full size just as the group starts
        // to fall.
        joint->RunAction(Sequence(Delay(0.25f), ScaleTo(0.25f, 1.0f)));
    }
}

void BoardEffects::OnBoostedChain(const moves::BoostedChainCopy& c) {
    Layer* layer = area_.BoardLayer;
    if (!layer) return;
    auto copy = layer->AddChild(Sprite::Create(ChainPicture(c.colour)), 5);
    copy->SetPosition(ToVec(c.position));
    copy->SetRotation(c.rotation);
    // The endless spin is an action of its own because nothing placed after it in a sequence would
    // ever run. It ends when the second action removes the sprite after 1.25 s. A spinStep of 10
    // turns the copy 200 degrees a second.
    copy->RunAction(RepeatForever(RotateBy(0.05f, static_cast<float>(c.spinStep))));
    copy->RunAction(Sequence(JumpBy(0.5f, {static_cast<float>(c.jumpX), 0}, 150, 1),
                             MoveBy(0.75f, {0, -1000}), RemoveSelf()));
}

// ---------------------------------------------------------------- cells

void BoardEffects::OnCell(const moves::CellAnimation& animation) {
    // HideAndPark does its waiting inside the sprite's own action, so the StopAllActions of a drop
    // or a refill also cancels a hide that has not happened yet. A timer would still fire and hide
    // the refilled cell. Sending it through Later as well would count the delay twice.
    if (animation.delay > 0 && animation.anim != moves::CellAnim::HideAndPark)
        Later(animation.delay, [this, animation] { PlayCell(animation); });
    else
        PlayCell(animation);
}

// An animation starts beside those already running on the sprite, except for DropTo and
// RefillFromAbove, which stop them first. A cell with no sprite is skipped.
void BoardEffects::PlayCell(const moves::CellAnimation& a) {
    Sprite* s = CellSprite(a.cell);
    if (!s) return;
    const Vec2 parking = ToVec(board::kParkingPoint);
    switch (a.anim) {
        case moves::CellAnim::Hide:
            s->RunAction(Hide());
            break;
        case moves::CellAnim::HideAndPark:
            RunAfter(s, a.delay, Sequence(Hide(), Delay(a.delay2), Place(parking)));
            break;
        case moves::CellAnim::Park:
            s->SetPosition(parking);
            break;
        case moves::CellAnim::LetterBounce:
            s->RunAction(Sequence(EaseBackOut(ScaleTo(0.2f, 1.2f)), ScaleTo(0.3f, 1.0f)));
            break;
        case moves::CellAnim::EggCrack:
            s->SetTexture(EggPicture(a.stage));
            // After a path the egg stays busy a moment longer, so one path cracks it once.
            if (a.delay2 > 0)
                s->RunAction(
                    Sequence(EaseBackOut(ScaleTo(0.2f, 1.2f)), ScaleTo(0.1f, 1.0f), Delay(a.delay2)));
            else
                s->RunAction(Sequence(EaseBackOut(ScaleTo(0.2f, 1.2f)), ScaleTo(0.1f, 1.0f)));
            break;
        // Picture, tag and opacity change at once, so the sprite is already the booster while the
        // birth motion plays. The rotations follow BecomeBooster in the rules: a fan and a bomb
        // stand at 0, a rocket keeps the one that gives its direction.
        case moves::CellAnim::BoosterBirth: {
            s->SetTexture(BoosterPicture(a.kind));
            s->SetTag(a.kind);
            s->SetOpacity(board::kOpacityInPlay);
            if (a.kind == board::kKindFan) {
                s->SetRotation(0);
                s->RunAction(Spawn(
                    JumpBy(0.4f, {0, 0}, 50, 1),
                    Sequence(Delay(0.2f),
                             Animate({std::begin(looks::kFanFrames), std::end(looks::kFanFrames)}, 0.1f))));
            } else if (a.kind == board::kKindRocket) {
                s->SetRotation(a.rotation);
                // The closing RotateTo with no duration sets the direction exactly after the full
                // turn: a rocket at 90 turns 360 further and is then put back to 90.
                s->RunAction(
                    Sequence(Spawn(Swell(1.5f, 0.2f), RotateBy(0.4f, 360)), RotateTo(0, a.rotation)));
            } else {
                s->SetRotation(0);
                s->RunAction(Swell(1.3f, 0.2f));
            }
            // Raised above its neighbours for the 0.4 s that the fan's jump, the rocket's turn and
            // the bomb's swell each take, then put back to the order a refilled chain also gets.
            s->SetZOrder(5);
            s->RunAction(Sequence(Delay(0.4f), Call([s] { s->SetZOrder(1); })));
            break;
        }
        case moves::CellAnim::DropTo:
            // An older move left running would pull the sprite away from its new place. MoveTo is
            // absolute, so the drop may start from wherever the sprite stands.
            s->StopAllActions();
            s->RunAction(EaseBackOut(MoveTo(0.3f, ToVec(a.to))));
            break;
        case moves::CellAnim::RefillFromAbove:
            // The sprite of a cell that was taken out is used again for the new chain, so
            // everything an earlier animation may have left half done is reset: order, scale,
            // rotation and opacity. It is placed at `from` before Show, so it does not appear at
            // its old place. The removal-mark opacity stays through the 0.2 s fall, and FadeIn(0)
            // lifts it on landing.
            s->StopAllActions();
            s->SetZOrder(1);
            s->SetTexture(ChainPicture(a.kind));
            s->SetTag(a.kind);
            s->SetOpacity(board::kOpacityRemovalMark);
            s->SetScale(1.0f);
            s->SetRotation(a.rotation);
            s->SetPosition(ToVec(a.from));
            s->RunAction(Sequence(Show(), EaseBackOut(MoveTo(0.2f, ToVec(a.to))), FadeIn(0)));
            break;
        case moves::CellAnim::Recolour: {
            // The picture is swapped at scale 0, where the change can't be seen. The closure keeps
            // its own copy of the name because it runs 0.5 s later, when `a` may be gone.
            const std::string picture = ChainPicture(a.kind);
            s->RunAction(Sequence(EaseBackIn(ScaleTo(0.5f, 0)),
                                  Call([s, picture] { s->SetTexture(picture); }),
                                  EaseBackOut(ScaleTo(0.5f, 1.0f))));
            break;
        }
        case moves::CellAnim::Shake:
            // The steps add up to -3 + 6 - 3 = 0, so the chain ends where it began. They take 0.2
            // s, the same wait Tap sets before the board accepts taps again; change the two
            // together.
            s->RunAction(Sequence(MoveBy(0.05f, {-3, 0}), MoveBy(0.1f, {6, 0}), MoveBy(0.05f, {-3, 0})));
            break;
        case moves::CellAnim::SnapTo:
            s->SetPosition(ToVec(a.to));
            break;
    }
}

// ---------------------------------------------------------------- flights

Vec2 BoardEffects::BoardToScreen(board::Point p) const {
    // Going through world space takes in the layer's present place and scale. Without a layer the
    // point is returned unchanged.
    if (!area_.BoardLayer) return ToVec(p);
    return area_.ToNode(area_.BoardLayer->ToWorld(ToVec(p)));
}

// A goal with no icon, or a missing panel, gives a fixed point, so a flight still has somewhere to
// end.
Vec2 BoardEffects::GoalTarget(int goal) const {
    if (goal < 0 || goal >= static_cast<int>(area_.GoalIcons.size()) || !area_.GoalPanel)
        return Pos(320, 1035);
    Sprite* icon = area_.GoalIcons[static_cast<std::size_t>(goal)];
    return area_.ToNode(area_.GoalPanel->ToWorld(icon->Position()));
}

void BoardEffects::OnFlight(const moves::Flight& flight) {
    // Start and target are worked out when the flight begins, not when it is reported.
    Later(flight.delay, [this, flight] { PlayFlight(flight); });
}

void BoardEffects::PlayFlight(const moves::Flight& f) {
    switch (f.kind) {
        case moves::FlightKind::Letter:
            FlyLetter(f);
            return;
        case moves::FlightKind::Grass:
            FlyGrass(f);
            return;
        case moves::FlightKind::Bird:
            FlyBird(f);
            return;
        case moves::FlightKind::FanCircle:
            CircleFan(f);
            return;
        case moves::FlightKind::FanToTarget:
            SendFan(f);
            return;
        case moves::FlightKind::RocketHalf:
            FlyRocketHalf(f);
            return;
        case moves::FlightKind::BombBlast:
            BlastBomb(f);
            return;
    }
}

// A letter from its letter box to its goal, with a streak behind it.
void BoardEffects::FlyLetter(const moves::Flight& f) {
    const Vec2 from = BoardToScreen(f.start), to = GoalTarget(f.goal);
    const float side = f.curve == 1 ? 1.f : -1.f;
    // The control points lie on opposite sides, giving an S-shaped path that `curve` mirrors. From
    // (200, 300) with curve 1 they are (300, 350) and (100, 400); with another value (100, 350)
    // and (300, 400).
    const Vec2 c1{from.x + 100 * side, from.y + 50}, c2{from.x - 100 * side, from.y + 100};
    auto streak = area_.AddChild(MotionStreak::Create(0.2f, 3, 15, Color::White(), looks::kLetterStreak), 5);
    streak->SetPosition(from);
    // The 0.3 s wait equals the letter's growing time and the curve is the same, so the streak
    // stays on the letter. Change both sequences together.
    streak->RunAction(Sequence(Delay(0.3f), BezierTo(0.5f, c1, c2, to), RemoveSelf()));
    auto letter = area_.AddChild(Sprite::Create(looks::kLetter), 5);
    letter->SetPosition(from);
    letter->SetScale(0);
    letter->RunAction(
        Sequence(ScaleTo(0.3f, 0.75f), BezierTo(0.5f, c1, c2, to), ScaleTo(0.15f, 0), RemoveSelf()));
}

// A grass tuft from its patch to its goal.
void BoardEffects::FlyGrass(const moves::Flight& f) {
    auto grass = area_.AddChild(Sprite::Create(looks::kGrassTuft), 5);
    grass->SetPosition(BoardToScreen(f.start));
    grass->SetScale(0);
    grass->RunAction(
        Sequence(ScaleTo(0.3f, 0.75f), MoveTo(0.5f, GoalTarget(f.goal)), ScaleTo(0.15f, 0), RemoveSelf()));
}

// A freed bird flapping to its goal.
void BoardEffects::FlyBird(const moves::Flight& f) {
    const Vec2 from = BoardToScreen(f.start);
    const float side = f.curve == 1 ? 1.f : -1.f;
    const Vec2 c1{from.x + 150 * side, from.y - 50}, c2{from.x - 150 * side, from.y + 100};
    auto bird = area_.AddChild(Sprite::Create(looks::kBirdWingsUp), 5);
    bird->SetPosition(from);
    // Flapping runs beside the flight as an endless action and stops when the bird removes itself.
    bird->RunAction(RepeatForever(Animate({looks::kBirdWingsDown, looks::kBirdWingsUp}, 0.05f)));
    bird->RunAction(Sequence(BezierTo(1.0f, c1, c2, GoalTarget(f.goal)), ScaleTo(0.15f, 0), RemoveSelf()));
}

// A fan that took off circles above the board until it is sent to its target.
void BoardEffects::CircleFan(const moves::Flight& f) {
    Layer* layer = area_.BoardLayer;
    if (!layer || f.fan < 0) return;
    auto fan = layer->AddChild(Sprite::Create(looks::kFanFrames[0]), 5);
    fan->SetPosition(ToVec(f.start));
    // Each loop ends at offset (0, 0), so the fan comes back to its start and does not drift
    // however long it waits. Nothing here ends the circling; SendFan does.
    fan->RunAction(Sequence(Repeat(Swell(1.2f, 0.25f), 2),
                            RepeatForever(BezierBy(f.duration, {80, -80}, {-80, -80}, {0, 0}))));
    // The list grows up to the fan's index and the slots between are null: fan 2 in an empty list
    // makes three slots, the first two null.
    if (static_cast<std::size_t>(f.fan) >= flyingFans_.size())
        flyingFans_.resize(static_cast<std::size_t>(f.fan) + 1);
    flyingFans_[static_cast<std::size_t>(f.fan)] = fan;
}

// A circling fan flies to its target (or, with none, nowhere) and goes.
void BoardEffects::SendFan(const moves::Flight& f) {
    if (f.fan < 0 || static_cast<std::size_t>(f.fan) >= flyingFans_.size()) return;
    Sprite* fan = flyingFans_[static_cast<std::size_t>(f.fan)];
    // The slot is emptied before the last flight because the sprite removes itself at its end and
    // the pointer would be left dangling. When no slot holds a fan the list is cleared, so the
    // next round starts its indexes on an empty one.
    flyingFans_[static_cast<std::size_t>(f.fan)] = nullptr;
    bool anyLeft = false;
    for (Sprite* other : flyingFans_) anyLeft = anyLeft || other;
    if (!anyLeft) flyingFans_.clear();
    if (!fan) return;
    // Ends the endless circling, which would otherwise pull against the flight to the target.
    fan->StopAllActions();
    fan->RunAction(Sequence(MoveTo(0.75f, ToVec(f.end)), ScaleTo(0.25f, 0), RemoveSelf()));
}

// One half of a rocket flies off the board along its row or column, its trail on it.
void BoardEffects::FlyRocketHalf(const moves::Flight& f) {
    Layer* layer = area_.BoardLayer;
    if (!layer) return;
    auto half = layer->AddChild(Sprite::Create(RocketHalfPicture(f.half)), 5);
    half->SetPosition(ToVec(f.start));
    half->SetScale(1.5f);
    half->SetRotation(f.rotation);
    // The callback is part of the half's own action, so the half still exists when it uses this
    // pointer.
    Sprite* h = half;
    half->RunAction(Sequence(ScaleTo(0.3f, 0.8f), Call([this, h] {
                                 // The trail rides on the half.
                                 auto trail = h->AddChild(ParticleSystem::Create(looks::kRocketTrail), -1);
                                 trail->SetPosition(32, 20);
                                 ++particlesStarted_;
                             }),
                             ScaleTo(0.45f, 1.0f), MoveBy(1.0f, ToVec(f.end) - ToVec(f.start)),
                             // Nothing reuses a half: parked and then let go, so a level
                             // full of rockets does not keep their trails running.
                             Place(ToVec(board::kParkingPoint)), RemoveSelf()));
}

// The bomb tool's blast over its chain.
void BoardEffects::BlastBomb(const moves::Flight& f) {
    Layer* layer = area_.BoardLayer;
    if (!layer) return;
    auto bomb = layer->AddChild(Sprite::Create(looks::kBombBlastPicture), 10);
    bomb->SetPosition(ToVec(f.start));
    bomb->SetScale(0);
    // The particle systems are children of the picture: they scale with it and go with it when it
    // is removed after 1.1 s.
    for (const char* file : looks::kBombBlastParticles) {
        auto p = bomb->AddChild(ParticleSystem::Create(file));
        p->SetPosition(85, 75);
        ++particlesStarted_;
    }
    bomb->RunAction(Sequence(ScaleTo(0.5f, 1.2f), ScaleTo(0.25f, 0.75f), Delay(0.25f), ScaleTo(0.1f, 1.25f),
                             Hide(), RemoveSelf()));
}

// ---------------------------------------------------------------- goals

void BoardEffects::OnGoal(const moves::GoalEffect& goal) {
    Later(goal.delay, [this, goal] { PlayGoal(goal); });
}

void BoardEffects::PlayGoal(const moves::GoalEffect& g) {
    // Only the label list is checked, so icons and ticks must have at least as many entries as
    // labels.
    if (g.goal < 0 || g.goal >= static_cast<int>(area_.GoalLabels.size())) return;
    const std::size_t i = static_cast<std::size_t>(g.goal);
    Label* label = area_.GoalLabels[i];
    Sprite* icon = area_.GoalIcons[i];
    Sprite* tick = area_.GoalTicks[i];
    switch (g.change) {
        case moves::GoalChange::Label:
            label->SetText(Numbered("", g.count));
            break;
        case moves::GoalChange::Met:
            label->SetVisible(false);
            icon->SetOpacity(100);
            tick->SetVisible(true);
            tick->SetScale(2.0f);
            tick->RunAction(ScaleTo(0.15f, 1.0f));
            break;
        case moves::GoalChange::IconArrival: {
            // Copied for the closure, which runs when the icon's bump is at its largest, 0.075 s
            // on. A count of 3 then shows as the label; 0 or less swaps the label for the tick.
            const int count = g.count;
            icon->RunAction(Sequence(ScaleTo(0.075f, 1.2f), Call([label, tick, count] {
                                         if (count < 1) {
                                             label->SetVisible(false);
                                             tick->SetVisible(true);
                                         } else {
                                             label->SetText(Numbered("", count));
                                         }
                                     }),
                                     ScaleTo(0.075f, 1.0f)));
            break;
        }
    }
}

}  // namespace play
