/*
 * Reads a JSON list of levels into records, checks them against the game's rules and writes
 * records back as JSON. Content faults are gathered as lines of text, so one pass over a file can
 * report many of them. Text goes through ParseCatalogue and an EntryReader per entry into a
 * CatalogueLoad; ValidateCatalogue then checks each level alone with ValidateEntry, and the whole
 * set against tables of fixed entries, first appearances, grid sizes and 25-level blocks. The
 * checks of one entry share an EntryCheck and depend on their order, since early ones fill in what
 * later ones read.
 */
#include "src/board/level_catalogue.h"

#include "src/board/catalogue_entries.h"
#include "src/board/formatted.h"
#include "src/board/kind_table.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace board {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Shapes. Five levels leave grid places out; their slot counts bound the slot indices.

struct Shape {
    int level;
    int cols;
    int rows;
    // How many places of the full grid are missing, not which ones: slot counts need no more than
    // that.
    int holes;
};

// Level 11, for example, has 8 x 8 = 64 places less 24 holes, so its slots run from 0 to 39.
constexpr std::array<Shape, 5> kShapes{{
    {4, 7, 9, 20},
    {8, 7, 9, 12},
    {11, 8, 8, 24},
    {13, 7, 9, 24},
    {15, 7, 9, 24},
}};

// Null means the level has the full grid. The pointer is into the constant table, so it may be
// kept, as EntryCheck does.
const Shape* FindShape(int level) {
    for (const Shape& shape : kShapes) {
        if (shape.level == level) return &shape;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reading.

std::string LevelField(int level, std::string_view field, const std::string& message) {
    // A string_view need not end in a zero byte, hence the length passed with "%.*s".
    // CheckCatalogueText compares whole fault lines built here, so the same arguments must give
    // the same text.
    return Formatted("level %d: %.*s: %s", level, static_cast<int>(field.size()), field.data(),
                     message.c_str());
}

// Line and column (both from 1) of a byte offset, for syntax faults a designer can jump to.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The keys of a level's own chains and boosters, and the field a fault in one names.
constexpr const auto& kChainKeys = kPlacedChainKeys;
constexpr const auto& kBoosterKeys = kPlacedBoosterKeys;
// Key "2" under "chains" gives "chains[2]". The reader and the slot checks both name a list this
// way, so their faults match.
std::string PlacedField(const char* key, const char* name) {
    return std::string(key) + "[" + name + "]";
}

// Reads the fields of one level object. A bad field adds a fault and yields a placeholder (0, an
// empty or a shortened list) so that the remaining fields are still read and reported. The values
// therefore count only if ok() is still true after the last read. It keeps references to the entry
// and the fault list, and both must outlive it.
class EntryReader {
  public:
    EntryReader(const json& entry, int level, std::vector<std::string>& faults)
        : entry_(entry), level_(level), faults_(faults) {}

    bool ok() const { return ok_; }

    // A required field: a missing key is a fault here, unlike in OptionalList.
    int Int(const char* key) {
        auto it = entry_.find(key);
        if (it == entry_.end()) {
            Fault(key, "missing");
            return 0;
        }
        // True for signed and unsigned integers alike, but not for 5.0, which JSON parsing keeps
        // as a floating-point number.
        if (!it->is_number_integer()) {
            Fault(key, "not a whole number: " + it->dump());
            return 0;
        }
        return ReadInt(*it, key);
    }

    // A bad item is reported and left out, and the loop goes on to find the others. The positions
    // in the result may then no longer match those in the file, which is one more reason to drop
    // the record when ok() is false.
    std::vector<int> List(const json& value, const std::string& field) {
        std::vector<int> result;
        if (!value.is_array()) {
            Fault(field, "not a list of whole numbers: " + value.dump());
            return result;
        }
        for (const json& item : value) {
            if (!item.is_number_integer()) {
                Fault(field, "not a whole number: " + item.dump());
                continue;
            }
            result.push_back(ReadInt(item, field));
        }
        return result;
    }

    // An absent key means an empty list, which is how the compact dump leaves fields out. A key
    // that is present with null is still a fault, because null is not an array.
    std::vector<int> OptionalList(const char* key) {
        auto it = entry_.find(key);
        if (it == entry_.end()) return {};
        return List(*it, key);
    }

    // Pairs come back in file order. Repeated kinds and odd counts pass here and are left to
    // CheckGoals.
    std::vector<Goal> Goals() {
        std::vector<Goal> goals;
        auto it = entry_.find("goals");
        if (it == entry_.end()) {
            Fault("goals", "missing");
            return goals;
        }
        if (!it->is_array()) {
            Fault("goals", "not a list of [kind, count] pairs: " + it->dump());
            return goals;
        }
        for (const json& pair : *it) {
            // The size is tested before the items are indexed, so a short pair such as [5] is
            // reported and not read past its end.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                !pair[1].is_number_integer()) {
                Fault("goals", "not a [kind, count] pair: " + pair.dump());
                continue;
            }
            goals.push_back({ReadInt(pair[0], "goals"), ReadInt(pair[1], "goals")});
        }
        return goals;
    }

    // Boxes by box colour, either {"4": [...], "5": [...]} or six lists in box-colour order.
    std::array<std::vector<int>, kBoxColours> Boxes() {
        // Colours that are not named keep an empty list, and so does every colour when the field
        // is absent.
        std::array<std::vector<int>, kBoxColours> boxes;
        auto it = entry_.find("boxes");
        if (it == entry_.end()) return boxes;
        if (it->is_object()) {
            for (const auto& [colour, list] : it->items()) {
                // The length test refuses keys such as "10" or "", and must come before colour[0]
                // is looked at. Key "4" then becomes index 4.
                if (colour.size() != 1 || colour[0] < '0' || colour[0] > '5') {
                    Fault("boxes", "box colour \"" + colour + "\" is not one of \"0\" to \"5\"");
                    continue;
                }
                const int c = colour[0] - '0';
                boxes[static_cast<std::size_t>(c)] = List(list, Formatted("boxes[%d]", c));
            }
        } else if (it->is_array() && it->size() == kBoxColours) {
            // The list form has no keys, so the position is the colour; that is why exactly six
            // lists are asked for, empty ones included. The full dump writes this form.
            for (std::size_t c = 0; c < kBoxColours; ++c) {
                boxes[c] = List((*it)[c], Formatted("boxes[%d]", static_cast<int>(c)));
            }
        } else {
            Fault("boxes", "neither an object of box colours nor six lists: " + it->dump());
        }
        return boxes;
    }

    // An object of slot lists keyed by the names given, every key optional: {"2": [...]}.
    template <std::size_t N>
    std::array<std::vector<int>, N> Keyed(const char* key, const std::array<const char*, N>& names) {
        std::array<std::vector<int>, N> lists;
        auto it = entry_.find(key);
        if (it == entry_.end()) return lists;
        if (!it->is_object()) {
            Fault(key, "not an object of slot lists: " + it->dump());
            return lists;
        }
        for (const auto& item : it->items()) {
            const std::string name = item.key();
            const json& list = item.value();
            // The lambda compares text, not pointers, because `name` is a std::string.
            const auto at =
                std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; });
            if (at == names.end()) {
                std::string known;
                // Each name brings its own opening quote together with the separator, so the names
                // 0 and 1 come out as "0", "1".
                for (const char* n : names) known += (known.empty() ? "\"" : ", \"") + std::string(n) + "\"";
                Fault(key, "\"" + name + "\" is not one of " + known);
                continue;
            }
            // The index comes from the place in `names`, not from the order in the file, so the
            // result lines up with the key table.
            lists[static_cast<std::size_t>(at - names.begin())] = List(list, PlacedField(key, *at));
        }
        return lists;
    }

    // Empty both for an absent seed and for a bad one; only the fault, and with it ok(), tells
    // them apart. ReadInt is not used because its limit of 100000 is far below the 32 bits a seed
    // may take.
    std::optional<std::uint32_t> Seed() {
        auto it = entry_.find("seed");
        if (it == entry_.end()) return std::nullopt;
        // The sign is asked of signed values only and the upper limit of unsigned ones. Reading a
        // huge unsigned value as long long could turn it negative and give the wrong answer.
        if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<long long>() < 0) ||
            (it->is_number_unsigned() && it->get<unsigned long long>() > 0xffffffffull)) {
            Fault("seed", "not a whole number from 0 to 4294967295: " + it->dump());
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(it->get<unsigned long long>());
    }

    // A misspelt optional key would otherwise read as absent and silently lose its slots, so every
    // key that is not known is a fault.
    void RejectUnknownKeys() {
        // Built on the first call and shared by all later readers.
        static const std::set<std::string> known = [] {
            std::set<std::string> keys{"level", "moves", "cols",   "rows",     "colours", "goals",
                                       "note",  "holes", "chains", "boosters", "seed"};
            // The obstacle fields come from the kind table, so a new row there is accepted here
            // without a change. Other new fields must be added to the list above.
            for (const ObstacleKind& k : kObstacleKinds) keys.insert(k.levelField);
            return keys;
        }();
        for (const auto& [key, value] : entry_.items()) {
            if (!known.contains(key)) Fault(key, "unknown field");
        }
    }

  private:
    // The caller must already know that the value is an integer. Numbers beyond 100000 either way
    // are refused, so the cast to int cannot overflow.
    int ReadInt(const json& value, std::string_view field) {
        // Unsigned values are read as unsigned: taken as long long, 18446744073709551615 would
        // become -1 and pass the range test below.
        if (value.is_number_unsigned()) {
            const auto v = value.get<unsigned long long>();
            if (v > 100000) {
                Fault(field, "number too large: " + value.dump());
                return 0;
            }
            return static_cast<int>(v);
        }
        const auto v = value.get<long long>();
        // Small negative numbers pass on purpose of the range, since -1 fits an int; the rule
        // checks then report it with its meaning, such as a slot outside the board.
        if (v < -100000 || v > 100000) {
            Fault(field, "number out of range: " + value.dump());
            return 0;
        }
        return static_cast<int>(v);
    }

    // ok_ is never set back to true, so one fault anywhere marks the whole entry.
    void Fault(std::string_view field, const std::string& message) {
        faults_.push_back(LevelField(level_, field, message));
        ok_ = false;
    }

    const json& entry_;
    int level_;
    std::vector<std::string>& faults_;
    bool ok_ = true;
};

