/*
 * Draws and runs a level pack editor on one screen: buttons, a palette of brushes, a paintable
 * grid and a bot's balance figures. What must outlive the screen sits in one static session,
 * because a trial game replaces the scene and comes back to a newly made screen. A tap runs an
 * action that changes the document or the session and then redraws everything from them; a drag
 * over the grid does the same cell by cell. OpenEditor has to fill the session before a screen is
 * made, since drawing reads its document without a check.
 */
#include "src/editor/editor_screen.h"

#include "engine/engine.h"
#include "src/app/played_pack.h"
#include "src/app/screen_adaptation.h"
#include "src/board/formatted.h"
#include "src/board/kind_table.h"
#include "src/board/kinds.h"
#include "src/editor/balance_run.h"
#include "src/editor/pack_document.h"
#include "src/editor/pack_file.h"
#include "src/host/platform.h"
#include "src/play/effect_names.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace editor {
namespace {

using namespace engine;

constexpr const char* kFont = "JELLEE-ROMAN.TTF";
constexpr Color kInk{60, 24, 8, 255};
constexpr Color kFaultInk{200, 20, 20, 255};
// Shared by the palette's hole brush and the grid's holes, both at opacity 110, so the brush looks
// like what it leaves.
constexpr Color kHoleTint{40, 40, 70, 255};
// The games button steps through these in order and goes from 300 back to 20; a count that is not
// listed also leads to 20.
constexpr int kBalanceGames[] = {20, 50, 100, 300};
// A slice ends between games, not inside one, so a long game can overrun this.
constexpr double kBalanceSlice = 0.012;  // seconds of a frame a run without a worker may take
constexpr std::size_t kPaletteColumns = 8;
constexpr float kPaletteRowHeight = 56;

// Everything the editor keeps while it runs, across its own screen and the play screens it opens.
struct Session {
    std::string path;
    std::unique_ptr<PackDocument> doc;
    // While set, Save refuses: the document does not hold everything the file does, and writing it
    // would lose the rest.
    bool keepsUnreadLevels = false;
    // Play stays off while any of these are left, even when the level itself has no fault.
    std::vector<std::string> openFaults;  // the file's reading faults, shown until the first save
    Brush brush = PlaceBrush(board::kKindBox, 0);
    int balanceGames = 100;
    // The choice for the next run; it can change while a run is still playing, which is why the
    // run's own bot is kept apart.
    moves::Policy balanceBot = moves::Policy::Greedy;
    moves::Policy balanceRunBot = moves::Policy::Greedy;  // of the run shown
    std::uint32_t balanceSeed = 1;                        // of the run shown
    std::unique_ptr<BalanceRun> balance;
    int balanceLevel = 0;  // the level (index) the run is for
    // These two make things happen once per run. WatchBalance comes round ten times a second, and
    // without them would log the result and queue a redraw every time. StartBalance resets both.
    bool balanceLogged = false;
    bool balanceEndShown = false;
    std::string status;
    bool asking = false;   // the unsaved-changes question is up
    bool newFile = false;  // nothing on disk yet: Save writes it even before a change
};

// Made on first use and kept until the program ends, so references to it stay good across screens.
Session& TheSession() {
    static Session session;
    return session;
}

// Left empty outside the browser page: Refresh takes a set `download` as the sign that it draws
// for the page.
EditorPageHooks& PageHooks() {
    static EditorPageHooks hooks;
    return hooks;
}

// "/saves/packs/spring.json" -> "spring.json"
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* BotName(moves::Policy policy) {
    return policy == moves::Policy::Lookahead ? "lookahead" : "greedy";
}

// Returns true only once the file is written. Whatever the outcome, the reason goes to the status
// text, and the caller has to redraw for it to show.
bool Save(Session& s) {
    if (s.keepsUnreadLevels) {
        s.status = "Not saved: some levels of the file could not be read; fix it by hand first";
        return false;
    }
    std::string error;
    if (!SavePackFile(s.doc->Pack(), s.path, error)) {
        s.status = "Not saved: " + error;
        return false;
    }
    // Reached after a successful write alone: a failed one leaves the document unsaved, so closing
    // still asks.
    s.doc->MarkSaved();
    if (PageHooks().saved) PageHooks().saved();
    // These described the file as it was read, which has just been replaced.
    s.openFaults.clear();
    s.newFile = false;
    s.status = "Saved " + s.path;
    return true;
}

// The editor's layer. What Refresh draws hangs under frame_, and hits_ lists where it can be
// touched; both are thrown away and rebuilt together, so the pointers kept to the bar and the
// texts are good until the next Refresh, which sets them again.
class EditorScreen : public Layer {
  public:
    static std::unique_ptr<Scene> CreateScene() {
        auto scene = Scene::Create();
        auto screen = std::make_unique<EditorScreen>();
        screen->Build();
        scene->AddChild(std::move(screen));
        return scene;
    }

    // Null when another screen runs, such as a trial game. Queued calls and the functions at the
    // end ask here anew rather than hold a screen that may have been replaced.
    static EditorScreen* Running() {
        Scene* scene = Director::Get().RunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->Children())
            if (auto* screen = dynamic_cast<EditorScreen*>(child.get())) return screen;
        return nullptr;
    }

