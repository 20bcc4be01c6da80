// The asset list reader: kinds, sizes and names with spaces; each malformed line reported by number.
#include <gtest/gtest.h>

#include <string>

#include "assets/asset_list.h"

namespace {

using assets::AssetKind;

TEST(AssetList, ReadsEveryKindAndReportsEachBrokenLine) {
    std::string error;
    const auto entries =
        assets::ReadAssetList(std::string(LINKLOOP_TEST_FIXTURES) + "/assets/names_with_faults.txt", &error);
    // Fatal on purpose: the loop below uses the same index for the six expected rows and would
    // read past them if more entries came back.
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        AssetKind kind;
        const char* name;
        int width, height;
    };
    // Only the picture carries a size; the other kinds must report 0 x 0. The effect's name holds
    // spaces, so it has to be read whole.
    const Expected expected[] = {
        {AssetKind::Picture, "PA_Chain10.png", 72, 72}, {AssetKind::Effect, "coin go effect.mp3", 0, 0},
        {AssetKind::Music, "BGSound.mp3", 0, 0},        {AssetKind::Particles, "PA_ChainPar.plist", 0, 0},
        {AssetKind::Font, "JELLEE-ROMAN.TTF", 0, 0},    {AssetKind::Text, "JELLEE-ROMAN-OFL.txt", 0, 0},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
        EXPECT_EQ(entries[i].name, expected[i].name) << i;
        EXPECT_EQ(entries[i].width, expected[i].width) << i;
        EXPECT_EQ(entries[i].height, expected[i].height) << i;
    }
    // The reader goes on after a fault and gathers them all in one string. The colons keep a
    // number from matching inside a longer one.
    for (const char* line : {":9:", ":10:", ":11:"})
        EXPECT_NE(error.find(line), std::string::npos) << line << " in " << error;
    EXPECT_EQ(error.find(":2:"), std::string::npos) << error;
}

TEST(AssetList, MissingFileGivesNoEntriesAndSaysSo) {
    std::string error;
    EXPECT_TRUE(assets::ReadAssetList("/nonexistent/names.txt", &error).empty());
    EXPECT_NE(error.find("/nonexistent/names.txt"), std::string::npos);
}

}  // namespace
