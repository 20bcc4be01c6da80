// The desktop game's editor (--edit), run as a designer starts it: a new pack, a broken one, and a
// file that is not a pack at all open without a crash; the broken files are never written over.

#include <gtest/gtest.h>

#include "tests/common/game_process.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RunGame;
using testing_support::Scratch;

TEST(EditorGame, OpensNewBrokenAndUnreadablePacksAndLeavesThemAsTheyWere) {
    const fs::path dir = Scratch("linkloop-editor");
    const std::string broken = R"({"format": 1, "id": "b", "name": "B", "levels": [
{"level": 1, "moves": 60, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[6, 5]], "balloons": [10, 99]},
{"level": 3, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]], "ballons": [1]}
]})";
    std::ofstream(dir / "broken.json") << broken;
    std::ofstream(dir / "cut.json") << "{\"format\": 1,";
    struct Case {
        const char* file;
        const char* logged;  // a line the editor logs on opening it
    };
    const Case cases[] = {
        {"new.json", nullptr},
        {"broken.json", "editor: level 1: balloons: slot 99 is outside the 56 slots of this 7 x 8 board"},
        {"cut.json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const fs::path data = dir / (std::string("data-") + c.file);
        const fs::path shot = dir / (std::string(c.file) + ".png");
        ASSERT_EQ(RunGame({"--headless", "--edit", (dir / c.file).string(), "--data-dir", data.string(),
                           "--screenshot", shot.string(), "--at", "1", "--quit-after", "1.5"}),
                  0)
            << c.file;
        EXPECT_TRUE(fs::exists(shot)) << c.file;
        if (c.logged) {
            EXPECT_NE(ReadAll(data / "linkloop.log").find(c.logged), std::string::npos) << c.file;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "new.json"));  // nothing is written until Save
    EXPECT_EQ(ReadAll(dir / "broken.json"), broken);
    EXPECT_EQ(ReadAll(dir / "cut.json"), "{\"format\": 1,");
    fs::remove_all(dir);
}

}  // namespace