    // The enabled buttons, by their text, at their centres in world space.
    std::vector<std::pair<std::string, Vec2>> Buttons() const {
        // Palette tiles, colours and goals are listed too, under names such as "colour 2" or "goal
        // 1". Buttons that are off never enter hits_, and while the closing question is up its
        // three answers are all there is.
        std::vector<std::pair<std::string, Vec2>> out;
        for (const Hit& hit : hits_)
            if (!hit.button.empty())
                out.emplace_back(hit.button, frame_->ToWorld({hit.box.MidX(), hit.box.MidY()}));
        return out;
    }

    // The grid's places (column + row x cols) at their centres in world space.
    std::vector<Vec2> Cells() const {
        // The same order as PaintAt's index, row 0 at the bottom: with 7 columns, column 2 of row
        // 1 is entry 9.
        std::vector<Vec2> out;
        for (int row = 0; row < gridRows_; ++row)
            for (int col = 0; col < gridCols_; ++col)
                out.push_back(frame_->ToWorld({gridBox_.MinX() + (col + 0.5f) * gridCell_,
                                               gridBox_.MinY() + (row + 0.5f) * gridCell_}));
        return out;
    }

    std::string BalanceText() const { return balanceText_ ? balanceText_->Text() : ""; }

    // The question is a flag in the session that Refresh draws from, so it survives a redraw until
    // it is answered.
    void AskBeforeClosing() {
        TheSession().asking = true;
        Refresh();
    }

  private:
    // A place that answers a touch. Began runs the first one that contains the point, so where
    // boxes overlap the earlier entry wins: a goal's picture reaches 2 units into its "x" button
    // and takes those touches.
    struct Hit {
        Rect box;  // in the frame's units
        std::function<void()> action;
        bool paints = false;
        std::string button;  // a button's text
    };

    void Build() {
        host::Platform().HideBanner();  // the banner's band holds the editor's buttons
        Sprite* back = AddChild(Sprite::Create("PA_BG.png"));
        back->SetPosition(ScaledPos(320, 568));
        CoverVisibleArea(*back);
        // The background stays outside this layer, so clearing the layer in Refresh leaves it
        // standing.
        frame_ = AddChild(Layer::Create(), 1);
        frame_->SetPosition(LayerOffset());
        // The last two handlers are the same: a touch that is cancelled ends its stroke just as a
        // lifted finger does, so no stroke is left open.
        AddTouchListener(TouchOneByOne{[this](const Touch& t) { return Began(t.location); },
                                       [this](const Touch& t) { Moved(t.location); },
                                       [this](const Touch&) { Ended(); }, [this](const Touch&) { Ended(); }});
        AddKeyListener(KeyHandlers{[](Key key) {
                                       if (key == Key::Back) RequestClose();
                                   },
                                   {}});
        // The worker never calls the screen; the screen asks it ten times a second, so sprites and
        // labels are touched on this thread alone.
        ScheduleEvery("balance", 0.1f, [this](float) { WatchBalance(); });
        // Without a worker (the page) the run plays a slice of each frame on this thread, and the
        // editor keeps answering between slices.
        ScheduleEvery("balance-step", 0.f, [](float) {
            // Looked up anew each frame, because StartBalance replaces the run. On a run with a
            // worker, Step returns at once.
            if (BalanceRun* run = TheSession().balance.get()) run->Step(kBalanceSlice);
        });
        Refresh();
    }

    static void RequestClose() {
        if (!TheSession().doc->Unsaved()) return RequestQuit();
        if (EditorScreen* screen = Running()) screen->AskBeforeClosing();
    }

    // ------------------------------------------------------------ drawing

    Label* Words(float x, float y, const std::string& text, float size, Color ink = kInk, float width = 0) {
        // Layer 3 puts words above the button boxes, which lie on 2.
        Label* label = frame_->AddChild(Label::Create(text, kFont, size), 3);
        label->SetTextColor(ink);
        if (width > 0) label->SetFitSize({width, 0});
        label->SetPosition(x, y);
        return label;
    }

    // Fits the picture inside w x h by the smaller ratio, so its proportions hold: a 100 x 50
    // picture in a 46 x 46 box is scaled by 0.46 and drawn 46 x 23. The floor of 1 avoids dividing
    // by zero for a picture without size. Callers that need the box filled exactly set the scale
    // again.
    Sprite* Picture(const std::string& name, float x, float y, float w, float h, int z = 1) {
        Sprite* sprite = frame_->AddChild(Sprite::Create(name), z);
        const Size size = sprite->ContentSize();
        const float scale = std::min(w / std::max(size.width, 1.f), h / std::max(size.height, 1.f));
        sprite->SetScale(scale);
        sprite->SetPosition(x, y);
        return sprite;
    }

