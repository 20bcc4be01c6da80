#include "src/play/play_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/random.h"
#include "src/app/mode_scene.h"
#include "src/app/played_pack.h"
#include "src/board/construction.h"
#include "src/board/kind_table.h"
#include "src/board/level_data.h"
#include "src/play/autoplay.h"
#include "src/play/board_effects.h"
#include "src/play/effect_names.h"
#include "src/play/goal_layout.h"
#include "src/play/numbered.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/play/replay_recorder.h"
#include "src/play/rules_link.h"
#include "src/play/screen_services.h"

namespace play {

using namespace engine;

namespace {

constexpr const char* kFont = "JELLEE-ROMAN.TTF";
constexpr Color kOutline{114, 41, 14, 255};

// The play screen's scene: knows its screen so the running one can be found.
class PlayScene : public Scene {
  public:
    // Not owned: the scene's child list holds the screen. CreateScene fills this in after Build.
    PlayArea* area = nullptr;
};

// The saved settings behind the level lookup's remembered choices.
struct StoreLevelSettings : board::LevelSettings {
    // Both calls go straight to the saved settings, so a choice the level lookup stores through
    // here outlasts this screen.
    int GetInt(const std::string& key) const override { return SavedInt(key); }
    void SetInt(const std::string& key, int value) override { SaveInt(key, value); }
};

}  // namespace

std::string CellPicture(const board::Cell& cell) {
    if (cell.IsChain()) return ChainPicture(cell.tag);
    if (const KindLook* look = FindKindLook(cell.tag)) {
        if (!look->withState) return look->picture;
        return look->picture + board::CellName(cell) + ".png";
    }
    switch (cell.tag) {
        case board::kKindBomb:
        case board::kKindRocket:
        case board::kKindFan:
            return BoosterPicture(cell.tag);
        default:
            return "PA_Chain10.png";
    }
}

PlayArea::PlayArea() : lookRandom_(engine::CosmeticSeed()) {
    effects_ = std::make_unique<BoardEffects>(*this);
    rules_ = std::make_unique<RulesLink>(*this);
    recorder_ = std::make_unique<ReplayRecorder>(*this);
}

// Leaving the level (next level, restart, home, or the game's end) writes its replay.
PlayArea::~PlayArea() {
    // Called from the destructor body, while the model and the other members are still alive for
    // the recorder to read.
    recorder_->Save();
}

std::unique_ptr<Scene> PlayArea::CreateScene() {
    engine::BuildTimer timer("play");
    auto scene = std::make_unique<PlayScene>();
    auto area = std::make_unique<PlayArea>();
    // The plain pointer is taken before the move below empties `area`. Build therefore runs on a
    // layer that has no scene yet.
    PlayArea* raw = area.get();
    raw->Build();
    scene->area = raw;
    scene->AddChild(std::move(area));
    return scene;
}

void PlayArea::Start(float fadeSeconds) {
    Director::Get().BuildAtNextFrame([fadeSeconds] {
        Director::Get().ReplaceScene(CreateScene(), {TransitionKind::FadeThroughBlack, fadeSeconds});
    });
}

PlayArea* PlayArea::Running() {
    // The cast gives null both when another kind of scene is running and when none is.
    auto* scene = dynamic_cast<PlayScene*>(Director::Get().RunningScene());
    return scene ? scene->area : nullptr;
}

void PlayArea::Build() {
    shell_ = MakePlayShell();
    builtAt = Director::Get().Time();

    // 2. The back key does nothing on this screen; its listener wakes up after 1.5 s all the same,
    // so the popups opened over it find it in the state they expect.
    backListener_ = AddKeyListener(KeyHandlers{[](Key) {}, [](Key) {}});
    backListener_->SetEnabled(false);
    ScheduleOnce("back key", 1.5f, [this] { backListener_->SetEnabled(true); });
    touchListener_ = AddTouchListener(TouchAllAtOnce{[this](const std::vector<Touch>& touches) {
                                                         if (!touches.empty())
                                                             OnTouchBegan(touches.front().location);
                                                     },
                                                     {},
                                                     {},
                                                     {}});

    // 3. A store that lost its keys reads level 0: play level 1 rather than a board with no goals.
    const std::string levelKey = linkloop::LevelNumberKey();
    levelNumber = CurrentTrial() ? CurrentTrial()->levelNumber : SavedInt(levelKey);
    if (levelNumber == 0 && linkloop::PlayedPack()) {
        levelNumber = 1;  // a pack played for the first time
    } else if (levelNumber < 1) {
        Log("play: saved %s %d is not a level; starting level 1", levelKey.c_str(), levelNumber);
        levelNumber = 1;
    }

    BuildHud();     // 4
    LayOutGoals();  // 5 (the level is loaded inside)

    // 6. Hint buttons: their content belongs to the hint tools.
    for (int k = 0; k < 2; ++k) {
        auto button = AddChild(Sprite::Create("PA_HintBtnB.png"));
        const Vec2 at = Pos(320, 190);
        button->SetPosition(at.x + (k == 0 ? -100.f : 100.f), at.y);
        HintButtons[k] = button;
    }
    shell_->BuildHintButtons(*this);

    // 7. The board layer, the hint overlay, the board.
    BoardLayer = AddChild(Layer::Create(), 1);
    // Centred anchor, so the bomb's jolt swells the board about its middle; the position makes up
    // for it, so board coordinates are those of a layer at the layer offset, 75 units lower.
    const Size layerSize = BoardLayer->ContentSize();
    BoardLayer->SetAnchor({0.5f, 0.5f});
    const Vec2 offset = LayerOffset();
    BoardLayer->SetPosition(offset.x + layerSize.width * 0.5f, offset.y - 75 + layerSize.height * 0.5f);
    shell_->BuildHintOverlay(*this);
    BuildBoardSprites();

    // 8. The popups' backdrop and the popups.
    PopupBackdrop = AddChild(Sprite::Create("Bg_Transparent.png"), 5);
    PopupBackdrop->SetPosition(Pos(320, 568));
    CoverWindow(*PopupBackdrop);
    PopupBackdrop->SetOpacity(0);
    shell_->BuildPopups(*this);

    if (levelNumber == 1) BuildFirstLevelHint();  // 9
    StartIntro();                                 // 10
    SelectedHint = 5;                             // 11
    RewardPurpose = 0;

    // 12. The strip behind the banner advertisement.
    BottomStrip = AddChild(Sprite::Create("DDBlack_Part.png"), 1000);
    PlaceBannerStrip(*BottomStrip);

    RefreshBanner();  // 13
}

void PlayArea::BuildHud() {
    PlayBackground = AddChild(Sprite::Create("PA_BG.png"));
    PlayBackground->SetPosition(Pos(320, 568));
    CoverWindow(*PlayBackground);

    TopPanel = AddChild(Sprite::Create("PA_TopPnl1.png"));
    TopPanel->SetPosition(Pos(320, 1035) - Vec2{0, LongScreenDiff()});

    MovesBox = TopPanel->AddChild(Sprite::Create("PA_MoveB.png"));
    MovesBox->SetPosition(80, 125);
    MovesLabel = MovesBox->AddChild(Label::Create("0", kFont, 55));
    MovesLabel->SetOutline(kOutline, 3);
    MovesLabel->SetFitSize({MovesBox->ContentSize().width - 16, 0});
    MovesLabel->SetPosition(MovesBox->ContentSize().width * 0.5f, MovesBox->ContentSize().height * 0.35f);

    CoinPanel = TopPanel->AddChild(Sprite::Create("PA_CoinPnl.png"));
    CoinPanel->SetPosition(80, 40);
    CoinLabel = CoinPanel->AddChild(Label::Create(Numbered("", SavedInt("TotalCoins")), kFont, 23));
    CoinLabel->SetOutline(kOutline, 2);
    CoinLabel->SetPosition(CoinPanel->ContentSize().width * 0.62f, CoinPanel->ContentSize().height * 0.5f);
    const float coinWidth = CoinLabel->ContentSize().width;
    CoinLabel->SetScale(coinWidth > 65 ? 65 / coinWidth : 1.0f);

    GoalPanel = TopPanel->AddChild(Sprite::Create("PA_GoalB.png"));
    GoalPanel->SetPosition(330, 100);

    SettingsButton = TopPanel->AddChild(Sprite::Create("PA_SettingBtn.png"));
    SettingsButton->SetPosition(570, 110);
    SettingsButton->SetScale(0);

    LevelLabel = TopPanel->AddChild(Label::Create(Numbered("LVL - ", levelNumber), kFont, 25));
    LevelLabel->SetOutline(kOutline, 2);
    // Centred under the settings button, it may reach the panel's right edge but not beyond.
    LevelLabel->SetFitSize({2 * (TopPanel->ContentSize().width - SettingsButton->X()) - 8, 0});
    LevelLabel->SetPosition(SettingsButton->X(), 40);
}

void PlayArea::LayOutGoals() {
    // A level pack's level comes from the pack; its number names no shaped board and no catalogue
    // entry, so it is not recorded as a replay of the catalogue.
    const board::LevelPack* pack = linkloop::PlayedPack();
    board::LevelData data;
    if (pack) {
        data.levelNumber = levelNumber;
        data.record = linkloop::PackLevel(*pack, levelNumber);
    } else {
        StoreLevelSettings settings;
        data = GetLevelData(levelNumber, board::LevelPool(), settings, SharedRandom(),
                            board::BuiltInCatalogue());
        if (!data.warning.empty()) Log("play: level %d: %s", levelNumber, data.warning.c_str());
    }

    if (std::optional<board::Board> fixture = TakeBoardForNextScreen()) {
        model = std::move(*fixture);
        model.levelNumber = levelNumber;
        model.boardBackOpacity = board::kBoardBusy;  // as a constructed board: busy until the first check
        rulesSeed = static_cast<std::uint32_t>(RulesRandom()());
    } else {
        // Two seeds drawn here make the level repeatable from them alone: its replay holds them.
        std::optional<LevelSeeds> given = TakeSeedsForNextScreen();
        const LevelSeeds seeds = given ? *given : DrawLevelSeeds();
        std::mt19937 construction(seeds.board);
        model = board::ConstructBoard(data.record, levelNumber, construction, !pack);
        rulesSeed = seeds.rules;
        recorder_->Begin(data.catalogueLevel, seeds, SavedInt("TotalCoins"));
    }
    ShowMoves();

    const int goalCount = static_cast<int>(model.GoalKinds.size());
    const float iconWidth =
        goalCount > 0 ? LoadTexture(Numbered("PA_Goal", model.GoalKinds[0], ".png"))->PixelSize().width : 0;
    const GoalLayout layout = LayOutGoalIcons(goalCount, GoalPanel->ContentSize().width, iconWidth);
    const std::vector<float>& xs = layout.x;
    const float iconY = GoalPanel->ContentSize().height * 0.5f;
    // A count may take the room between its neighbours' centres, and never more than the panel.
    float countWidth = GoalPanel->ContentSize().width - 16;
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = i + 1; j < xs.size(); ++j)
            countWidth = std::min(countWidth, std::fabs(xs[i] - xs[j]) - 4);
    for (std::size_t i = 0; i < model.GoalKinds.size(); ++i) {
        auto icon = GoalPanel->AddChild(Sprite::Create(Numbered("PA_Goal", model.GoalKinds[i], ".png")));
        icon->SetPosition(xs[i], iconY);
        icon->SetScale(layout.iconScale);
        auto label = GoalPanel->AddChild(Label::Create("", kFont, 30));
        label->SetOutline(kOutline, 2);
        label->SetFitSize({countWidth, 0});
        label->SetText(Numbered("", model.GoalCounts[i]));
        label->SetPosition(xs[i], iconY - 45);
        auto tick = GoalPanel->AddChild(Sprite::Create("PA_GoalTick.png"));
        tick->SetPosition(label->Position());
        tick->SetVisible(false);
        GoalIcons.push_back(icon);
        GoalLabels.push_back(label);
        GoalTicks.push_back(tick);
    }
}

