/*
 * Converts a board to and from text: a "size COLS ROWS" line, then one line per row, top row
 * first, with one token per cell. Parsing runs from lines to tokens to a grid of places, and fills
 * the board only once every token has been accepted. CellFromToken and CellToken mirror each other
 * and share the kObstacleKinds table, so a change to one needs the same change in the other. Text
 * rows run downwards while slots are numbered upwards from the bottom row, so both directions flip
 * the rows.
 */
#include "src/board/board_text.h"

#include "src/board/kind_table.h"
#include "src/board/level_data.h"

#include <charconv>
#include <optional>
#include <vector>

namespace board {
namespace {

// Parsing and formatting both take the grid's origin from here, so a parsed cell sits exactly
// where FormatBoardText looks for it.
Point OriginPoint(int cols, int rows) {
    const Origin origin = GridOrigin(cols, rows);
    return {origin.x, origin.y};
}

// The text is a view into the caller's line, so a token must not outlive the text being parsed.
struct Token {
    std::string_view text;
    int column = 0;  // 1-based
};

// A token from the file, as a message quotes it: at most 40 characters (a whole line of garbage
// must not come back as a message of the same size), odd bytes as \xNN escapes.
std::string Quoted(std::string_view token) {
    constexpr std::size_t kShown = 40;
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and index outside the hex
        // table. As unsigned it splits into 14 and 9 and prints as \xE9.
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (token.size() > kShown) out += "...";
    out += '"';
    if (token.size() > kShown) out += " (" + std::to_string(token.size()) + " characters)";
    return out;
}

// Columns count bytes from the start of the line, a tab as one: in "  3-" the token is at column
// 3.
std::vector<Token> SplitTokens(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line lead to one last pass that finds nothing; this check keeps
        // it from adding an empty token.
        if (i > start) tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return tokens;
}

// A cell from its token (without the grass mark); nullopt for an unknown token.
std::optional<Cell> CellFromToken(std::string_view t) {
    Cell cell;
    // A chain is its colour digit and its direction: "3|" becomes tag 3 with rotation 90, "3-" the
    // same with rotation 0.
    if (t.size() == 2 && t[0] >= '0' && t[0] <= '4' && (t[1] == '-' || t[1] == '|')) {
        cell.tag = t[0] - '0';
        cell.rotation = t[1] == '|' ? 90.f : 0.f;
        return cell;
    }
    for (const ObstacleKind& k : kObstacleKinds) {
        if (!k.onCell) continue;
        if (k.state == KindState::None) {
            if (t != k.token) continue;
        } else {
            const std::string_view letter = k.token;
            // The length is compared first, so t.back() is never asked of an empty token. The
            // state is the last character's distance from the kind's first: if that is '1', a '3'
            // gives state 2.
            if (t.size() != letter.size() + 1 || !t.starts_with(letter) || t.back() < k.firstState ||
                t.back() > k.lastState)
                continue;
            cell.state = t.back() - k.firstState;
        }
        cell.tag = k.code;
        return cell;
    }
    if (t == "rk-" || t == "rk|") {
        cell.tag = kKindRocket;
        cell.rotation = t[2] == '|' ? 90.f : 0.f;
        return cell;
    }
    struct Plain {
        std::string_view token;
        int tag;
    };
    static constexpr Plain kPlain[] = {{"bm", kKindBomb}, {"fn", kKindFan}};
    for (const Plain& p : kPlain) {
        if (t == p.token) {
            cell.tag = p.tag;
            return cell;
        }
    }
    return std::nullopt;
}

// The whole text has to be a number: "8x" stops short of the end and "+8" or an overflowing value
// fails, all giving nullopt. "-3" does parse, so callers check the range themselves.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Located(std::string_view source, int line, int column, std::string_view what) {
    return std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           std::string(what);
}

// Level members a constructed board would carry for these cells.
void RecordObstacle(Board& board, int slot, const Cell& cell) {
    const ObstacleKind* k = FindObstacleKind(cell.tag);
    if (!k || !k->onCell) return;
    // Boxes keep a separate slot list for each colour, so their state picks the list; other
    // obstacles use list 0.
    const std::size_t list = k->state == KindState::BoxColour ? static_cast<std::size_t>(cell.state) : 0;
    k->boardSlots(board, list).push_back(slot);
}

}  // namespace