// ---------------------------------------------------------------------------------------------
// Rules.

// Chain colours, any cell, and the kinds levels place.
bool IsGoalKind(int kind) {
    // Codes 8, 13 and 14 and the boosters from 15 on have no row in the kind table, so they are
    // refused.
    return (kind >= 0 && kind <= kKindAnyCell) || FindObstacleKind(kind) != nullptr;
}

// Both ends are included: Range(0, 9) gives ten slots. A `last` below `first` gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i) values.push_back(i);
    return values;
}

// Sets the fields every fixed level has; the caller adds the slot lists afterwards through the
// reference it gets from the vector.
LevelRecord Entry(int level, int moves, int cols, int rows, std::vector<int> colours,
                  std::vector<Goal> goals) {
    LevelRecord record;
    record.level = level;
    record.moves = moves;
    record.cols = cols;
    record.rows = rows;
    record.colours = std::move(colours);
    record.goals = std::move(goals);
    return record;
}

// The entries the game was designed around; they stay exactly as they are.
std::vector<LevelRecord> FixedEntries() {
    const std::vector<int> five{0, 1, 2, 3, 4};
    std::vector<LevelRecord> fixed;
    // Read as level 1, 22 moves, 6 x 6, four chain colours, and one goal of 35 cells of kind 5,
    // which is any cell.
    fixed.push_back(Entry(1, 22, 6, 6, {4, 2, 1, 0}, {{5, 35}}));
    fixed.push_back(Entry(2, 23, 6, 7, {4, 2, 0, 3}, {{4, 5}, {2, 7}, {0, 7}, {3, 5}}));
    fixed.push_back(Entry(4, 30, 7, 9, {4, 2, 1, 0}, {{2, 15}, {0, 19}, {5, 70}}));

    // The reference holds only until the next emplace_back, which may move the records to a larger
    // buffer. Each level must be finished before the next one is added.
    LevelRecord& l16 = fixed.emplace_back(Entry(16, 15, 6, 7, five, {{1, 7}, {0, 9}, {11, 5}}));
    l16.letterBoxes = {2, 3};

    LevelRecord& l19 =
        fixed.emplace_back(Entry(19, 21, 7, 9, five, {{4, 15}, {2, 13}, {1, 11}, {0, 13}, {7, 13}}));
    l19.boxes[5] = Range(0, 9);
    // Slots 0 to 9 and these three make 13 boxes, just what the goal {7, 13} asks for.
    l19.boxes[5].insert(l19.boxes[5].end(), {11, 12, 13});

    LevelRecord& l20 =
        fixed.emplace_back(Entry(20, 25, 8, 6, five, {{4, 11}, {2, 13}, {1, 13}, {0, 11}, {12, 2}}));
    l20.eggs = {8, 15};

    LevelRecord& l25 = fixed.emplace_back(Entry(25, 19, 8, 9, five, {{5, 83}, {6, 8}}));
    l25.balloons = Range(0, 7);

    LevelRecord& l26 =
        fixed.emplace_back(Entry(26, 28, 7, 8, five, {{4, 20}, {1, 15}, {0, 13}, {3, 18}, {10, 7}}));
    l26.jugs = Range(28, 34);

    LevelRecord& l33 = fixed.emplace_back(Entry(33, 18, 6, 9, five, {{4, 8}, {2, 13}, {3, 8}, {9, 12}}));
    l33.grass = Range(0, 11);

    LevelRecord& l34 = fixed.emplace_back(Entry(34, 22, 8, 8, five, {{4, 8}, {2, 8}, {1, 8}, {7, 10}}));
    // One list per box colour, ten boxes in all for the goal {7, 10}. The order inside a list
    // counts too: CompareFixed would report {27, 36} in place of {36, 27}.
    l34.boxes = {{{29, 31}, {28, 30}, {36, 27}, {33, 35}, {32, 34}, {}}};

    LevelRecord& l100 = fixed.emplace_back(Entry(100, 31, 7, 9, five, {{2, 25}, {12, 7}, {7, 14}, {9, 7}}));
    l100.boxes[1] = Range(35, 41);
    l100.boxes[3] = Range(21, 27);
    l100.eggs = Range(28, 34);
    // The same slots as the eggs: grass lies under a cell, so CheckSharedSlots lets the two share.
    l100.grass = Range(28, 34);

    LevelRecord& l225 =
        fixed.emplace_back(Entry(225, 38, 7, 7, five, {{1, 25}, {0, 25}, {7, 12}, {9, 14}, {11, 14}}));
    l225.boxes[3] = {42, 43, 44, 46, 47, 48};
    l225.boxes[4] = {0, 1, 2, 4, 5, 6};
    // Every odd slot from 7 to 41, which makes 18 patches of grass for a goal of 14.
    for (int g = 7; g <= 41; g += 2) l225.grass.push_back(g);
    // Two letter boxes serve a goal of 14 because a letter box is never taken out and sends a unit
    // at each hit. They stand in slots 3 and 45, which the box lists above leave free.
    l225.letterBoxes = {3, 45};
    return fixed;
}

