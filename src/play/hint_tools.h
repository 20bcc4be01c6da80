#pragma once
// The two hint tools under the board: the hammer takes out one cell, the bomb the chain tapped and
// its eight neighbours. A tool unlocks at a level, is paid at the moment it is used, and is placed
// through an overlay on the board layer that cancel closes at no charge.

#include <array>

#include "engine/engine.h"

namespace play {

class PlayArea;
class PopupShell;

struct HintToolInfo {
    int price;
    int unlockLevel;
    const char* description;
};
inline constexpr std::array<HintToolInfo, 2> kHintTools{{
    {50, 10, "remove a single chain!"},
    {100, 20, "Destroy all chains around\nthe bomb!"},
}};
inline constexpr int kNoHint = 5;

class HintTools {
  public:
    HintTools(PlayArea& area, PopupShell& shell);

    void BuildButtons();
    void BuildOverlay();

    // A hint button hit on a ready board.
    void ButtonTapped(int k);
    // A touch while a tool is being placed (board layer space): cancel or the tool's action.
    void PlacingTouch(engine::Vec2 world);
    bool Placing() const;
    int ShadeOpacity() const;
    bool Unlocked(int k) const;

    std::array<engine::Sprite*, 2> HintIcons{};
    std::array<engine::Sprite*, 2> HintLocks{};
    std::array<engine::Label*, 2> HintLevelLabels{};
    std::array<engine::Sprite*, 2> HintPriceTags{};
    engine::Sprite* HintShade = nullptr;
    engine::Sprite* HintCancel = nullptr;
    engine::Sprite* HintRays = nullptr;
    engine::Sprite* HintTool = nullptr;
    engine::Label* HintPrompt = nullptr;
    engine::Label* HintText = nullptr;

  private:
    void OpenOverlay(int k);
    void CloseOverlay(float shadeSeconds);
    void Cancel();
    bool Hammer(engine::Vec2 boardPoint);
    bool Bomb(engine::Vec2 boardPoint);

    PlayArea& area_;
    PopupShell& shell_;
};

}  // namespace play
