// Where the assets are found at run time, and what a missing folder or file says.

#include "engine/asset_reader.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

// The link /proc/self/exe names the running executable on Linux, and canonical resolves it, so the
// result does not depend on the working directory or on a symlink used to start the tests.
fs::path TestBinaryFolder() {
    return fs::canonical("/proc/self/exe").parent_path();
}

class AssetReaderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shell that starts the tests may have this variable set, and the base set-up does not
        // touch it. A leftover value would answer every lookup made with an empty option.
        unsetenv("LINKLOOP_ASSETS");
        // The process id keeps two test processes running at once out of each other's folder.
        // Tests within one process reuse the path, which TearDown removes after each of them.
        scratch_ = fs::temp_directory_path() / ("linkloop-assets-" + std::to_string(getpid()));
        fs::create_directories(scratch_);
    }
    void TearDown() override {
        unsetenv("LINKLOOP_ASSETS");
        fs::remove_all(scratch_);
        for (const fs::path& made : made_) fs::remove_all(made);
        EngineTest::TearDown();
    }
    // A folder beside the test binary, removed afterwards.
    fs::path MakeBesideBinary(const fs::path& relative, const fs::path& removeAt) {
        // What is created and what is removed may differ: for "../share/linkloop/assets" the
        // caller passes "../share" as removeAt, so the parent folders made on the way go too.
        const fs::path folder = TestBinaryFolder() / relative;
        fs::create_directories(folder);
        made_.push_back(TestBinaryFolder() / removeAt);
        // The folder has to exist before canonical can resolve it. Resolving also drops the "..",
        // so bin/../share becomes the plain share path.
        return fs::canonical(folder);
    }
    fs::path scratch_;
    std::vector<fs::path> made_;
};

TEST_F(AssetReaderTest, TheOptionComesFirstThenTheEnvironment) {
    const fs::path fromOption = scratch_ / "option";
    const fs::path fromEnv = scratch_ / "env";
    fs::create_directories(fromOption);
    fs::create_directories(fromEnv);
    setenv("LINKLOOP_ASSETS", fromEnv.c_str(), 1);
    // Both folders exist, so only the order of precedence can decide here. The empty option in the
    // next call counts as not given and lets the variable answer.
    EXPECT_EQ(engine::FindAssetFolder(fromOption.string()), fromOption.string());
    EXPECT_EQ(engine::FindAssetFolder(""), fromEnv.string());
    EXPECT_TRUE(CapturedLog().empty());
}

// A folder that was asked for by name is used as asked, and the log says it is not there.
TEST_F(AssetReaderTest, AMissingNamedFolderIsSaidOnce) {
    const std::string missing = (scratch_ / "nowhere").string();
    // A missing folder named by the option is still returned, with no fall-through to a later
    // place.
    EXPECT_EQ(engine::FindAssetFolder(missing), missing);
    ASSERT_EQ(CapturedLog().size(), 1u);
    EXPECT_NE(CapturedLog()[0].find(missing + " (from --assets) is missing"), std::string::npos);
    // Cleared so that the count of one below belongs to the second lookup alone.
    CapturedLog().clear();
    setenv("LINKLOOP_ASSETS", missing.c_str(), 1);
    EXPECT_EQ(engine::FindAssetFolder(""), missing);
    ASSERT_EQ(CapturedLog().size(), 1u);
    EXPECT_NE(CapturedLog()[0].find(missing + " (from LINKLOOP_ASSETS) is missing"), std::string::npos);
}

// Beside the binary: installed (bin/ beside share/) before a build tree's assets/; with neither,
// one line names both places. One test, since it makes and removes the folders it looks for.
TEST_F(AssetReaderTest, BesideTheBinaryTheInstalledFolderComesBeforeTheBuildTrees) {
    const std::string installed = (TestBinaryFolder().parent_path() / "share/linkloop/assets").string();
    const std::string built = (TestBinaryFolder() / "assets").string();
    ASSERT_FALSE(fs::exists(installed));
    ASSERT_FALSE(fs::exists(built));
    engine::FindAssetFolder("");
    ASSERT_EQ(CapturedLog().size(), 1u);
    EXPECT_NE(CapturedLog()[0].find(installed), std::string::npos) << CapturedLog()[0];
    EXPECT_NE(CapturedLog()[0].find(built), std::string::npos) << CapturedLog()[0];
    EXPECT_NE(CapturedLog()[0].find("--assets DIR or LINKLOOP_ASSETS"), std::string::npos);
    CapturedLog().clear();

    // Each folder is made before the search runs (the two sides of one comparison may be evaluated
    // in either order).
    const std::string builtMade = MakeBesideBinary("assets", "assets").string();
    EXPECT_EQ(engine::FindAssetFolder(""), builtMade);
    const std::string installedMade = MakeBesideBinary("../share/linkloop/assets", "../share").string();
    EXPECT_EQ(engine::FindAssetFolder(""), installedMade);
    EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(AssetReaderTest, OpensNamesInsideTheFolderAndAbsoluteNamesAsTheyAre) {
    std::string bytes;
    ASSERT_TRUE(engine::ReadAsset("spark.plist", "particle file", bytes));
    // Read past the engine and in binary mode, so the comparison is with the file's exact bytes.
    std::ifstream direct(LINKLOOP_TEST_FIXTURES "/engine/spark.plist", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(direct)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, expected);
    // This folder is never created, so the next read can succeed only if an absolute name bypasses
    // the asset folder.
    engine::SetAssetFolder((scratch_ / "elsewhere").string());
    ASSERT_TRUE(engine::ReadAsset(LINKLOOP_TEST_FIXTURES "/engine/spark.plist", "particle file", bytes));
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(AssetReaderTest, AMissingFileIsOneLineWithThePathTried) {
    // The starting text shows that a failed read leaves the caller's buffer as it was.
    std::string bytes = "kept";
    EXPECT_FALSE(engine::ReadAsset("absent.png", "picture", bytes));
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(engine::OpenAsset("absent.mp3", "sound"), nullptr);
    // One line from each failed call; the second argument of the call supplies the noun, "picture"
    // or "sound".
    ASSERT_EQ(CapturedLog().size(), 2u);
    EXPECT_NE(CapturedLog()[0].find("cannot read picture " LINKLOOP_TEST_FIXTURES "/engine/absent.png"),
              std::string::npos)
        << CapturedLog()[0];
    EXPECT_NE(CapturedLog()[1].find("cannot read sound " LINKLOOP_TEST_FIXTURES "/engine/absent.mp3"),
              std::string::npos)
        << CapturedLog()[1];
}

}  // namespace
}  // namespace engine_test