void PlayArea::ShowMoves() {
    // The label does not follow the model by itself. Tag and text both take movesLeft here,
    // because other code works with the tag.
    MovesLabel->SetTag(model.movesLeft);
    MovesLabel->SetText(Numbered("", model.movesLeft));
}

void PlayArea::BuildBoardSprites() {
    const int shapeLevel = linkloop::PlayedPack() ? 0 : levelNumber;  // a pack's boards are full grids
    const int backdrop = board::BackdropIndex(shapeLevel);
    BoardBack = BoardLayer->AddChild(Sprite::Create(Numbered("PA_Back", backdrop, ".png")));
    BoardBack->SetPosition(320, 668);
    const board::Point scale = board::BackdropScale(shapeLevel, model.GridCols, model.GridRows);
    BoardBack->SetScale(scale.x, scale.y);
    BoardBack->SetOpacity(model.boardBackOpacity);

    for (const board::Point& slot : model.Slots) {
        auto tile = BoardLayer->AddChild(Sprite::Create("PA_Box.png"));
        tile->SetPosition(ToVec(slot));
    }
    for (const board::GrassPatch& g : model.Grass) {
        auto grass = BoardLayer->AddChild(Sprite::Create("PA_Grass.png"));
        grass->SetPosition(ToVec(g.position));
        grass->SetName("Grass");
        grass->SetTag(board::kKindGrass);
        grass->SetVisible(g.visible);
        GrassSprites.push_back(grass);
    }
    for (int i = 0; i < model.CellCount(); ++i) {
        auto cell = BoardLayer->AddChild(Sprite::Create(CellPicture(model.Cells[i])), 1);
        Cells.push_back(cell);
        effects_->SnapCell(i);
    }
    for (int k = 0; k < 50; ++k) {
        auto joint = BoardLayer->AddChild(Sprite::Create("PA_Chain20.png"), 2);
        joint->SetPosition(ToVec(board::kParkingPoint));
        joint->SetVisible(false);
        JointPool.push_back(joint);
    }
}