    // x and y are the centre, and the box is stretched on both axes to fill w x h. A button that
    // is off is drawn grey but gets no entry in hits_, so a touch there runs nothing.
    void Button(float x, float y, float w, float h, const std::string& text, std::function<void()> action,
                bool on = true, Color tint = {255, 236, 200, 255}) {
        Sprite* box = frame_->AddChild(Sprite::Create("PA_Box.png"), 2);
        const Size size = box->ContentSize();
        box->SetScale(w / std::max(size.width, 1.f), h / std::max(size.height, 1.f));
        box->SetPosition(x, y);
        box->SetColor(on ? tint : Color{170, 170, 170, 255});
        Words(x, y, text, 22, on ? kInk : Color{110, 110, 110, 255}, w - 8);
        if (on) hits_.push_back({{x - w / 2, y - h / 2, w, h}, std::move(action), false, text});
    }

    // A name, "-", the value, "+": 210 units wide, starting at x.
    void Stepper(float x, float y, const std::string& name, const std::string& value,
                 std::function<void(int)> step, bool fault) {
        Words(x + 36, y, name, 22, fault ? kFaultInk : kInk, 72);
        // Both buttons share one callback, told apart by its sign. Their texts are the bare "-"
        // and "+", so Buttons() lists the same names for several steppers, which differ by
        // position.
        Button(x + 97, y, 44, 44, "-", [step] { step(-1); });
        Words(x + 142, y, value, 26, fault ? kFaultInk : kInk, 44);
        Button(x + 187, y, 44, 44, "+", [step] { step(+1); });
    }

    bool FieldFault(const std::vector<PlacedFault>& faults, std::string_view field) const {
        // rfind from position 0 can match at the very start or not at all, so it is a test for a
        // prefix. For "boxes", a longer field name that begins so counts too, as long as the fault
        // names no cell.
        return std::any_of(faults.begin(), faults.end(), [&](const PlacedFault& f) {
            return f.field == field || (field == "boxes" && f.field.rfind("boxes", 0) == 0 && f.slot < 0);
        });
    }

