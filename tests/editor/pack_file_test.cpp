// Opening packs for editing (new, broken, partly unreadable) and saving them atomically: a save
// killed at any moment leaves the old pack or the new one, never a mix.

#include "src/editor/pack_file.h"

#include "src/editor/pack_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::IsEmpty;

// Opens and saves pack files in a fresh folder per test, which Folder empties first and names with
// the process id so that runs side by side do not meet. The opening tests write JSON by hand and
// compare the faults reported with those the document finds. The saving tests build packs with
// Pack and read them back. In the last one a child process saves over the same file again and
// again while the parent kills it and checks what is left.
fs::path Folder(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Gives the file's bytes unchanged, or an empty text when it cannot be opened.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every level carries the same number of moves, so two packs built with different moves differ in
// each level, and a file mixed from both would equal neither.
board::LevelPack Pack(int levels, int moves) {
    board::LevelPack pack;
    pack.id = "saved";
    pack.name = "Saved";
    for (int i = 1; i <= levels; ++i) {
        board::LevelRecord r = editor::NewLevel(i);
        r.moves = moves;
        for (int slot = 0; slot < 50; slot += 2) r.grass.push_back(slot);
        pack.levels.push_back(r);
    }
    return pack;
}

TEST(PackFile, AMissingFileOpensAsANewPackNamedAfterIt) {
    const fs::path dir = Folder("editor-new");
    const editor::OpenedPack opened = editor::OpenPackFile((dir / "My Levels.json").string());
    EXPECT_TRUE(opened.opened);
    EXPECT_TRUE(opened.isNew);
    // An id may hold only letters, digits, '-' and '_', so the space becomes '-'; the name keeps
    // it.
    EXPECT_EQ(opened.pack.id, "My-Levels");
    EXPECT_EQ(opened.pack.name, "My Levels");
    const editor::PackDocument doc(opened.pack);
    EXPECT_THAT(doc.Faults(), IsEmpty());  // a new pack starts with one level that plays
    fs::remove_all(dir);
}

TEST(PackFile, ABrokenPackOpensWithItsFaultsAndAPartlyUnreadOneIsNeverSavedOver) {
    const fs::path dir = Folder("editor-broken");
    const fs::path path = dir / "broken.json";
    std::ofstream(path) << R"({"format": 1, "id": "b", "name": "B", "levels": [
{"level": 1, "moves": 60, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]], "jugs": [56]},
{"level": 2, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3, 9], "goals": [[6, 3]]}
]})";
    editor::OpenedPack opened = editor::OpenPackFile(path.string());
    ASSERT_TRUE(opened.opened);
    // A value out of range is still a number that can be read and held, so nothing of the file is
    // lost and saving is allowed.
    EXPECT_FALSE(opened.keepsUnreadLevels);
    ASSERT_EQ(opened.pack.levels.size(), 2u);
    EXPECT_THAT(opened.faults, Contains("level 1: moves: 60 is outside 14 to 50"));
    EXPECT_THAT(opened.faults,
                Contains("level 1: jugs: slot 56 is outside the 56 slots of this 7 x 8 board"));
    EXPECT_THAT(opened.faults, Contains("level 2: colours: colour 9 is not 0 to 4"));
    // The document shows the same faults against its levels.
    const editor::PackDocument doc(opened.pack);
    EXPECT_EQ(doc.FaultsOfLevel(0).size(), 2u);
    // Only the first fault is checked, since this level also asks for 3 of kind 6 and lists no
    // balloons.
    EXPECT_EQ(doc.FaultsOfLevel(1).front().field, "colours");

    std::ofstream(path, std::ios::trunc) << R"({"format": 1, "id": "b", "name": "B", "levels": [
{"level": 1, "moves": "twenty", "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]]}
]})";
    opened = editor::OpenPackFile(path.string());
    EXPECT_TRUE(opened.opened);
    // Text where a number belongs cannot be held in the level. The flag tells the editor that
    // saving would drop something the file still has.
    EXPECT_TRUE(opened.keepsUnreadLevels);
    EXPECT_THAT(opened.faults, Contains("level 1: moves: not a whole number: \"twenty\""));

    std::ofstream(path, std::ios::trunc) << "{\"format\": 1,";
    opened = editor::OpenPackFile(path.string());
    EXPECT_FALSE(opened.opened);
    // With the JSON cut short no level can be read, so there is one fault for the file and none
    // for levels.
    ASSERT_EQ(opened.faults.size(), 1u);
    EXPECT_THAT(opened.faults[0], ::testing::HasSubstr("not valid JSON"));
    fs::remove_all(dir);
}