// Written like the JSON list, for example "[4, 2, 1, 0]", so a designer can find it in the file;
// an empty list gives "[]".
std::string Join(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ", ";
        text += std::to_string(values[i]);
    }
    return text + "]";
}

std::string GoalsText(const std::vector<Goal>& goals) {
    std::string text = "[";
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (i) text += ", ";
        text += Formatted("[%d, %d]", goals[i].kind, goals[i].count);
    }
    return text + "]";
}

// Adds one fault for each field that differs. Lists are compared as they stand, so the same slots
// or colours in another order count as a difference.
void CompareFixed(const LevelRecord& expected, const LevelRecord& actual, std::vector<std::string>& faults) {
    const int level = expected.level;
    auto differ = [&](const char* field, const std::string& want, const std::string& have) {
        faults.push_back(LevelField(level, field, have + " differs from the fixed entry's " + want));
    };
    if (expected.moves != actual.moves)
        differ("moves", std::to_string(expected.moves), std::to_string(actual.moves));
    if (expected.cols != actual.cols)
        differ("cols", std::to_string(expected.cols), std::to_string(actual.cols));
    if (expected.rows != actual.rows)
        differ("rows", std::to_string(expected.rows), std::to_string(actual.rows));
    if (expected.colours != actual.colours) differ("colours", Join(expected.colours), Join(actual.colours));
    if (expected.goals != actual.goals) differ("goals", GoalsText(expected.goals), GoalsText(actual.goals));
    for (std::size_t c = 0; c < kBoxColours; ++c) {
        if (expected.boxes[c] != actual.boxes[c]) {
            // The text from Formatted lives until the end of this statement, and `differ` copies
            // it into the fault line, so passing its c_str() is enough.
            differ(Formatted("boxes[%d]", static_cast<int>(c)).c_str(), Join(expected.boxes[c]),
                   Join(actual.boxes[c]));
        }
    }
    if (expected.eggs != actual.eggs) differ("eggs", Join(expected.eggs), Join(actual.eggs));
    if (expected.balloons != actual.balloons)
        differ("balloons", Join(expected.balloons), Join(actual.balloons));
    if (expected.grass != actual.grass) differ("grass", Join(expected.grass), Join(actual.grass));
    if (expected.jugs != actual.jugs) differ("jugs", Join(expected.jugs), Join(actual.jugs));
    if (expected.letterBoxes != actual.letterBoxes) {
        differ("letterBoxes", Join(expected.letterBoxes), Join(actual.letterBoxes));
    }
}

// True once for a level however many box colours it uses, so ValidateBlock can add it up as a
// number of levels.
bool HasBoxes(const LevelRecord& r) {
    return std::any_of(r.boxes.begin(), r.boxes.end(), [](const auto& list) { return !list.empty(); });
}

// Grass counts as well, since it has a row in the kind table. The level's own chains and boosters
// do not.
bool HasObstacles(const LevelRecord& r) {
    for (const ObstacleKind& k : kObstacleKinds)
        for (std::size_t list = 0; list < k.Lists(); ++list)
            if (!LevelSlots(k, r, list).empty()) return true;
    return false;
}

// Compared as sets, so order and repeats do not matter, but a colour outside 0 to 4 makes it
// false.
bool DealsAllColours(const LevelRecord& r) {
    std::set<int> dealt(r.colours.begin(), r.colours.end());
    return dealt == std::set<int>{0, 1, 2, 3, 4};
}

// One entry under check: the record, what the checks found out about it so far, and the faults.
struct EntryCheck {
    EntryCheck(const LevelRecord& record, bool catalogue, std::vector<std::string>& found)
        : r(record), catalogueLevel(catalogue), faults(found) {}

    // `lists` points at vectors inside this record, so the record must outlive the check.
    const LevelRecord& r;
    // False for a pack's level, whose number then carries no special meaning.
    bool catalogueLevel;
    std::vector<std::string>& faults;

    // Set by CheckSize. They start false, so a check that ran before it would treat the size as
    // wrong.
    bool colsOk = false, rowsOk = false;
    std::set<int> dealt;           // the colours dealt
    const Shape* shape = nullptr;  // a catalogue level's shape
    int slots = 0;                 // the board's slot count (8 x 9 when the size itself is wrong)
    int places = 0;                // the grid's places (8 x 9 when the size itself is wrong)
    std::set<int> holes;           // the level's own holes on the grid
    // Every slot list by its field name: the lists of kinds on a cell first, then those under.
    std::vector<std::pair<std::string, const std::vector<int>*>> lists;

    void Fault(std::string_view field, const std::string& message) {
        faults.push_back(LevelField(r.level, field, message));
    }
    // The number alone is not enough: a pack may have a level 135 too, and the exception is not
    // for it.
    bool Level135() const { return catalogueLevel && r.level == 135; }

    // The distinct slots of all of a kind's lists that lie on the board.
    int SlotsOnBoard(const ObstacleKind& k) const {
        // A set, because a slot listed under two box colours still holds one box: lists {1, 2} and
        // {2, 3} give three boxes, not four. `slots` must already be filled in by CheckSlotLists.
        std::set<int> unique;
        for (std::size_t list = 0; list < k.Lists(); ++list)
            for (int slot : LevelSlots(k, r, list))
                if (slot >= 0 && slot < slots) unique.insert(slot);
        return static_cast<int>(unique.size());
    }
};