    // Redraws the whole screen from the session. It empties hits_, so an action that calls it must
    // not be running from inside its own entry there; Began copies the action out first.
    void Refresh() {
        frame_->RemoveAllChildren();
        hits_.clear();
        Session& s = TheSession();
        // The actions below hold this reference. It stays good because the document is replaced in
        // OpenEditor alone, which then puts up a new screen.
        PackDocument& doc = *s.doc;
        const board::LevelRecord& level = doc.Level();
        const std::vector<PlacedFault> faults = doc.FaultsOfLevel(doc.Current());
        auto changed = [this] { Refresh(); };

        // The pack and the level.
        Words(320, 1105,
              s.doc->Pack().name + "  -  level " + std::to_string(doc.Current() + 1) + " of " +
                  std::to_string(doc.Pack().levels.size()) + (doc.Unsaved() ? "  (unsaved)" : ""),
              28, kInk, 600);
        // Bounds the buttons below. On level 3 of 3 Current() is 2, and 2 + 1 < 3 fails, so ">"
        // and "Down" are off. "Delete" needs two levels, so a pack keeps at least one.
        const int count = static_cast<int>(doc.Pack().levels.size());
        const struct {
            const char* text;
            std::function<void()> act;
            bool on;
        } list[] = {
            {"<", [&doc] { doc.Select(doc.Current() - 1); }, doc.Current() > 0},
            {">", [&doc] { doc.Select(doc.Current() + 1); }, doc.Current() + 1 < count},
            {"New", [&doc] { doc.AddLevel(); }, true},
            {"Copy", [&doc] { doc.DuplicateLevel(); }, true},
            {"Up", [&doc] { doc.MoveLevel(-1); }, doc.Current() > 0},
            {"Down", [&doc] { doc.MoveLevel(+1); }, doc.Current() + 1 < count},
            {"Delete", [&doc] { doc.DeleteLevel(); }, count > 1},
        };
        for (int i = 0; i < 7; ++i) {
            // `list` is gone when this call returns, so the button carries its own copy of the
            // action.
            auto act = list[i].act;
            Button(
                50 + i * 90.f, 1050, 84, 48, list[i].text, [act, changed] { act(), changed(); }, list[i].on);
        }

        // Moves, grid, colours, seed.
        Stepper(
            3, 990, "Moves", std::to_string(level.moves),
            [&doc, changed](int d) { doc.StepMoves(d), changed(); }, FieldFault(faults, "moves"));
        // SetGrid takes both sizes, so this stepper and the next pass the other one unchanged,
        // read from the document at the tap rather than at the drawing.
        Stepper(
            215, 990, "Cols", std::to_string(level.cols),
            [&doc, changed](int d) { doc.SetGrid(doc.Level().cols + d, doc.Level().rows), changed(); },
            FieldFault(faults, "cols"));
        Stepper(
            427, 990, "Rows", std::to_string(level.rows),
            [&doc, changed](int d) { doc.SetGrid(doc.Level().cols, doc.Level().rows + d), changed(); },
            FieldFault(faults, "rows"));
        Words(60, 930, "Colours", 22, FieldFault(faults, "colours") ? kFaultInk : kInk, 90);
        for (int c = 0; c < board::kChainColourCount; ++c) {
            // A colour the level does not deal is dimmed rather than left out, so it can be tapped
            // back in.
            const bool dealt =
                std::find(level.colours.begin(), level.colours.end(), c) != level.colours.end();
            const float x = 140 + c * 56.f;
            Sprite* chain = Picture(play::ChainPicture(c), x, 930, 46, 46, 3);
            if (!dealt) chain->SetOpacity(70);
            // Entered by hand because Button would draw a box behind the picture. Colours are
            // named from 0, goals further down from 1.
            hits_.push_back({{x - 26, 905, 52, 50},
                             [&doc, c, changed] { doc.ToggleColour(c), changed(); },
                             false,
                             board::Formatted("colour %d", c)});
        }
        // The level's own board seed: "any" deals a new board each game.
        Stepper(
            427, 930, "Seed", level.seed ? std::to_string(*level.seed) : "any",
            [&doc, changed](int d) { doc.StepSeed(d), changed(); }, FieldFault(faults, "seed"));

        // Goals: tap the picture for the next kind, - and + for the count, x to take it away.
        const bool goalFault = FieldFault(faults, "goals");
        // The actions keep the goal's index by value; that is enough because removing a goal
        // redraws the row, and the goals after it get new actions with their new indices.
        for (std::size_t g = 0; g < level.goals.size(); ++g) {
            const float x = 70 + g * 125.f;
            const int index = static_cast<int>(g);
            Picture(board::Formatted("PA_Goal%d.png", level.goals[g].kind), x, 870, 56, 56, 3);
            hits_.push_back({{x - 32, 840, 64, 60},
                             [&doc, index, changed] { doc.StepGoalKind(index, +1), changed(); },
                             false,
                             board::Formatted("goal %d", index + 1)});
            Button(x + 45, 895, 30, 30, "x", [&doc, index, changed] { doc.RemoveGoal(index), changed(); });
            Button(x - 38, 815, 36, 36, "-",
                   [&doc, index, changed] { doc.StepGoalCount(index, -1), changed(); });
            Words(x, 815, std::to_string(level.goals[g].count), 24, goalFault ? kFaultInk : kInk, 40);
            Button(x + 38, 815, 36, 36, "+",
                   [&doc, index, changed] { doc.StepGoalCount(index, +1), changed(); });
        }
        // Five goals fill the row, centred at 70, 195, 320, 445 and 570; a sixth would sit at 695,
        // past the 640 units the layout spans.
        if (level.goals.size() < 5)
            Button(70 + level.goals.size() * 125.f, 860, 100, 44, "+ goal",
                   [&doc, changed] { doc.AddGoal(), changed(); });

        // The palette: eight tiles a row, each its picture over its name.
        const std::vector<BrushRow>& palette = Palette();
        // Division rounded up: 17 brushes give (17 + 7) / 8 = 3 rows.
        const int paletteRows = static_cast<int>((palette.size() + kPaletteColumns - 1) / kPaletteColumns);
        constexpr float kTileWidth = 76, kPitch = 78;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // Columns are placed around the middle: 0 to 7 less 3.5, times 78, gives centres from
            // 47 to 593. Dividing by 2.f keeps the half.
            const float x =
                320 + (static_cast<float>(i % kPaletteColumns) - (kPaletteColumns - 1) / 2.f) * kPitch;
            const float y = 760 - static_cast<float>(i / kPaletteColumns) * kPaletteRowHeight;
            const Brush brush = palette[i].brush;
            Sprite* tile = Picture("PA_Box.png", x, y, kTileWidth, kPaletteRowHeight - 4, 1);
            // Picture kept the proportions, but the tile has to fill its 76 x 52 box, so both axes
            // are set again.
            tile->SetScale(kTileWidth / tile->ContentSize().width,
                           (kPaletteRowHeight - 4) / tile->ContentSize().height);
            if (brush == s.brush) tile->SetColor({255, 200, 60, 255});
            Sprite* picture = Picture(palette[i].picture, x, y + 8, 32, 32, 3);
            if (brush.act == Brush::Act::Clear) picture->SetOpacity(90);
            if (brush.act == Brush::Act::Hole) picture->SetColor(kHoleTint), picture->SetOpacity(110);
            Words(x, y - 17, palette[i].shortName, 15, kInk, kTileWidth - 4);
            hits_.push_back(
                {{x - kTileWidth / 2, y - kPaletteRowHeight / 2 + 2, kTileWidth, kPaletteRowHeight - 4},
                 [brush, changed] { TheSession().brush = brush, changed(); },
                 false,
                 "brush " + palette[i].shortName});
        }