void PlayArea::BuildFirstLevelHint() {
    FirstLevelHint =
        AddChild(Label::Create("Tap on the Chain to connect it with\nnearBy same color chain !", kFont, 30));
    FirstLevelHint->SetOutline(Color::Black(), 1);
    FirstLevelHint->SetFitSize({620, 0});
    FirstLevelHint->SetAlignment(TextAlign::Center);
    FirstLevelHint->SetPosition(Pos(320, 300));
    FirstLevelHint->SetOpacity(0);
    FirstLevelHint->SetTag(1);
}

void PlayArea::StartIntro() {
    // Lifts the panel above the backdrop, which sits at 5, so it shows while the rest of the
    // screen is dark.
    TopPanel->SetZOrder(6);
    PopupBackdrop->SetOpacity(255);
    // Dark for 3 s, then a 0.5 s fade. The panel's flight below has the same timing, so both end
    // at 3.5 s, and board taps are refused until then.
    PopupBackdrop->RunAction(Sequence(Delay(3.0f), FadeOut(0.5f)));
    // Must stay the same spot that BuildHud gives the panel, or the intro leaves it somewhere
    // else.
    const Vec2 home = Pos(320, 1035) - Vec2{0, LongScreenDiff()};
    TopPanel->SetPosition(Pos(320, 620));
    TopPanel->RunAction(Sequence(Delay(3.0f), MoveTo(0.5f, home), Call([this] { IntroArrived(); })));
}