// Limits are inclusive, so 14 and 50 moves both pass. The two flags tell the later checks whether
// the grid can be used at all.
void CheckSize(EntryCheck& e) {
    const LevelRecord& r = e.r;
    if (r.moves < 14 || r.moves > 50) e.Fault("moves", Formatted("%d is outside 14 to 50", r.moves));
    e.colsOk = r.cols >= 6 && r.cols <= 8;
    e.rowsOk = r.rows >= 6 && r.rows <= 9;
    if (!e.colsOk) e.Fault("cols", Formatted("%d is not 6, 7 or 8", r.cols));
    if (!e.rowsOk) e.Fault("rows", Formatted("%d is not 6, 7, 8 or 9", r.rows));
}

// Fills `dealt`, which the chain, box and goal checks read.
void CheckColours(EntryCheck& e) {
    const LevelRecord& r = e.r;
    if (r.colours.size() != 4 && r.colours.size() != 5) {
        e.Fault("colours", Formatted("%d colours; a level deals 4 or 5", static_cast<int>(r.colours.size())));
    }
    for (int colour : r.colours) {
        if (colour < 0 || colour > 4) e.Fault("colours", Formatted("colour %d is not 0 to 4", colour));
        // insert reports false in `second` when the colour was there already. Colours out of range
        // go in too, so their repeats are also found.
        if (!e.dealt.insert(colour).second)
            e.Fault("colours", Formatted("colour %d is listed twice", colour));
    }
}

// Slot lists: every index on the board, none twice in a list.
void CheckSlotLists(EntryCheck& e) {
    const LevelRecord& r = e.r;
    const int level = r.level;
    // A shape belongs to a catalogue number, so a pack's level 4 gets none and may have holes of
    // its own.
    e.shape = e.catalogueLevel ? FindShape(level) : nullptr;
    if (e.shape && (r.cols != e.shape->cols || r.rows != e.shape->rows)) {
        e.Fault("cols", Formatted("a shaped level is %d x %d, not %d x %d", e.shape->cols, e.shape->rows,
                                  r.cols, r.rows));
    }
    // A level's own holes: places of the full grid, at most half of them.
    e.places = e.colsOk && e.rowsOk ? r.cols * r.rows : 8 * 9;
    // Only holes that lie on the grid and are new go into e.holes, so the slot count below takes
    // each missing place off once.
    for (int place : r.holes) {
        if (place < 0 || place >= e.places) {
            e.Fault("holes", Formatted("place %d is outside the %d places of this %d x %d grid", place,
                                       e.places, r.cols, r.rows));
        } else if (!e.holes.insert(place).second) {
            e.Fault("holes", Formatted("place %d is listed twice", place));
        }
    }
    if (e.shape && !r.holes.empty()) e.Fault("holes", "a shaped level has its own holes");
    const int holes = static_cast<int>(e.holes.size());
    // Exactly half is allowed: a 6 x 6 grid may have 18 holes (36 > 36 is false), while 19 are a
    // fault.
    if (holes * 2 > e.places) {
        e.Fault("holes", Formatted("%d holes leave %d of the %d places; a board keeps at least half", holes,
                                   e.places - holes, e.places));
    }
    // A wrong size falls back to 72, the largest board allowed, so that one bad number does not
    // bring a fault for every slot. A shaped level 4 gets 63 - 20 = 43 slots, and a 7 x 9 level
    // with 3 holes of its own gets 60. These slots are the places left, counted without the holes.
    e.slots = !(e.colsOk && e.rowsOk) ? 8 * 9
              : e.shape               ? SlotCount(level, r.cols, r.rows)
                                      : r.cols * r.rows - holes;
    // The level's own chains and boosters hold a slot as an obstacle on a cell does.
    for (std::size_t c = 0; c < kPlacedChainColours; ++c)
        e.lists.emplace_back(PlacedField("chains", kChainKeys[c]), &r.chains[c]);
    for (std::size_t b = 0; b < kPlacedBoosters; ++b)
        e.lists.emplace_back(PlacedField("boosters", kBoosterKeys[b]), &r.boosters[b]);
    // Two passes put the kinds under a cell last. Grass is the only one and has one list, and
    // CheckSharedSlots relies on that by leaving out the last list.
    for (const bool onCell : {true, false}) {
        for (const ObstacleKind& k : kObstacleKinds) {
            if (k.onCell != onCell) continue;
            for (std::size_t list = 0; list < k.Lists(); ++list) {
                // A kind with several lists gets "boxes[2]", a kind with one just "eggs".
                // CheckSharedSlots looks for the names "boxes[4]" and "boxes[5]", so the form must
                // not change alone.
                const std::string field = k.Lists() > 1
                                              ? Formatted("%s[%d]", k.levelField, static_cast<int>(list))
                                              : std::string(k.levelField);
                e.lists.emplace_back(field, &LevelSlots(k, r, list));
            }
        }
    }
    for (const auto& [field, list] : e.lists) {
        std::set<int> seen;
        for (int slot : *list) {
            if (slot < 0 || slot >= e.slots) {
                e.Fault(field, Formatted("slot %d is outside the %d slots of this %d x %d board", slot,
                                         e.slots, r.cols, r.rows));
            }
            // A slot outside the board is remembered too, so listing it twice gives both kinds of
            // fault.
            if (!seen.insert(slot).second) e.Fault(field, Formatted("slot %d is listed twice", slot));
        }
    }
    // Reported once for the level, not for each kind.
    if (e.shape && HasObstacles(r)) e.Fault("obstacles", "a shaped level carries no obstacles");
}

// A slot holds one cell: only level 135 lists slots twice, as colour-4 and colour-5 boxes (the
// colour-4 box wins at construction). Grass lies under a cell and may share any slot.
void CheckSharedSlots(EntryCheck& e) {
    // The first list that names a slot owns it; any later list that names it is in conflict.
    std::map<int, std::string> owner;
    std::set<int> doubleListed;
    // Stops before the last list, which is the grass. Writing i + 1 on the left also keeps an
    // empty list from wrapping round below zero.
    for (std::size_t i = 0; i + 1 < e.lists.size(); ++i) {
        const auto& [field, list] = e.lists[i];
        // Going through a set takes each slot once, so a repeat inside one list, already reported
        // by CheckSlotLists, is not reported again as shared with itself.
        for (int slot : std::set<int>(list->begin(), list->end())) {
            // emplace leaves an existing entry alone, so it->second is the earlier field. Box
            // lists are in colour order, which is why boxes[4] is the owner and boxes[5] the
            // newcomer in the exception below.
            auto [it, fresh] = owner.emplace(slot, field);
            if (fresh) continue;
            if (e.Level135() && it->second == "boxes[4]" && field == "boxes[5]") {
                doubleListed.insert(slot);
            } else {
                e.Fault(field, Formatted("slot %d is also in %s", slot, it->second.c_str()));
            }
        }
    }
    // The exception is exact: level 135 with five or seven doubled slots is at fault as well.
    if (e.Level135() && doubleListed.size() != 6) {
        e.Fault("boxes[5]", Formatted("%d slots are also colour-4 boxes; this level lists six",
                                      static_cast<int>(doubleListed.size())));
    }
}