TEST(PackFile, SavedPacksOpenAgainAsTheyWere) {
    const fs::path dir = Folder("editor-save");
    const fs::path path = dir / "pack.json";
    const board::LevelPack pack = Pack(3, 22);
    std::string error;
    ASSERT_TRUE(editor::SavePackFile(pack, path.string(), error)) << error;
    const editor::OpenedPack opened = editor::OpenPackFile(path.string());
    EXPECT_THAT(opened.faults, IsEmpty());
    EXPECT_EQ(opened.pack.levels, pack.levels);
    EXPECT_EQ(opened.pack.id, pack.id);
    // Nothing but the pack is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // The folder does not exist: the save must fail and give a reason, not create the folder.
    EXPECT_FALSE(editor::SavePackFile(pack, (dir / "missing" / "pack.json").string(), error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

TEST(PackFile, ASaveKilledAtAnyMomentLeavesTheOldPackOrTheNew) {
    const fs::path dir = Folder("editor-kill");
    const fs::path path = dir / "pack.json";
    const board::LevelPack oldPack = Pack(400, 20);
    const board::LevelPack newPack = Pack(400, 30);
    std::string error;
    // A whole pack must be in place before the first round, so that every kill has something it
    // could damage.
    ASSERT_TRUE(editor::SavePackFile(oldPack, path.string(), error)) << error;
    int sawNew = 0;
    for (int round = 0; round < 25; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two packs by turns until it is killed, the new one first, and says so
            // after each save.
            close(saved[0]);
            std::string e;
            for (int i = 0;; ++i) {
                // Even turns save the new pack and odd turns the old one, so each save replaces
                // the file with different content.
                editor::SavePackFile(i % 2 ? oldPack : newPack, path.string(), e);
                const char done = 1;
                // Leaves at once without the clean-up a normal exit would run, which belongs to
                // the parent's test program.
                if (write(saved[1], &done, 1) != 1) _exit(1);
            }
        }
        // With the parent's copy closed, the read below returns 0 if the child dies before its
        // first save; kept open, it would wait for ever.
        close(saved[1]);
        // Once the first save is whole (however slow the build), killed at a moment that moves
        // through the saves that follow.
        char done = 0;
        ASSERT_EQ(read(saved[0], &done, 1), 1) << "round " << round;
        // From 500 microseconds in round 0 to 500 + 24 x 700 = 17300 in the last.
        usleep(static_cast<useconds_t>(500 + round * 700));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a save.
        kill(child, SIGKILL);
        close(saved[0]);
        int status = 0;
        // The file is read only once the child is gone, so no write can still be under way.
        waitpid(child, &status, 0);
        // Read directly and not with OpenPackFile, which would open a missing file as a new pack
        // and hide the loss.
        const board::PackLoad load = board::ReadLevelPack(Read(path), "pack.json");
        ASSERT_TRUE(load.Ok()) << "round " << round;
        const bool isOld = load.pack.levels == oldPack.levels;
        const bool isNew = load.pack.levels == newPack.levels;
        EXPECT_TRUE(isOld || isNew) << "round " << round;
        sawNew += isNew;
    }
    // Finding the old pack in every round would also pass the checks above, so at least one kill
    // must have left the new one.
    EXPECT_GT(sawNew, 0);  // the saves did run
    fs::remove_all(dir);
}

}  // namespace