void PlayArea::IntroArrived() {
    // Back below the backdrop, so that popups opened later dim the panel too.
    TopPanel->SetZOrder(0);
    SettingsButton->RunAction(ScaleTo(0.25f, 1.0f));
    shell_->IntroEnded(*this);
    // The tutorial's hook is optional and may be unset.
    if (Tutorial().introEnded) Tutorial().introEnded(*this);
    rules_->ScheduleFirstCheck(0.25f);
    // Null on every level but the first.
    if (FirstLevelHint) FirstLevelHint->RunAction(FadeIn(0.5f));
}

// ---------------------------------------------------------------- input

void PlayArea::set_touch_off(float seconds) {
    // Closes the touch listener alone; the back key's listener is not affected.
    touchListener_->SetEnabled(false);
    ScheduleOnce("touch on", seconds, [this] { set_touch_on(); });
}

void PlayArea::set_touch_on() {
    // Drops the timer still waiting from set_touch_off, so an early switch-on is not followed by a
    // second, stale one.
    Unschedule("touch on");
    touchListener_->SetEnabled(true);
}

bool PlayArea::TouchEnabled() const {
    // Before Build there is no listener yet, which counts as off.
    return touchListener_ && touchListener_->Enabled();
}
bool PlayArea::BackKeyEnabled() const {
    return backListener_ && backListener_->Enabled();
}