// A chain the level deals itself is of a colour the level deals.
void CheckPlacedChainsDealt(EntryCheck& e) {
    // The list's index is its chain colour, so it can be looked up in `dealt` directly.
    for (std::size_t c = 0; c < kPlacedChainColours; ++c) {
        if (!e.r.chains[c].empty() && !e.dealt.contains(static_cast<int>(c))) {
            e.Fault(PlacedField("chains", kChainKeys[c]),
                    Formatted("chain colour %d is not dealt", static_cast<int>(c)));
        }
    }
}

// A coloured box breaks only under a path of its colour, so that colour must be dealt.
void CheckBoxColoursDealt(EntryCheck& e) {
    // Stops before boxes[5]: chain colours end at 4, so there is no dealt colour to ask for.
    for (std::size_t c = 0; c < 5; ++c) {
        if (!e.r.boxes[c].empty() && !e.dealt.contains(static_cast<int>(c))) {
            e.Fault(Formatted("boxes[%d]", static_cast<int>(c)),
                    Formatted("box colour %d is not dealt", static_cast<int>(c)));
        }
    }
}

// Fixed kinds (boxes, letter boxes) never fall; a cell falls over at most four of them stacked,
// so a taller stack with movable cells above would leave holes that nothing refills.
void CheckFixedStacks(EntryCheck& e) {
    const LevelRecord& r = e.r;
    // Shaped levels may carry no obstacles, and where their holes lie is not known here. With a
    // wrong size there are no columns to walk.
    if (e.shape || !e.colsOk || !e.rowsOk) return;
    // Slots count the places that are not holes; the stacks stand on places.
    std::vector<int> placeOf;
    // With place 1 a hole, slot 0 is place 0 and slot 1 is place 2. Without this step every slot
    // after a hole would be looked for in the wrong column.
    for (int place = 0; place < e.places; ++place)
        if (!e.holes.contains(place)) placeOf.push_back(place);
    // Boxes and letter boxes go into one set, since a mixed stack blocks the fall just as a plain
    // one does.
    std::set<int> fixedCells;
    for (const ObstacleKind& k : kObstacleKinds) {
        if (!k.fixed) continue;
        for (std::size_t list = 0; list < k.Lists(); ++list)
            for (int slot : LevelSlots(k, r, list))
                if (slot >= 0 && slot < static_cast<int>(placeOf.size()))
                    fixedCells.insert(placeOf[static_cast<std::size_t>(slot)]);
    }
    for (int c = 0; c < r.cols; ++c) {
        int run = 0;
        // Rows go up from the bottom, so a place that ends a run stands above it.
        for (int row = 0; row < r.rows; ++row) {
            if (fixedCells.contains(c + row * r.cols)) {
                ++run;
            } else {
                // Five fixed cells with a free place above are a fault, four are not. A run that
                // reaches the top row is never tested, as nothing stands above it to fall. A hole
                // also ends a run, since it is not in the set.
                if (run >= 5) {
                    e.Fault("boxes",
                            Formatted("column %d stacks %d boxes or letter boxes below movable cells; "
                                      "cells fall over at most 4",
                                      c, run));
                }
                run = 0;
            }
        }
    }
}

// Goals: known kinds, sensible counts, one per kind, each one reachable with what the level has.
void CheckGoals(EntryCheck& e) {
    // Needs `dealt` and `slots` from the checks before it.
    const LevelRecord& r = e.r;
    if (r.goals.empty() || r.goals.size() > 5) {
        e.Fault("goals", Formatted("%d goals; a level has 1 to 5", static_cast<int>(r.goals.size())));
    }
    std::set<int> kinds;
    for (const Goal& goal : r.goals) {
        if (!IsGoalKind(goal.kind)) {
            e.Fault("goals", Formatted("goal kind %d is not one of 0 to 7, 9, 10, 11, 12", goal.kind));
            // Nothing further can be said of an unknown kind, so its count is not looked at.
            continue;
        }
        if (!kinds.insert(goal.kind).second)
            e.Fault("goals", Formatted("goal kind %d appears twice", goal.kind));
        if (goal.count < 2 || goal.count > 100) {
            e.Fault("goals", Formatted("goal %d:%d: count outside 2 to 100", goal.kind, goal.count));
        }
        if (const ObstacleKind* k = FindObstacleKind(goal.kind)) {
            // For level 20 the eggs in slots 8 and 15 give 2, which just meets its goal of two.
            const int available = e.SlotsOnBoard(*k);
            if (k->hits == 0) {
                // A kind that bounces sends a unit at every hit: one on the board is enough.
                bool placed = false;
                // Asks only whether a list has an entry; one that lies off the board has its own
                // fault from CheckSlotLists.
                for (std::size_t list = 0; list < k->Lists(); ++list)
                    placed = placed || !LevelSlots(*k, r, list).empty();
                if (!placed) e.Fault("goals", Formatted("a %s goal needs a %s", k->unit, k->name));
            } else if (goal.count > available) {
                e.Fault("goals", Formatted("goal %d:%d asks for more %s than the %d on the board", goal.kind,
                                           goal.count, k->levelField, available));
            }
        } else if (goal.kind <= 4 && !e.dealt.contains(goal.kind)) {
            // Kind 5 reaches neither branch: any cell counts for it, so no colour or obstacle has
            // to be there.
            e.Fault("goals", Formatted("goal kind %d asks for a colour the level does not deal", goal.kind));
        }
    }
}

// Grass is collected only where a chain or a booster is blasted on it. A kind that is fixed and
// never taken out (the letter box) holds its slot for good, so the grass under it stays; a grass
// goal must fit in the rest. A goal above all the grass on the board is CheckGoals' fault.
void CheckCollectibleGrass(EntryCheck& e) {
    const LevelRecord& r = e.r;
    const ObstacleKind* grass = FindObstacleKind(kKindGrass);
    std::set<int> collectible;
    for (int slot : r.grass)
        if (slot >= 0 && slot < e.slots) collectible.insert(slot);
    // Taken before slots are struck out, as the number CheckGoals compares the goal with.
    const int onBoard = static_cast<int>(collectible.size());
    // The kind whose cell covers some of the grass, kept for the message; null means that nothing
    // was struck out.
    const ObstacleKind* keeper = nullptr;
    for (const ObstacleKind& k : kObstacleKinds) {
        if (!k.onCell || !k.fixed || k.hits != 0) continue;
        for (std::size_t list = 0; list < k.Lists(); ++list)
            for (int slot : LevelSlots(k, r, list))
                if (collectible.erase(slot) > 0) keeper = &k;
    }
    // With no grass covered, all of it can be collected and CheckGoals has already compared the
    // goal with that number.
    if (!keeper) return;
    const int available = static_cast<int>(collectible.size());
    for (const Goal& goal : r.goals) {
        // Say 12 patches lie on the board, 2 of them under letter boxes, so 10 can be collected. A
        // goal of 10 passes, 11 is reported here, and 13 is skipped because CheckGoals has
        // reported it.
        if (goal.kind != kKindGrass || goal.count <= available || goal.count > onBoard) continue;
        e.Fault("goals",
                Formatted("goal %d:%d asks for more %s than the %d a player can collect; the %s "
                          "under a %s is never collected",
                          goal.kind, goal.count, grass->levelField, available, grass->name, keeper->name));
    }
}