        // The grid, bottom row first as the slots count.
        // The grid takes what the palette leaves.
        const float gridTop = 760 - (static_cast<float>(paletteRows) - 0.5f) * kPaletteRowHeight - 10;
        // Cells are square, so the tighter of width and height decides. With three palette rows
        // gridTop is 760 - 140 - 10 = 610; an 8 x 9 level then gets the smaller of 600 / 8 = 75
        // and 345 / 9 = 38.3.
        const float cell = std::min(600.f / level.cols, (gridTop - 265) / level.rows);
        const float left = 320 - cell * level.cols / 2;
        const float bottom = 265;
        // Kept for PaintAt and Cells, which must turn points into cells by the same layout as is
        // drawn here.
        gridBox_ = {left, bottom, cell * level.cols, cell * level.rows};
        gridCell_ = cell;
        gridCols_ = level.cols;
        gridRows_ = level.rows;
        for (int row = 0; row < level.rows; ++row) {
            for (int col = 0; col < level.cols; ++col) {
                // Two indices run side by side: `place` counts the whole grid, holes included, and
                // is what CellAt, HasUnder and Paint are given; `slot` is below 0 for a hole and
                // is what a fault names.
                const int place = col + row * level.cols;
                const int slot = doc.SlotAt(place);
                const float x = left + (col + 0.5f) * cell;
                const float y = bottom + (row + 0.5f) * cell;
                if (slot < 0) {
                    // A hole: the backdrop shows through, as on the play screen.
                    Sprite* hole = Picture("PA_Box.png", x, y, cell, cell, 1);
                    hole->SetColor(kHoleTint);
                    hole->SetOpacity(110);
                    continue;
                }
                const bool cellFault = std::any_of(faults.begin(), faults.end(),
                                                   [&](const PlacedFault& f) { return f.slot == slot; });
                Sprite* tile = Picture("PA_Box.png", x, y, cell, cell, 1);
                tile->SetScale(cell / tile->ContentSize().width);
                if (cellFault) tile->SetColor({255, 90, 90, 255});  // the check names this cell
                // Drawn on layer 2, between the tile and what the cell holds. At 0.96 of the cell
                // against 0.78 for the held picture, its rim stays in sight.
                for (const board::ObstacleKind& kind : board::kObstacleKinds)
                    if (!kind.onCell && doc.HasUnder(place, kind.code))
                        Picture(RowOf(PlaceBrush(kind.code)).picture, x, y, cell * 0.96f, cell * 0.96f, 2);
                const Brush held = doc.CellAt(place);
                // A cell that holds the plain chain brush is shown as a bare tile.
                if (held != ChainBrush()) Picture(RowOf(held).picture, x, y, cell * 0.78f, cell * 0.78f, 3);
            }
        }

        // The check, live: the first lines, and how many more.
        std::vector<std::string> lines = s.openFaults;
        // The file's own faults come first, so they take the three lines shown ahead of the live
        // ones; five faults in all give three lines and "... and 2 more".
        for (const PlacedFault& f : faults) lines.push_back(f.line);
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
            Words(320, 240 - i * 22.f, lines[i], 17, kFaultInk, 620);
        if (lines.size() > 3)
            Words(320, 174, board::Formatted("... and %d more", static_cast<int>(lines.size() - 3)), 17,
                  kFaultInk);
        if (lines.empty()) Words(320, 240, "No faults: this level plays", 18, {20, 110, 30, 255});

        // Undo, redo, play, balance, save.
        Button(
            60, 125, 100, 56, "Undo", [&doc, changed] { doc.Undo(), changed(); }, doc.CanUndo());
        Button(
            165, 125, 100, 56, "Redo", [&doc, changed] { doc.Redo(), changed(); }, doc.CanRedo());
        // Play hands over the whole pack and is off while reading faults remain. Balance takes
        // this level by itself and asks just for no live faults.
        Button(
            270, 125, 100, 56, "Play", [this] { TryLevel(); }, faults.empty() && s.openFaults.empty());
        // The button keeps this value as of the drawing. A tap on Stop just after the last game
        // cancels a run that is already over, which does no harm. While a run plays the button
        // stays on even if an edit has brought in a fault, so the run can be stopped.
        const bool running = s.balance && !s.balance->Finished();
        const bool page = PageHooks().download != nullptr;  // the browser page: no worker threads
        Button(
            375, 125, 100, 56, running ? "Stop" : "Balance",
            [this, running] {
                if (!running) return StartBalance();
                TheSession().balance->Cancel();
                Refresh();
            },
            faults.empty() || running);
        // A run under way keeps the number of games it was made with; the new number counts from
        // the next start.
        Button(480, 125, 100, 56, board::Formatted("%d games", s.balanceGames), [changed] {
            Session& session = TheSession();
            const int* at =
                std::find(std::begin(kBalanceGames), std::end(kBalanceGames), session.balanceGames);
            session.balanceGames = (at + 1 == std::end(kBalanceGames) || at == std::end(kBalanceGames))
                                       ? kBalanceGames[0]
                                       : *(at + 1);
            changed();
        });
        // The result is dropped here because Save leaves its word in the status, which the redraw
        // shows.
        Button(
            585, 125, 100, 56, "Save", [changed] { Save(TheSession()), changed(); },
            doc.Unsaved() || s.newFile);