void PlayArea::OnTouchBegan(Vec2 worldPoint) {
    // Another class's popup (tutorial, rate us) is open: it handles its own touches.
    if (PopupOfOtherClassOpen()) return;
    const Vec2 screenPoint = ToNode(worldPoint);
    // The shell comes before everything of this screen's own, so an open popup or a tool being
    // placed can keep the touch from the controls below.
    if (shell_->TakesTouch(*this, screenPoint)) return;

    // The button is the panel's child, so the point is converted to the panel's coordinates. This
    // test stands ahead of the board check, so settings can be opened while a move is still
    // running.
    if (SettingsButton->BoundingBox().Contains(TopPanel->ToNode(worldPoint))) {
        shell_->OpenSettings(*this);
        return;
    }
    // Three separate reasons to refuse: a hint tool's shade is showing, the backdrop is not fully
    // clear, or the rules still have the board busy.
    if (shell_->HintShadeOpacity(*this) != 0 || PopupBackdrop->Opacity() != 0 || !BoardReady()) return;
    for (int k = 0; k < 2; ++k) {
        if (HintButtons[k] && HintButtons[k]->BoundingBox().Contains(screenPoint))
            shell_->HintButtonTapped(*this, k);
    }
    // The same point goes on to the board; the buttons lie outside it, so it finds no cell there.
    BoardTap(BoardLayer->ToNode(worldPoint));
}

int PlayArea::CellUnder(Vec2 boardPoint) const {
    for (int i = 0; i < static_cast<int>(Cells.size()); ++i) {
        const Sprite* s = Cells[i];
        // A cell with any other opacity lets the tap through to later cells. Where boxes overlap,
        // the lower index wins.
        if (s->Opacity() == board::kOpacityInPlay && s->BoundingBox().Contains(boardPoint)) return i;
    }
    return -1;
}

Vec2 PlayArea::CellWorldCentre(int cell) const {
    // An index outside the list gives a default point instead of reading past the end.
    if (cell < 0 || cell >= static_cast<int>(Cells.size())) return {};
    return BoardLayer->ToWorld(Cells[cell]->Position());
}

void PlayArea::BoardTap(Vec2 boardPoint) {
    const int cell = CellUnder(boardPoint);
    if (cell < 0) return;
    // Chains and boosters start a move; a chain with no partner shakes; obstacles do nothing.
    if (rules_->Tap(cell) && levelNumber == 1 &&
        board::IsChainKind(Cells[static_cast<std::size_t>(cell)]->Tag()))
        AdvanceFirstLevelHint();
}

void PlayArea::AdvanceFirstLevelHint() {
    if (!FirstLevelHint) return;
    if (FirstLevelHint->Tag() == 1) {
        // A copy of the pointer for the callback, which runs after this method has returned.
        Label* hint = FirstLevelHint;
        hint->RunAction(
            Sequence(FadeOut(0.25f), Call([hint] {
                         hint->SetText("Try to connect as long as possible to\ngenerate various boosters !");
                     }),
                     Delay(0.5f), FadeIn(0.25f)));
        // Set at once, not when the 1 s of fades is over, so the very next successful chain tap
        // already takes the second branch.
        hint->SetTag(2);
    } else if (FirstLevelHint->Tag() == 2) {
        FirstLevelHint->RunAction(FadeOut(0.25f));
    }
}

// ---------------------------------------------------------------- the shell

namespace {
// Null selects the ordinary PopupShell.
PlayShellFactory g_shellFactory = nullptr;
}  // namespace

void SetPlayShellFactory(PlayShellFactory factory) {
    // Counts from the next Build on; a screen already built keeps the shell it has.
    g_shellFactory = factory;
}

std::unique_ptr<PlayShell> MakePlayShell() {
    if (g_shellFactory) return g_shellFactory();
    return std::make_unique<PopupShell>();
}

void ConnectToHomeScreen() {
    // Hands over two callbacks and starts nothing: a play screen is made when one of them is
    // called.
    ModeScene::SetPlayStarter(&PlayArea::Start);
    ModeScene::SetAutoplayStarter([] { StartAutoplay(); });
}

}  // namespace play