// The rules that one entry must meet on its own. A catalogue level's number also names its shape
// (the shaped levels) and its one exception (level 135); a pack's levels have neither.
void ValidateEntry(const LevelRecord& r, bool catalogueLevel, std::vector<std::string>& faults) {
    EntryCheck e(r, catalogueLevel, faults);
    // The order matters. CheckSize sets the size flags that CheckSlotLists needs for the slot
    // count, CheckColours fills `dealt`, and CheckSlotLists fills the slots, places, holes and
    // lists that the checks after it read.
    CheckSize(e);
    CheckColours(e);
    CheckSlotLists(e);
    CheckSharedSlots(e);
    CheckPlacedChainsDealt(e);
    CheckBoxColoursDealt(e);
    CheckFixedStacks(e);
    CheckGoals(e);
    CheckCollectibleGrass(e);
}

// What 25 levels in a row must look like together. The move and goal limits bind each level and
// must also be reached by some level of the block.
struct BlockProfile {
    int first;
    int minMoves, maxMoves;
    int minGoals, maxGoals;
    // Numbers of levels that have the thing at all, not numbers of boxes or eggs.
    int fiveColours, boxes, eggs, balloons, jugs, grass, letterBoxes;
};

// Nine blocks of 25 cover levels 1 to 225. The first row says that levels 1 to 25 use from 14 to
// 30 moves and 1 to 5 goals, that 15 of them deal five colours, 4 have boxes, 2 eggs, 1 balloons,
// none jugs or grass, and 3 letter boxes.
constexpr std::array<BlockProfile, 9> kProfile{{
    {1, 14, 30, 1, 5, 15, 4, 2, 1, 0, 0, 3},
    {26, 15, 35, 2, 5, 25, 8, 3, 4, 4, 3, 5},
    {51, 20, 40, 3, 5, 24, 13, 2, 3, 4, 4, 7},
    {76, 22, 40, 3, 5, 24, 13, 8, 2, 5, 12, 6},
    {101, 25, 41, 2, 5, 21, 17, 4, 4, 5, 15, 6},
    {126, 23, 40, 4, 5, 18, 20, 12, 2, 4, 22, 1},
    {151, 20, 40, 3, 5, 23, 22, 13, 2, 2, 20, 0},
    {176, 25, 45, 3, 5, 18, 24, 7, 2, 2, 19, 10},
    {201, 25, 50, 4, 5, 24, 24, 8, 2, 0, 24, 12},
}};

// Checks each level against the block's limits on the way, and the totals of the block at the end.
void ValidateBlock(const BlockProfile& profile, const std::map<int, const LevelRecord*>& byLevel,
                   std::vector<std::string>& faults) {
    const int last = profile.first + 24;
    auto fault = [&](const char* field, const std::string& message) {
        faults.push_back(Formatted("levels %d-%d: %s: %s", profile.first, last, field, message.c_str()));
    };
    // The starting ends lie outside the moves and goals a valid level can have, so the first such
    // level replaces both.
    int minMoves = 1000, maxMoves = -1, minGoals = 1000, maxGoals = -1;
    int five = 0, boxes = 0, eggs = 0, balloons = 0, jugs = 0, grass = 0, letters = 0;
    for (int level = profile.first; level <= last; ++level) {
        auto it = byLevel.find(level);
        // Totals of an incomplete block would be wrong anyway, so they are not compared. Faults of
        // the levels before the gap stay in the list.
        if (it == byLevel.end()) return;  // already reported as missing
        const LevelRecord& r = *it->second;
        const int goals = static_cast<int>(r.goals.size());
        if (r.moves < profile.minMoves || r.moves > profile.maxMoves) {
            faults.push_back(LevelField(level, "moves",
                                        Formatted("%d is outside this block's %d to %d", r.moves,
                                                  profile.minMoves, profile.maxMoves)));
        }
        if (goals < profile.minGoals || goals > profile.maxGoals) {
            faults.push_back(LevelField(level, "goals",
                                        Formatted("%d goals; this block has %d to %d per level", goals,
                                                  profile.minGoals, profile.maxGoals)));
        }
        minMoves = std::min(minMoves, r.moves);
        maxMoves = std::max(maxMoves, r.moves);
        minGoals = std::min(minGoals, goals);
        maxGoals = std::max(maxGoals, goals);
        // A bool adds 1 or 0, so each sum counts levels.
        five += DealsAllColours(r);
        boxes += HasBoxes(r);
        eggs += !r.eggs.empty();
        balloons += !r.balloons.empty();
        jugs += !r.jugs.empty();
        grass += !r.grass.empty();
        letters += !r.letterBoxes.empty();
    }
    // An exact match, not just a limit: if the first block used 15 to 30 moves, each level would
    // pass, yet the block fails because none has 14.
    if (minMoves != profile.minMoves || maxMoves != profile.maxMoves) {
        fault("moves", Formatted("range %d to %d; the block's range is %d to %d", minMoves, maxMoves,
                                 profile.minMoves, profile.maxMoves));
    }
    if (minGoals != profile.minGoals || maxGoals != profile.maxGoals) {
        fault("goals", Formatted("%d to %d goals per level; the block has %d to %d", minGoals, maxGoals,
                                 profile.minGoals, profile.maxGoals));
    }
    // Too many levels with a thing are as much a fault as too few, so moving an obstacle from one
    // block to another shows up in both.
    auto count = [&](const char* field, const char* what, int have, int want) {
        if (have != want) fault(field, Formatted("%d levels %s; the block has %d", have, what, want));
    };
    count("colours", "deal all five colours", five, profile.fiveColours);
    count("boxes", "have boxes", boxes, profile.boxes);
    count("eggs", "have eggs", eggs, profile.eggs);
    count("balloons", "have balloons", balloons, profile.balloons);
    count("jugs", "have jugs", jugs, profile.jugs);
    count("grass", "have grass", grass, profile.grass);
    count("letterBoxes", "have letter boxes", letters, profile.letterBoxes);
}