        // The balance run's bar and figures, the bot, and the last word on saving. The page has
        // its file buttons there too, and a shorter bar.
        const float barWidth = page ? 250 : 480;
        if (page) {
            // The page keeps its packs in the browser: one comes in from a file, and goes out as one.
            Button(
                350, 70, 130, 40, "Open a file", [] { PageHooks().pickFile(); }, !doc.Unsaved());
            // Sends the pack as it stands in memory, unsaved changes included, and does not mark
            // it saved.
            Button(480, 70, 120, 40, "Download", [&s] {
                PageHooks().download(FileName(s.path), board::WriteLevelPack(s.doc->Pack()));
                s.status = "Downloaded " + FileName(s.path);
                if (EditorScreen* screen = Running()) screen->Refresh();
            });
        }
        const bool lookahead = s.balanceBot == moves::Policy::Lookahead;
        // Switches the bot for the next run. The figures on show keep the name of the bot that
        // played them.
        Button(page ? 590 : 575, 70, page ? 90 : 110, 34, lookahead ? "lookahead" : "greedy", [changed] {
            Session& session = TheSession();
            session.balanceBot = session.balanceBot == moves::Policy::Lookahead ? moves::Policy::Greedy
                                                                                : moves::Policy::Lookahead;
            changed();
        });
        Picture("PA_Box.png", 20 + barWidth / 2, 70, barWidth, 26, 1)->SetScale(barWidth / 74.f, 26 / 74.f);
        balanceBar_ = Picture("PA_Box.png", 20, 70, barWidth, 26, 2);
        // Anchored at its left end, so scaling along x makes the bar grow to the right from x = 20
        // instead of spreading both ways from its middle.
        balanceBar_->SetAnchor({0, 0.5f});
        balanceBar_->SetColor({90, 200, 90, 255});
        balanceBarWidth_ = barWidth;
        balanceText_ = Words(20 + barWidth / 2, 70, "", 17, kInk, barWidth - 10);
        statusText_ = Words(320, 30, s.status, 17, kInk, 620);
        // The bar and its text are new and blank, and would stay so until the next tick. This has
        // to come after both pointers and the width are set.
        WatchBalance();

