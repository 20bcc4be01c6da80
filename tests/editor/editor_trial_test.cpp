// A level tried from the editor plays on the real play screen with its popups, and whether it is
// won, lost or left the editor comes back with the pack as it was, unsaved changes and all; the
// coins the level paid and anything else it saved are gone with it.

#include "tests/popups/popup_fixture.h"

#include "src/editor/editor_screen.h"
#include "src/editor/pack_document.h"
#include "src/play/play_popups.h"
#include "tests/common/game_process.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// Drives the editor and the play screen by taps, once for each way a trial can end. A case gives
// the goal count, the moves and a callback that taps its way off the play screen. The loop around
// it fills the settings, opens the editor, makes an unsaved change, sets the board and taps Play;
// after the callback it compares pack and settings with copies taken before. TapEditor adds the
// layer's offset to turn editor positions into the world positions TapWorld takes.
class EditorTrialTest : public popups_test::PopupTest {
  protected:
    // Where the editor's own buttons are on its 640 x 1136 frame.
    static void TapEditor(float x, float y) { TapWorld(LayerOffset() + Vec2{x, y}); }
};

TEST_F(EditorTrialTest, WonLostOrLeftTheEditorComesBackWithThePackAndTheSettingsAsTheyWere) {
    struct Case {
        const char* how;
        std::vector<int> counts;  // of the one goal, colour 0
        int moves;
        // An ASSERT that fails inside the callback leaves only the callback; the checks after it
        // in the loop still run.
        std::function<void(play::PlayArea*)> end;
    };
    // The same tap on cell 0 serves two cases: with 3 to collect and 20 moves it wins, with 50 to
    // collect and 1 move it uses the last move and loses.
    const Case cases[] = {
        {"won",
         {3},
         20,
         [](play::PlayArea* area) {
             TapCell(area, 0);
             Run(4.2);
             play::PlayPopups& p = Popups(area);
             ASSERT_TRUE(p.ContinueButton->Visible());
             // Read before the tap, because Continue leads away from the popup that holds the
             // label.
             const int reward = p.RewardLabel->Tag();
             TapNode(p.ContinueButton);
             Run(0.3);
             EXPECT_EQ(Coins(), 200 + reward) << "the trial's own store is paid, as the game pays";
             Run(2.0);
         }},
        {"lost",
         {50},
         1,
         [](play::PlayArea* area) {
             TapCell(area, 0);
             Run(4.0);
             play::PlayPopups& p = Popups(area);
             // Losing goes through two popups: closing the offer of more moves brings up the
             // failed one, which has the way home.
             ASSERT_TRUE(p.AddMovesPopup->Visible());
             TapNode(p.AddMovesClose);
             Run(1.5);
             ASSERT_TRUE(p.LevelFailedPopup->Visible());
             TapNode(p.FailedHomeButton);
             Run(0.5);
         }},
        {"left",
         {50},
         20,
         [](play::PlayArea* area) {
             TapNode(area->SettingsButton);
             Run(1.0);
             TapNode(Popups(area).HomeButton);
             Run(0.5);
         }},
    };
    const fs::path dir = testing_support::Scratch("linkloop-editor-trial");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::Director::Get().Reset();
        engine::Director::Get().SetFrameSize({640, 1136});
        engine::Director::Get().SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
        // Values a trial would disturb if it wrote to the real store: the trial plays level 1
        // while progress stands at 7, and a win adds to the 200 coins.
        engine::Settings().SetInt("LevelNumber", 7);
        engine::Settings().SetInt("TotalCoins", 200);
        engine::Settings().SetBool("isGameLaunchFirstTime", true);
        // Taken before the editor opens, so anything the editor or the trial leaves behind shows
        // up as a difference.
        const std::map<std::string, engine::SettingValue> before = engine::Settings().All();

        const fs::path pack = dir / (std::string(c.how) + ".json");
        editor::OpenEditor(pack.string());
        Run(0.5);
        ASSERT_TRUE(editor::EditorRunning());
        TapEditor(190, 990);  // Moves +: an unsaved change
        ASSERT_EQ(editor::EditedPack()->Level().moves, 21);
        // A copy of its own, so it still holds the 21 moves whatever happens to the open document
        // during the trial.
        const board::LevelPack edited = editor::EditedPack()->Pack();

        board::Board board = BoardFrom(popups_test::kPathBoard);
        board.GoalKinds = {0};
        board.GoalCounts = c.counts;
        board.movesLeft = c.moves;
        board.LevelColours = {4};
        // Has to come before the tap on Play, since it is the next screen that takes the board.
        play::SetBoardForNextScreen(board);
        TapEditor(270, 125);  // Play
        // Time for the play screen to open and its board to become ready; the callbacks tap cells
        // and buttons straight away.
        Run(4.5);
        play::PlayArea* area = play::PlayArea::Running();
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->BoardReady());
        EXPECT_EQ(area->levelNumber, 1);

        c.end(area);
        Run(1.0);
        EXPECT_EQ(play::PlayArea::Running(), nullptr);
        EXPECT_TRUE(editor::EditorRunning());
        EXPECT_EQ(play::CurrentTrial(), nullptr);
        ASSERT_NE(editor::EditedPack(), nullptr);
        EXPECT_EQ(editor::EditedPack()->Pack().levels, edited.levels);
        // Equal levels are not enough: the pack must also still count as unsaved, or the designer
        // could lose the change to the moves.
        EXPECT_TRUE(editor::EditedPack()->Unsaved());
        EXPECT_FALSE(fs::exists(pack)) << "playing saves nothing of the pack";
        EXPECT_EQ(engine::Settings().All(), before) << "coins, tutorials and progress as they were";
    }
    fs::remove_all(dir);
}

}  // namespace