// Checks that each obstacle is introduced at its set level, neither earlier nor later.
void ValidateFirstAppearances(const std::map<int, const LevelRecord*>& byLevel,
                              std::vector<std::string>& faults) {
    struct First {
        const char* field;
        int level;  // where it must first appear
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        bool (*has)(const LevelRecord&);
    };
    static const First firsts[] = {
        {"letterBoxes", 16, [](const LevelRecord& r) { return !r.letterBoxes.empty(); }},
        {"boxes[5]", 19, [](const LevelRecord& r) { return !r.boxes[5].empty(); }},
        {"eggs", 20, [](const LevelRecord& r) { return !r.eggs.empty(); }},
        {"boxes[0]", 21, [](const LevelRecord& r) { return !r.boxes[0].empty(); }},
        {"balloons", 25, [](const LevelRecord& r) { return !r.balloons.empty(); }},
        {"jugs", 26, [](const LevelRecord& r) { return !r.jugs.empty(); }},
        {"grass", 33, [](const LevelRecord& r) { return !r.grass.empty(); }},
        {"boxes[4]", 34, [](const LevelRecord& r) { return !r.boxes[4].empty(); }},
    };
    // The map runs in rising level order, so the first match is the lowest level. 0 stands for
    // "nowhere", which works because catalogue levels start at 1.
    auto firstWith = [&](auto has) {
        for (const auto& [level, record] : byLevel) {
            if (has(*record)) return level;
        }
        return 0;
    };
    for (const First& first : firsts) {
        const int found = firstWith(first.has);
        if (found != first.level) {
            // The fault is placed on the level where the obstacle turned up, or on the level that
            // should have it when it is nowhere.
            faults.push_back(
                found ? LevelField(found, first.field,
                                   Formatted("first appears here; it first appears at level %d", first.level))
                      : LevelField(first.level, first.field, "never appears; it first appears here"));
        }
    }
    // Box colours 1 to 3 arrive one by one between colour 0 (level 21) and colour 4 (level 34).
    int previous = 21;
    for (std::size_t c = 1; c <= 3; ++c) {
        // This lambda captures the colour, so it could not stand in the table of function pointers
        // above.
        const int found = firstWith([c](const LevelRecord& r) { return !r.boxes[c].empty(); });
        const std::string field = Formatted("boxes[%d]", static_cast<int>(c));
        if (found == 0) {
            faults.push_back(
                Formatted("catalogue: %s: box colour %d never appears", field.c_str(), static_cast<int>(c)));
        } else if (found <= previous || found >= 34) {
            faults.push_back(LevelField(found, field,
                                        Formatted("box colour %d first appears here; it belongs after "
                                                  "level %d and before level 34",
                                                  static_cast<int>(c), previous)));
        }
        // The larger value is kept so that a colour that comes too early does not lower the bar
        // for the next. With first appearances at 25, 22 and 24, the last two are both reported,
        // as each is still measured against 25.
        if (found) previous = std::max(previous, found);
    }
}

}  // namespace

// Goes by the number alone, so the caller must know that it is a catalogue level.
bool IsShapedLevel(int level) {
    return FindShape(level) != nullptr;
}

// The shape counts only at its own size: level 4 at 7 x 9 gives 43 slots, but at 8 x 8 the full
// 64. Holes a record lists for itself are not taken off here; CheckSlotLists does that.
int SlotCount(int level, int cols, int rows) {
    const Shape* shape = FindShape(level);
    if (shape && shape->cols == cols && shape->rows == rows) return cols * rows - shape->holes;
    return cols * rows;
}

// JSON refusals come back as one fault instead of an exception. On the early returns no entry has
// been read and `readable` has not been set here.
CatalogueLoad ParseCatalogue(std::string_view text, std::string_view sourceName) {
    CatalogueLoad load;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // The library counts bytes from 1 and LineAndColumn takes an offset from 0, hence the step
        // back; the test keeps a 0 from wrapping round. This handler must stand before the one for
        // json::exception, the base class, which has no byte position.
        const auto [line, column] = LineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0);
        load.faults.push_back(Formatted("%.*s:%d:%d: not valid JSON (%s)",
                                        static_cast<int>(sourceName.size()), sourceName.data(), line, column,
                                        error.what()));
        return load;
    } catch (const json::exception& error) {
        // A number too large for a double, among others: the library's other refusals.
        load.faults.push_back(Formatted("%.*s: not readable JSON (%s)", static_cast<int>(sourceName.size()),
                                        sourceName.data(), error.what()));
        return load;
    }
    if (!document.is_array()) {
        load.faults.push_back(Formatted("%.*s: the catalogue is a list of level objects",
                                        static_cast<int>(sourceName.size()), sourceName.data()));
        return load;
    }
    ReadCatalogueEntries(document, sourceName, load);
    return load;
}

// The caller must have made sure that the document is a list. An entry that cannot be read is
// reported and skipped, and the others are still read.
void ReadCatalogueEntries(const nlohmann::json& document, std::string_view sourceName, CatalogueLoad& load) {
    // Says that the list itself could be read, even if every entry in it turns out to be at fault.
    load.readable = true;
    int position = 0;
    for (const json& entry : document) {
        ++position;
        // contains() must come before the lookup, because operator[] on a constant object requires
        // the key to exist.
        if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_number_integer()) {
            load.faults.push_back(
                Formatted("%.*s: entry %d: not a level object with a whole-number \"level\"",
                          static_cast<int>(sourceName.size()), sourceName.data(), position));
            continue;
        }
        const long long number = entry["level"].get<long long>();
        // A number too large for the range becomes 0, so 250000 is shown as level 0, which
        // ValidateCatalogue refuses as outside 1 to 225.
        const int level = (number < -100000 || number > 100000) ? 0 : static_cast<int>(number);
        EntryReader read(entry, level, load.faults);
        LevelRecord record;
        record.level = level;
        record.moves = read.Int("moves");
        record.cols = read.Int("cols");
        record.rows = read.Int("rows");
        auto colours = entry.find("colours");
        if (colours == entry.end()) {
            read.List(json::array(), "colours");  // nothing to read: the validation reports the empty list
        } else {
            record.colours = read.List(*colours, "colours");
        }
        record.goals = read.Goals();
        for (const ObstacleKind& k : kObstacleKinds) {
            // Boxes are the one kind with several lists and two written forms, so they have their
            // own reader. The others fill their single list through the kind table.
            if (k.state == KindState::BoxColour)
                record.boxes = read.Boxes();
            else
                k.levelSlots(record, 0) = read.OptionalList(k.levelField);
        }
        record.holes = read.OptionalList("holes");
        record.chains = read.Keyed("chains", kChainKeys);
        record.boosters = read.Keyed("boosters", kBoosterKeys);
        record.seed = read.Seed();
        read.RejectUnknownKeys();
        // Asked after the last read, so that all faults of the entry are in. The number of a
        // dropped entry is kept so that CheckCatalogueText does not call the level missing as
        // well.
        if (read.ok()) {
            load.levels.push_back(std::move(record));
        } else {
            load.unreadLevels.push_back(level);
        }
    }
}