        // Last, because it empties hits_ and must also take away the buttons entered above.
        if (s.asking) Ask();
    }

    // Lays the question over the finished screen: layers 10 to 13 lie above the 1 to 3 used
    // elsewhere.
    void Ask() {
        Sprite* dim = frame_->AddChild(Sprite::Create("Bg_Transparent.png"), 10);
        dim->SetPosition(320, 568);
        dim->SetScale(4.f);
        hits_.clear();  // only the question's buttons answer
        Sprite* box = frame_->AddChild(Sprite::Create("PA_Box.png"), 11);
        box->SetScale(520 / 74.f, 260 / 74.f);
        box->SetPosition(320, 568);
        Label* q = frame_->AddChild(
            Label::Create("This pack has unsaved changes.\nSave them before closing?", kFont, 28), 12);
        q->SetTextColor(kInk);
        q->SetAlignment(TextAlign::Center);
        q->SetFitSize({480, 0});
        q->SetPosition(320, 620);
        auto answer = [this](int choice) {
            // Cleared before anything else, so that Cancel, or a save that fails, redraws the
            // screen without the question.
            TheSession().asking = false;
            // A failed save falls through to the redraw: the editor stays open and the status says
            // why.
            if (choice == 0 && Save(TheSession())) return RequestQuit();
            if (choice == 1) return RequestQuit();
            Refresh();
        };
        const char* names[] = {"Save", "Don't save", "Cancel"};
        for (int i = 0; i < 3; ++i) {
            Sprite* b = frame_->AddChild(Sprite::Create("PA_Box.png"), 12);
            b->SetScale(150 / 74.f, 56 / 74.f);
            b->SetPosition(170 + i * 150.f, 510);
            b->SetColor({255, 236, 200, 255});
            Label* l = frame_->AddChild(Label::Create(names[i], kFont, 22), 13);
            l->SetTextColor(kInk);
            l->SetPosition(170 + i * 150.f, 510);
            // Touch boxes are 140 wide at a spacing of 150, which leaves 10 units between two
            // answers.
            hits_.push_back(
                {{170 + i * 150.f - 70, 482, 140, 56}, [answer, i] { answer(i); }, false, names[i]});
        }
    }

    // ------------------------------------------------------------ input

    bool Began(Vec2 world) {
        // Buttons act on the press and are tried before the grid. Taking one does not set
        // painting_, so a drag that begins on a button paints nothing.
        const Vec2 p = frame_->ToNode(world);
        for (Hit& hit : hits_) {
            if (hit.box.Contains(p)) {
                auto action = hit.action;  // Refresh() clears the list
                action();
                return true;
            }
        }
        // While the question is up, a touch beside its answers is swallowed, or it would paint the
        // grid underneath.
        if (TheSession().asking) return true;
        if (PaintAt(p, true)) {
            painting_ = true;
            return true;
        }
        return false;
    }

    void Moved(Vec2 world) {
        if (painting_) PaintAt(frame_->ToNode(world), false);
    }

    void Ended() {
        // Touches that began on a button end here too, with no stroke to close.
        if (!painting_) return;
        painting_ = false;
        TheSession().doc->EndStroke();
        // Redrawn after the stroke is closed, so that Undo, Redo and the unsaved mark show the
        // document as it now stands.
        Refresh();
    }

    // Paints the cell under p with the current brush; false when p lies off the grid. `first`
    // opens a stroke, which Ended closes.
    bool PaintAt(Vec2 p, bool first) {
        if (!gridBox_.Contains(p)) return false;
        // A point on the far edge would count one too many: with 8 columns of 40 units, an offset
        // of 320 gives 8, and the limit brings it back to 7. Rows are handled alike.
        const int col = std::min(gridCols_ - 1, static_cast<int>((p.x - gridBox_.MinX()) / gridCell_));
        const int row = std::min(gridRows_ - 1, static_cast<int>((p.y - gridBox_.MinY()) / gridCell_));
        const int slot = col + row * gridCols_;
        // A drag reports many points within one cell, and each would paint and redraw again. The
        // first touch is exempt, since a new stroke may begin on the cell where the last one
        // ended.
        if (!first && slot == lastSlot_) return true;
        lastSlot_ = slot;
        PackDocument& doc = *TheSession().doc;
        if (first) doc.BeginStroke();
        doc.Paint(slot, TheSession().brush);
        Refresh();
        return true;
    }

    // ------------------------------------------------------------ play and balance

    void TryLevel() {
        Session& s = TheSession();
        // A copy, so the trial's id does not get into the document.
        board::LevelPack tried = s.doc->Pack();
        tried.id = "editor-try";
        linkloop::SetPlayedPack(tried);
        // The document counts levels from 0, the trial from 1. BackFromTrial is the way back to
        // the editor.
        play::SetLevelTrial({s.doc->Current() + 1, &BackFromTrial});
        // The first seed is the one StartBalance would give a run of this level.
        play::SetSeedsForNextScreen({s.doc->RunSeed(), s.doc->RunSeed() + 1u});
        play::PlayArea::Start(0.25f);
    }

    // Static because the screen that started the trial has been replaced by then; a new one is
    // built from the session, with the same document, level and brush.
    static void BackFromTrial() {
        linkloop::ClearPlayedPack();
        Director::Get().ReplaceScene(CreateScene(), {TransitionKind::FadeThroughBlack, 0.25f});
    }

    void StartBalance() {
        Session& s = TheSession();
        // Ends the old run before its details are overwritten. Its destructor waits for the worker
        // to finish the game it is playing, so this can take a moment, and two runs never play at
        // once.
        s.balance.reset();
        s.balanceLevel = s.doc->Current();
        s.balanceLogged = false;
        s.balanceEndShown = false;
        s.balanceRunBot = s.balanceBot;
        s.balanceSeed = s.doc->RunSeed();
#ifdef __EMSCRIPTEN__
        // The page is built without threads: the run plays a slice a frame.
        constexpr BalanceRun::Runs kRuns = BalanceRun::Runs::BySteps;
#else
        constexpr BalanceRun::Runs kRuns = BalanceRun::Runs::OnWorker;
#endif
        // The run takes its own copy of the level, so later edits do not reach the games still to
        // be played.
        s.balance =
            std::make_unique<BalanceRun>(s.doc->Level(), s.balanceGames, s.balanceSeed, s.balanceBot, kRuns);
        Refresh();
    }

    // Brings the bar and its text up to date with the run, from the timer and at the end of each
    // Refresh.
    void WatchBalance() {
        Session& s = TheSession();
        if (!balanceBar_ || !balanceText_) return;
        if (!s.balance) {
            balanceBar_->SetScaleX(0);
            balanceText_->SetText("Balance plays the level with the bot on the right");
            return;
        }
        // At least 1 below the line, so a run of no games does not divide by zero. 25 of 100 games
        // give 0.25, a bar a quarter of its full length.
        const float done = static_cast<float>(s.balance->GamesDone()) / std::max(1, s.balance->Games());
        balanceBar_->SetScaleX(balanceBarWidth_ * done / 74.f);
        if (s.balance->Finished() && !s.balanceEndShown) {
            // The buttons change with the run's end (Stop is Balance again): once, next frame.
            s.balanceEndShown = true;
            // Calling Refresh directly would re-enter it, as Refresh itself calls this method. The
            // flag is set before posting, so the redraw's own call does not post once more.
            MainQueue().Post([] {
                if (EditorScreen* screen = Running()) screen->Refresh();
            });
        }
        const moves::LevelSummary summary = s.balance->Summary();
        char text[200];
        // A stopped run is finished as well; the number of games counted tells a complete run from
        // one cut short.
        if (s.balance->Finished() && summary.games == s.balance->Games()) {
            if (balanceBarWidth_ < 480)  // the page's shorter bar: the figures alone
                std::snprintf(text, sizeof text, "won %d of %d (%.1f %%), %.2f moves left", summary.wins,
                              summary.games, 100 * summary.WinRate(), summary.MovesLeftMean());
            else
                std::snprintf(text, sizeof text,
                              "Level %d, %s, seed %u: won %d of %d (%.1f %%), %.2f moves left",
                              s.balanceLevel + 1, BotName(s.balanceRunBot), s.balanceSeed, summary.wins,
                              summary.games, 100 * summary.WinRate(), summary.MovesLeftMean());
            if (!s.balanceLogged) {
                s.balanceLogged = true;
                Log("editor: balance: level %d, %s, %d games, seed %u: winRate %.6f, movesLeftMean %.6f",
                    s.balanceLevel + 1, BotName(s.balanceRunBot), summary.games, s.balanceSeed,
                    summary.WinRate(), summary.MovesLeftMean());
            }
        } else if (s.balance->Finished()) {
            std::snprintf(text, sizeof text, "Stopped after %d games", summary.games);
        } else {
            std::snprintf(text, sizeof text, "Playing %d of %d games...", s.balance->GamesDone(),
                          s.balance->Games());
        }
        balanceText_->SetText(text);
    }

    Layer* frame_ = nullptr;
    std::vector<Hit> hits_;
    // The grid's layout as of the last Refresh, in the frame's units.
    Rect gridBox_;
    float gridCell_ = 1;
    int gridCols_ = 1, gridRows_ = 1;
    bool painting_ = false;
    // The cell painted last, so that a drag resting on it does not paint it again.
    int lastSlot_ = -1;
    Sprite* balanceBar_ = nullptr;
    Label* balanceText_ = nullptr;
    float balanceBarWidth_ = 480;
    Label* statusText_ = nullptr;
};

}  // namespace

