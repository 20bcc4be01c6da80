#pragma once
// What the rules' reports look and sound like: the one table of sound files, gains, particle files
// and pictures for the events of a move. The rules only say what happened (a box broke, a path of
// colour 2 joined at a corner); the play screen and its tests look the names up here.
//
// Plain names, no engine types, so the rules' tests can read a report as the player would hear it.

#include "src/board/enum_table.h"
#include "src/board/kinds.h"
#include "src/moves/effects.h"

#include <array>
#include <string>

namespace play {

struct SoundName {
    const char* file;
    float gain;
};

struct SoundRow {
    moves::Sound id;
    SoundName name;
};

inline constexpr SoundRow kSoundRows[] = {
    {moves::Sound::PathBlast, {"PA_ChainSnd.mp3", 0.3f}},
    {moves::Sound::WrongChain, {"wrong_key.mp3", 1.0f}},
    {moves::Sound::BoosterBlast, {"PA_ChainBlastSnd.mp3", 1.0f}},
    {moves::Sound::BoxBreak, {"PA_BoxBreakSnd.mp3", 1.0f}},
    {moves::Sound::BalloonPop, {"PA_BallonPopSnd.mp3", 0.5f}},
    {moves::Sound::JugBreak, {"JugBreakSnd.mp3", 1.0f}},
    {moves::Sound::GrassCollected, {"PA_GrassSnd.mp3", 0.5f}},
    {moves::Sound::LetterFlies, {"PA_FastWhooshSnd.mp3", 1.0f}},
    {moves::Sound::EggCrack, {"PA_EggCrackSnd.mp3", 1.0f}},
    {moves::Sound::BirdFlies, {"PA_BirdFlySnd.mp3", 1.0f}},
    {moves::Sound::FanTakeOff, {"PA_FanFlySnd.mp3", 0.5f}},
    {moves::Sound::RocketFlies, {"RocketFlySnd.mp3", 1.0f}},
    {moves::Sound::BombBlast, {"bomb.mp3", 1.0f}},
    {moves::Sound::FanLands, {"hit5.mp3", 1.0f}},
    {moves::Sound::GoalMet, {"GoalTickSnd.mp3", 1.0f}},
    {moves::Sound::LevelComplete, {"LevelCompSnd.mp3", 1.0f}},
    {moves::Sound::PopupOpens, {"PopOpenSnd.mp3", 1.0f}},
    {moves::Sound::Recolour, {"correct_1.mp3", 1.0f}},
};
static_assert(board::RowsFollowEnum(kSoundRows, static_cast<std::size_t>(moves::Sound::Count)),
              "one row per sound, in order");

inline SoundName SoundFor(moves::Sound sound) {
    return board::RowOf(kSoundRows, sound).name;
}

// The property-list file of a burst.
inline const char* ParticleFile(moves::Burst burst) {
    switch (burst) {
        case moves::Burst::Chain:
            return "PA_ChainPar.plist";
        case moves::Burst::BoxPieces:
        case moves::Burst::BalloonPieces:
        case moves::Burst::JugPieces:
            return "PA_BreakPar.plist";
        case moves::Burst::Grass:
            return "PA_GrassPar.plist";
        case moves::Burst::FanTakeOff:
            return "PA_FanPar.plist";
        case moves::Burst::BombSmoke:
            return "BombSmoke.plist";
        case moves::Burst::FanLanded:
            return "PA_FanPlacedPar.plist";
        case moves::Burst::LevelCompleteBurst:
            return "full_particle.plist";
        case moves::Burst::LevelCompleteStars:
            return "PA_LvlCmpStar.plist";
    }
    return "PA_ChainPar.plist";
}

// The picture that replaces the burst's own texture; empty keeps the file's.
inline std::string ParticleTexture(const moves::ParticleEffect& p) {
    const std::string piece = p.piece == 2 ? "Piece2.png" : "Piece1.png";
    if (p.burst == moves::Burst::BoxPieces) return "PA_Box" + std::to_string(p.variant) + piece;
    if (p.burst == moves::Burst::BalloonPieces) return "PA_Balon" + piece;
    return {};
}

// A chain link of a colour ("PA_Chain1%i.png").
inline std::string ChainPicture(int colour) {
    return "PA_Chain1" + std::to_string(colour) + ".png";
}

// The joint between two links of a path or between connected chains: "PA_Chain2%i.png" end to
// end, "PA_Chain4%i.png" side by side, "PA_Chain3%i.png" at a corner.
inline std::string JointPicture(moves::JointShape shape, int colour) {
    const char* base = shape == moves::JointShape::SideBySide ? "PA_Chain4"
                       : shape == moves::JointShape::Corner   ? "PA_Chain3"
                                                              : "PA_Chain2";
    return base + std::to_string(colour) + ".png";
}
inline std::string JointPicture(const moves::FlyOffJoint& joint) {
    return JointPicture(joint.shape, joint.colour);
}
inline std::string JointPicture(const moves::JointEffect& joint) {
    return JointPicture(moves::JointShape::EndToEnd, joint.colour);
}

// An egg at a stage ("PA_Egg%i.png").
inline std::string EggPicture(int stage) {
    return "PA_Egg" + std::to_string(stage) + ".png";
}

// The view's row of each obstacle kind that lies on a cell, beside the board's (kind_table.h):
// its picture, which for a kind with a state is `picture` followed by the state's digit (box
// colour, egg stage) and ".png".
struct KindLook {
    int code;
    const char* picture;
    bool withState;  // false: the picture is whole
};
inline constexpr KindLook kKindLooks[] = {
    {board::kKindBalloon, "PA_Ballon.png", false},
    {board::kKindBox, "PA_Box", true},
    {board::kKindJug, "PA_Jug1.png", false},
    {board::kKindLetterBox, "PA_Post.png", false},
    {board::kKindEgg, "PA_Egg", true},
};

// The row of `code`; null for a kind not in the table (chains, boosters).
inline const KindLook* FindKindLook(int code) {
    for (const KindLook& look : kKindLooks)
        if (look.code == code) return &look;
    return nullptr;
}

// A booster as it is born: the fan's first frame, the rocket, the bomb.
inline const char* BoosterPicture(int kind) {
    switch (kind) {
        case board::kKindFan:
            return "PA_FanAn5.png";  // the first of its frames
        case board::kKindRocket:
            return "PA_Rocket0.png";
        default:
            return "PA_Bomb.png";
    }
}

// The pictures and particles of the view's own animations around the reports: what a path's copies
// glow with, what flies to a goal, how a fan flaps, a rocket's halves and trail, the bomb's blast.
namespace looks {
inline constexpr const char* kChainGlow = "PA_ChainGlow.png";
inline constexpr const char* kLetter = "PA_Letter.png";
inline constexpr const char* kLetterStreak = "CloseNormal.png";
inline constexpr const char* kGrassTuft = "PA_Grass.png";
inline constexpr const char* kBirdWingsUp = "PA_EggAn1.png";
inline constexpr const char* kBirdWingsDown = "PA_EggAn2.png";
inline constexpr const char* kFanFrames[] = {"PA_FanAn5.png", "PA_FanAn2.png", "PA_FanAn1.png"};
inline constexpr const char* kRocketTrail = "PA_RocketPar.plist";
inline constexpr const char* kBombBlastPicture = "PA_HintUse2.png";
inline constexpr const char* kBombBlastParticles[] = {"PA_BombPar2.plist", "PA_BombPar1.plist"};
}  // namespace looks

// A rocket's half, 1 or 2 ("PA_Rocket%i.png").
inline std::string RocketHalfPicture(int half) {
    return "PA_Rocket" + std::to_string(half) + ".png";
}

}  // namespace play