// For a level outside the catalogue: no shape, no exception for 135, and no limit on the level
// number.
std::vector<std::string> ValidateLevelEntry(const LevelRecord& record) {
    std::vector<std::string> faults;
    ValidateEntry(record, false, faults);
    return faults;
}

// Rules for single levels come first, then those for the set. The map points into `levels`, which
// stays in place for the whole call.
std::vector<std::string> ValidateCatalogue(const std::vector<LevelRecord>& levels) {
    std::vector<std::string> faults;
    std::map<int, const LevelRecord*> byLevel;
    for (const LevelRecord& record : levels) {
        if (record.level < 1 || record.level > kCatalogueSize) {
            faults.push_back(LevelField(record.level, "level", "outside 1 to 225"));
            continue;
        }
        // The first record of a number stays in the map; a later one is reported as a repeat and
        // its contents are not checked.
        if (!byLevel.emplace(record.level, &record).second) {
            faults.push_back(LevelField(record.level, "level", "appears twice"));
        }
    }
    for (int level = 1; level <= kCatalogueSize; ++level) {
        if (!byLevel.contains(level)) faults.push_back(LevelField(level, "level", "missing"));
    }
    for (const auto& [level, record] : byLevel) ValidateEntry(*record, true, faults);

    for (const LevelRecord& expected : FixedEntries()) {
        // A fixed level that is absent has been reported as missing already, so it is passed over.
        auto it = byLevel.find(expected.level);
        if (it != byLevel.end()) CompareFixed(expected, *it->second, faults);
    }

    ValidateFirstAppearances(byLevel, faults);

    // All twelve sizes CheckSize allows, and the numbers add up to the 225 levels. A level moved
    // to another size therefore shows as two faults, one size short and one over.
    static const std::map<std::pair<int, int>, int> kGridCounts{
        {{6, 6}, 1},  {{6, 7}, 3},  {{6, 8}, 17}, {{6, 9}, 4},  {{7, 6}, 3},  {{7, 7}, 20},
        {{7, 8}, 10}, {{7, 9}, 29}, {{8, 6}, 16}, {{8, 7}, 15}, {{8, 8}, 33}, {{8, 9}, 74},
    };
    std::map<std::pair<int, int>, int> grids;
    for (const auto& [level, record] : byLevel) ++grids[{record->cols, record->rows}];
    for (const auto& [grid, want] : kGridCounts) {
        // contains() first, because operator[] would add an entry for a size that no level uses.
        const int have = grids.contains(grid) ? grids[grid] : 0;
        if (have != want) {
            faults.push_back(Formatted("catalogue: grid %d x %d: %d levels; the catalogue has %d", grid.first,
                                       grid.second, have, want));
        }
    }

    for (const BlockProfile& profile : kProfile) ValidateBlock(profile, byLevel, faults);
    return faults;
}

std::vector<std::string> CheckCatalogueText(std::string_view text, std::string_view sourceName) {
    CatalogueLoad load = ParseCatalogue(text, sourceName);
    // Only the fault list is moved out; the levels and the unread numbers in `load` are still
    // needed below.
    std::vector<std::string> faults = std::move(load.faults);
    if (!load.readable) return faults;  // a file that is not a list has no levels to check
    for (std::string& rule : ValidateCatalogue(load.levels)) {
        // A level that failed to read is reported by its reading fault, not again as missing.
        const bool unreadLevel =
            std::any_of(load.unreadLevels.begin(), load.unreadLevels.end(),
                        [&](int level) { return rule == LevelField(level, "level", "missing"); });
        if (!unreadLevel) faults.push_back(std::move(rule));
    }
    return faults;
}

// The full form writes every obstacle field, the compact one only those that hold something.
// Either can be read back by ReadCatalogueEntries, to which an absent obstacle field is an empty
// list.
std::string DumpLevelEntry(const LevelRecord& r, EntryForm form) {
    using ordered = nlohmann::ordered_json;
    const bool compact = form == EntryForm::Compact;
    ordered goals = ordered::array();
    for (const Goal& goal : r.goals) goals.push_back(ordered::array({goal.kind, goal.count}));
    // ordered_json keeps the keys in the order they are added; the plain json type would sort them
    // by name.
    ordered level = ordered::object();
    level["level"] = r.level;
    level["moves"] = r.moves;
    level["cols"] = r.cols;
    level["rows"] = r.rows;
    level["colours"] = r.colours;
    level["goals"] = goals;
    for (const ObstacleKind& k : kObstacleKinds) {
        if (k.Lists() == 1) {
            const std::vector<int>& slots = LevelSlots(k, r, 0);
            if (!compact || !slots.empty()) level[k.levelField] = slots;
            continue;
        }
        // Several lists (one per box colour): all of them in order, or, compact, an object of
        // the ones that hold anything keyed by their number. The reader takes both.
        ordered lists = compact ? ordered::object() : ordered::array();
        for (std::size_t list = 0; list < k.Lists(); ++list) {
            const std::vector<int>& slots = LevelSlots(k, r, list);
            if (!compact) {
                lists.push_back(slots);
            } else if (!slots.empty()) {
                // Levels with boxes of colours 1 and 3 alone get {"1": [...], "3": [...]}, the
                // object form Boxes() reads.
                lists[std::to_string(list)] = slots;
            }
        }
        if (!compact || !lists.empty()) level[k.levelField] = lists;
    }
    // A level's own places, chains, boosters and seed, only when it has them, in either form.
    if (!r.holes.empty()) level["holes"] = r.holes;
    // `lists` and `names` must have the same length and order, since one index serves both.
    auto keyed = [&](const char* key, const auto& lists, const auto& names) {
        ordered object = ordered::object();
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (!lists[i].empty()) object[names[i]] = lists[i];
        if (!object.empty()) level[key] = object;
    };
    keyed("chains", r.chains, kChainKeys);
    keyed("boosters", r.boosters, kBoosterKeys);
    // Tests that a seed is there, not its value, so a seed of 0 is written too.
    if (r.seed) level["seed"] = *r.seed;
    // dump() without an indent gives a single line, which DumpCatalogue relies on for its layout.
    return level.dump();
}

std::string DumpCatalogue(const std::vector<LevelRecord>& levels) {
    // One level per line: the output stays readable and diffs well.
    std::string text = "[";
    for (const LevelRecord& r : levels) {
        // The text is longer than its opening bracket once a level has been added, so the comma
        // goes before every level but the first.
        text += text.size() > 1 ? ",\n" : "\n";
        text += DumpLevelEntry(r, EntryForm::Full);
    }
    // No levels give "[]" and a newline; otherwise the closing bracket gets its own line, so
    // adding a level at the end touches few lines.
    text += levels.empty() ? "]\n" : "\n]\n";
    return text;
}

}  // namespace board