// Opens a pack and puts up the editor for it. The session is filled first, because making the
// screen draws it at once.
void OpenEditor(const std::string& packPath) {
    Session& s = TheSession();
    OpenedPack opened = OpenPackFile(packPath);
    s.path = packPath;
    s.keepsUnreadLevels = opened.keepsUnreadLevels;
    s.openFaults.clear();
    // Replaces any document held before, and with it what EditedPack() handed out.
    s.doc = std::make_unique<PackDocument>(opened.pack);
    if (!opened.opened) {
        // Nothing could be read: the faults say why, and a new pack stands in; the file is never
        // saved over.
        s.keepsUnreadLevels = true;
        s.openFaults = opened.faults;
    } else {
        // The live check shows the level rules again; what only the file had (reading faults) is
        // shown from the file.
        std::vector<std::string> live;
        // Gathers the lines the live check will show, so that a fault found both ways appears
        // once.
        for (const PlacedFault& f : s.doc->Faults()) {
            live.push_back(f.line);
            // The live check begins a pack fault with "pack: ", 6 characters, where the file's
            // faults may begin with the path: for a.json, "pack: x" is also looked for as "a.json:
            // x".
            if (f.line.rfind("pack: ", 0) == 0) live.push_back(packPath + ": " + f.line.substr(6));
        }
        for (const std::string& f : opened.faults)
            if (std::find(live.begin(), live.end(), f) == live.end()) s.openFaults.push_back(f);
    }
    // Logs all of the file's faults, including those left out of the list on screen.
    for (const std::string& f : opened.faults) Log("editor: %s", f.c_str());
    s.status = opened.isNew ? "A new pack; Save writes " + packPath : "Opened " + packPath;
    s.newFile = opened.isNew;
    // Returning true lets the window close; false keeps it open, and the question's answers then
    // do the quitting.
    SetCloseHandler([] {
        if (!TheSession().doc || !TheSession().doc->Unsaved()) {
            play::DropLevelTrial();  // the player's own settings are the ones left open
            return true;
        }
        if (play::EndLevelTrial()) return false;  // back to the editor, which asks there
        if (EditorScreen* screen = EditorScreen::Running()) screen->AskBeforeClosing();
        return false;
    });
    // The first opening has no scene to replace and must start one; a later one fades over from
    // whatever is running.
    if (Director::Get().RunningScene())
        Director::Get().ReplaceScene(EditorScreen::CreateScene(), {TransitionKind::FadeThroughBlack, 0.f});
    else
        Director::Get().RunScene(EditorScreen::CreateScene());
}

// Refresh reads the hooks while it draws, so buttons that depend on them change at the next
// redraw.
void SetPageHooks(const EditorPageHooks& hooks) {
    PageHooks() = hooks;
}

// False before a pack has been opened, when there is no document to ask.
bool EditorUnsaved() {
    return TheSession().doc && TheSession().doc->Unsaved();
}

std::vector<std::pair<std::string, engine::Vec2>> EditorButtons() {
    if (EditorScreen* screen = EditorScreen::Running()) return screen->Buttons();
    return {};
}

// Empty when the editor is not the running screen, as during a trial game.
std::vector<engine::Vec2> EditorCells() {
    if (EditorScreen* screen = EditorScreen::Running()) return screen->Cells();
    return {};
}

// The run belongs to the session, so its counts are given even while a trial game is on; the text
// needs the screen and is then left empty.
EditorBalance EditorBalanceState() {
    EditorBalance out;
    const Session& s = TheSession();
    if (s.balance) {
        out.games = s.balance->Games();
        out.done = s.balance->GamesDone();
        out.finished = s.balance->Finished();
    }
    if (EditorScreen* screen = EditorScreen::Running()) out.text = screen->BalanceText();
    return out;
}

bool EditorRunning() {
    return EditorScreen::Running() != nullptr;
}

// Null before the first OpenEditor. The session owns the document, so the pointer must not be kept
// across another opening.
const PackDocument* EditedPack() {
    return TheSession().doc.get();
}

// Hands OpenEditor over as the way to start the editor; nothing opens until it is called.
void InstallEditor() {
    linkloop::SetEditorStarter(&OpenEditor);
}

}  // namespace editor
