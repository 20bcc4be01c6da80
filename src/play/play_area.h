#pragma once
// The play screen: one full-screen layer in a scene of its own, built fresh for every level start,
// restart and next level. It shows the heads-up display, the board, and plays every move the rules
// resolve: the rules change the board model and report what a player sees and hears; this screen
// owns the sprites, mirrors the model and plays those effects.
//
// Members keep the names the rest of the game uses for them (`MovesLabel`, `BoardLayer`, `Cells`...),
// so the popups, hint tools and tutorial can reach the parts they work on.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "src/board/board.h"
#include "src/play/play_shell.h"

namespace play {

class BoardEffects;
class ReplayRecorder;
class RulesLink;

class PlayArea : public engine::Layer {
  public:
    PlayArea();
    ~PlayArea() override;

    // A new scene holding a new, built play screen for the saved level.
    static std::unique_ptr<engine::Scene> CreateScene();
    // Replaces the running scene with a fresh play screen through a fade of `fadeSeconds`.
    static void Start(float fadeSeconds);
    // The play screen of the running scene, if it is one.
    static PlayArea* Running();

    // The build, in the screen's order (called once by CreateScene).
    void Build();

    // --- the level ---
    int levelNumber = 1;
    board::Board model;           // the rules' board; the sprites below mirror it
    std::uint32_t rulesSeed = 0;  // the move rules' generator starts from it
    double builtAt = 0;           // game time of the build; a replay's input times count from it

    // --- heads-up display ---
    engine::Sprite* PlayBackground = nullptr;
    engine::Sprite* TopPanel = nullptr;
    engine::Sprite* MovesBox = nullptr;
    engine::Label* MovesLabel = nullptr;  // tag: moves left
    engine::Sprite* CoinPanel = nullptr;
    engine::Label* CoinLabel = nullptr;
    engine::Sprite* GoalPanel = nullptr;
    engine::Sprite* SettingsButton = nullptr;
    engine::Label* LevelLabel = nullptr;
    std::vector<engine::Sprite*> GoalIcons;
    std::vector<engine::Label*> GoalLabels;
    std::vector<engine::Sprite*> GoalTicks;
    std::array<engine::Sprite*, 2> HintButtons{};

    // --- board ---
    engine::Layer* BoardLayer = nullptr;
    engine::Sprite* BoardBack = nullptr;  // opacity: the board-ready flag
    std::vector<engine::Sprite*> Cells;
    std::vector<engine::Sprite*> GrassSprites;  // in the model's grass order
    std::vector<engine::Sprite*> JointPool;

    // --- over the board ---
    engine::Sprite* PopupBackdrop = nullptr;
    engine::Label* FirstLevelHint = nullptr;  // level 1 only; tag 1, then 2
    engine::Sprite* BottomStrip = nullptr;

    int SelectedHint = 5;  // 5: no hint tool being placed
    int RewardPurpose = 0;

    // --- input ---
    // Touch gate: off now, on again after `seconds`.
    void set_touch_off(float seconds);
    void set_touch_on();
    bool TouchEnabled() const;
    bool BackKeyEnabled() const;
    // The touch handler (first touch of a touch-began event), in world coordinates.
    void OnTouchBegan(engine::Vec2 worldPoint);
    bool BoardReady() const { return BoardBack && BoardBack->Opacity() == board::kBoardReady; }
    // Hit test of the board: first cell in cell order under `boardPoint` with opacity 255.
    int CellUnder(engine::Vec2 boardPoint) const;
    // Where a cell is on the screen (its centre, world coordinates); for the autoplay and tests.
    engine::Vec2 CellWorldCentre(int cell) const;

    // --- for the popups and tests ---
    PlayShell& Shell() { return *shell_; }
    BoardEffects& Effects() { return *effects_; }
    RulesLink& Rules() { return *rules_; }
    ReplayRecorder& Recording() { return *recorder_; }
    // Cosmetic randomness (spins, jumps, curve sides): never the rules' generator.
    std::mt19937& LookRandom() { return lookRandom_; }
    // Shows the moves counter of the model on the moves label (text and tag).
    void ShowMoves();

  private:
    void BuildHud();
    void LayOutGoals();
    void BuildBoardSprites();
    void BuildFirstLevelHint();
    void StartIntro();
    void IntroArrived();
    void BoardTap(engine::Vec2 boardPoint);
    void AdvanceFirstLevelHint();

    std::unique_ptr<PlayShell> shell_;
    std::unique_ptr<BoardEffects> effects_;
    std::unique_ptr<RulesLink> rules_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::mt19937 lookRandom_;
    engine::EventListener* touchListener_ = nullptr;
    engine::EventListener* backListener_ = nullptr;
};

// The home screen's play button and --autoplay start play screens from now on.
void ConnectToHomeScreen();

// The picture a cell shows for its kind and state.
std::string CellPicture(const board::Cell& cell);

}  // namespace play