// Only a rotation of exactly 90 is written as "|"; a chain caught mid-turn at 45 comes out as "-".
std::string CellToken(const Cell& cell) {
    if (IsChainKind(cell.tag)) return std::to_string(cell.tag) + (cell.rotation == 90.f ? "|" : "-");
    if (const ObstacleKind* k = FindObstacleKind(cell.tag); k && k->onCell) {
        if (k->state == KindState::None) return k->token;
        return k->token + std::string(1, k->StateDigit(cell.state));
    }
    switch (cell.tag) {
        case kKindBomb:
            return "bm";
        case kKindRocket:
            return cell.rotation == 90.f ? "rk|" : "rk-";
        case kKindFan:
            return "fn";
        default:
            return "??";
    }
}

// Stops at the first fault and reports it with its line and column; result.ok is set only as the
// very last step.
BoardTextResult ParseBoardText(std::string_view text, std::string_view sourceName) {
    BoardTextResult result;
    auto fail = [&](int line, int column, std::string_view what) {
        result.error = Located(sourceName, line, column, what);
        return result;
    };

    // Lines with their numbers, comments and blank lines dropped.
    struct Line {
        std::string_view text;
        int number;
    };
    std::vector<Line> lines;
    int number = 0;
    // The <= gives empty text one pass, so number is at least 1, and counts the empty line after a
    // final newline.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        const std::size_t firstChar = line.find_first_not_of(" \t");
        // Skipped lines have already been counted, and kept lines retain their leading blanks, so
        // messages give the line and column seen in the file.
        if (firstChar != std::string_view::npos && line[firstChar] != '#') lines.push_back({line, number});
        start = end + 1;
    }
    if (lines.empty()) return fail(number, 1, "missing \"size COLS ROWS\" line");

    // The kept line has a character that is not blank, so there is at least one token and head[0]
    // exists for the message.
    const std::vector<Token> head = SplitTokens(lines[0].text);
    if (head.size() != 3 || head[0].text != "size")
        return fail(lines[0].number, head[0].column, "expected \"size COLS ROWS\"");
    const std::optional<int> cols = ParseCount(head[1].text);
    if (!cols || *cols < 1 || *cols > kMaxTextCols)
        return fail(lines[0].number, head[1].column, "columns must be 1 to " + std::to_string(kMaxTextCols));
    const std::optional<int> rows = ParseCount(head[2].text);
    if (!rows || *rows < 1 || *rows > kMaxTextRows)
        return fail(lines[0].number, head[2].column, "rows must be 1 to " + std::to_string(kMaxTextRows));

    const int rowCount = static_cast<int>(lines.size()) - 1;
    if (rowCount != *rows) {
        // Missing rows are reported at the end of the text, surplus ones at the first row too
        // many. Since lines[0] is the size line, with 2 rows declared that is lines[3].
        const int line = rowCount < *rows ? number : lines[static_cast<std::size_t>(*rows) + 1].number;
        return fail(line, 1,
                    "expected " + std::to_string(*rows) + " rows, found " + std::to_string(rowCount));
    }

    // Parse top row first, then number the slots bottom row first.
    struct Place {
        std::optional<Cell> cell;  // nullopt: a hole
        bool grass = false;
    };
    std::vector<Place> places(static_cast<std::size_t>(*cols * *rows));
    for (int r = 0; r < *rows; ++r) {
        const Line& line = lines[static_cast<std::size_t>(r) + 1];
        const std::vector<Token> tokens = SplitTokens(line.text);
        if (static_cast<int>(tokens.size()) != *cols) {
            // Points at the first surplus token, or just past the end of the line when cells are
            // missing.
            const int column = static_cast<int>(tokens.size()) > *cols
                                   ? tokens[static_cast<std::size_t>(*cols)].column
                                   : static_cast<int>(line.text.size()) + 1;
            return fail(
                line.number, column,
                "expected " + std::to_string(*cols) + " cells, found " + std::to_string(tokens.size()));
        }
        // With 9 rows the first line of cells is grid row 8 and the last is row 0.
        const int gridRow = *rows - 1 - r;
        for (int c = 0; c < *cols; ++c) {
            const Token& token = tokens[static_cast<std::size_t>(c)];
            std::string_view t = token.text;
            Place& place = places[static_cast<std::size_t>(c + gridRow * *cols)];
            // "3|*" is an upright chain of colour 3 on grass. The size check leaves a lone "*"
            // whole, so no empty token goes on to CellFromToken.
            if (t.size() > 1 && t.back() == '*') {
                place.grass = true;
                t.remove_suffix(1);
            }
            if (t == "..") {
                if (place.grass) return fail(line.number, token.column, "grass needs a cell, not a hole");
                continue;
            }
            place.cell = CellFromToken(t);
            if (!place.cell) return fail(line.number, token.column, "unknown token " + Quoted(token.text));
        }
    }

    Board& board = result.board;
    board.levelNumber = 0;
    board.GridCols = *cols;
    board.GridRows = *rows;
    board.LevelColours = {0, 1, 2, 3, 4};
    // Board starts out busy; these cells are already at rest, so the board is marked ready. Goals
    // and the moves counter keep their defaults.
    board.boardBackOpacity = kBoardReady;
    const Point origin = OriginPoint(*cols, *rows);
    for (int r = 0; r < *rows; ++r) {
        for (int c = 0; c < *cols; ++c) {
            Place& place = places[static_cast<std::size_t>(c + r * *cols)];
            if (!place.cell) continue;
            // Holes take no number: if a bottom row of three has a hole in the middle, its cells
            // are slots 0 and 1. Slots, HomePositions and Cells each grow by one per cell, which
            // keeps their indices equal.
            const int slot = board.CellCount();
            const Point at{origin.x + kCellPitch * static_cast<float>(c),
                           origin.y + kCellPitch * static_cast<float>(r)};
            place.cell->position = at;
            board.Slots.push_back(at);
            board.HomePositions.push_back(at);
            RecordObstacle(board, slot, *place.cell);
            board.Cells.push_back(*place.cell);
            if (place.grass) {
                board.GrassSlots.push_back(slot);
                GrassPatch grass;
                grass.position = at;
                board.Grass.push_back(grass);
            }
        }
    }
    result.ok = true;
    return result;
}

std::string FormatBoardText(const Board& board) {
    // A board without a usable size is written as 8 x 9, the defaults of Board itself.
    const bool sized = board.GridCols >= 1 && board.GridRows >= 1;
    const int cols = sized ? board.GridCols : 8;
    const int rows = sized ? board.GridRows : 9;
    const Point origin = OriginPoint(cols, rows);
    std::string out = "size " + std::to_string(cols) + " " + std::to_string(rows) + "\n";
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const Point at{origin.x + kCellPitch * static_cast<float>(c),
                           origin.y + kCellPitch * static_cast<float>(r)};
            std::string token = "..";
            // Cells are found by position, not by index, because they move during play. The first
            // visible cell at a place wins, and one that lies between places is not written.
            for (const Cell& cell : board.Cells) {
                if (cell.visible && SamePlace(cell.position, at)) {
                    token = CellToken(cell);
                    break;
                }
            }
            for (const GrassPatch& grass : board.Grass) {
                // Grass with no cell above it is left out, since the parser refuses "..*".
                if (grass.visible && SamePlace(grass.position, at) && token != "..") {
                    token += "*";
                    break;
                }
            }
            if (c > 0) out += ' ';
            out += token;
        }
        out += '\n';
    }
    return out;
}

}  // namespace board
