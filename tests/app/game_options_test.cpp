/*
 * Feeds argument lists straight to the command-line parser and checks the ok flag, the options it
 * filled in and the error text, without starting a game. The lists hold arguments alone, with no
 * program name in front. Tests that need known screen names install them before parsing --open or
 * asking for the help text. The last test covers the choice of data folder, which depends on the
 * process environment, so it changes XDG_DATA_HOME and HOME and puts both back at the end.
 */
#include "src/app/game_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/app/game_run.h"
#include "src/app/named_screens.h"

namespace {

using linkloop::ParseGameOptions;

TEST(GameOptionsTest, DefaultsWithoutArguments) {
    const auto r = ParseGameOptions({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.windowWidth, 540);
    EXPECT_EQ(r.options.windowHeight, 960);
    EXPECT_EQ(r.options.speed, 1.0);
    EXPECT_FALSE(r.options.seed);
    // A negative time means no quit time was given. The command line cannot produce one itself, as
    // --quit-after -1 is refused further down.
    EXPECT_LT(r.options.quitAfter, 0);
    EXPECT_TRUE(r.options.screenshots.empty());
}

TEST(GameOptionsTest, EveryOptionIsRead) {
    // Mixes the two spellings, "--speed=2.5" and "--seed 4294967295", so both are covered in one
    // run. The seed is the largest 32-bit unsigned value; one more is among the refused lines
    // below.
    const auto r = ParseGameOptions({"--headless", "--window", "1080x2160", "--data-dir", "/tmp/x",
                                     "--speed=2.5", "--seed", "4294967295", "--screenshot", "a.png", "--at",
                                     "2", "--screenshot=b.png", "--at=0", "--quit-after", "6"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.windowWidth, 1080);
    EXPECT_EQ(o.windowHeight, 2160);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.speed, 2.5);
    EXPECT_EQ(o.seed, 4294967295u);
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(o.screenshots.size(), 2u);
    // An --at belongs to the screenshot named before it: a.png gets 2 and b.png gets 0. The
    // entries keep command-line order even though b.png is due first, and a time of 0 is accepted.
    EXPECT_EQ(o.screenshots[0].path, "a.png");
    EXPECT_EQ(o.screenshots[0].atSeconds, 2);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    EXPECT_EQ(o.screenshots[1].atSeconds, 0);
    EXPECT_EQ(o.quitAfter, 6);
    EXPECT_TRUE(ParseGameOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseGameOptions({"-h"}).options.help);
    // "--" ends the options.
    const auto ended = ParseGameOptions({"--headless", "--"});
    EXPECT_TRUE(ended.ok) << ended.error;
    EXPECT_TRUE(ended.options.headless);
    // The lower bound itself is allowed; the refused range message reads "from 0.01 to 1000".
    EXPECT_EQ(ParseGameOptions({"--speed", "0.01"}).options.speed, 0.01);
}

TEST(GameOptionsTest, BadCommandLinesAreRefusedWithAMessageNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        // Text the error must contain. It is usually the option, but a screenshot left without a
        // time is named by its file: with a.png, b.png and a single --at 1, the time goes to b.png
        // and the error mentions a.png.
        const char* mentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"-x"}, "-x"},
        {{"--", "--headless"}, "'--headless' follows --"},
        {{"--speed", "1e-300"}, "from 0.01 to 1000"},
        {{"--speed", "1001"}, "from 0.01 to 1000"},
        {{"level5"}, "level5"},
        {{"--window"}, "--window"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--window", "-540x960"}, "--window"},
        {{"--window", "99999x960"}, "--window"},
        {{"--speed", "0"}, "--speed"},
        {{"--speed", "fast"}, "--speed"},
        {{"--speed", "nan"}, "--speed"},
        {{"--speed", "2x"}, "--speed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--quit-after", "-1"}, "--quit-after"},
        {{"--at", "2"}, "--at"},
        {{"--screenshot", "a.png"}, "a.png"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, "a.png"},
        {{"--screenshot", "a.png", "--at", "1", "--at", "2"}, "--at"},
        {{"--headless=yes"}, "--headless"},
        {{"--data-dir="}, "--data-dir"},
        {{"--open", "no-such-screen"}, "no-such-screen"},
        {{"--open"}, "--open"},
    };
    for (const auto& c : cases) {
        const auto r = ParseGameOptions(c.args);
        // Labels a failure with the first argument, so every row needs at least one.
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(GameOptionsTest, HelpListsEveryOption) {
    // Installed before the help text is built. With an empty screen list the last loop would run
    // zero times and check nothing.
    InstallNamedAppScreens();
    const std::string help = linkloop::GameOptionsHelp();
    for (const char* name :
         {"--headless", "--window WxH", "--data-dir DIR", "--speed X", "--seed N", "--screenshot FILE",
          "--at SECONDS", "--quit-after SECONDS", "--open NAME", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // The screens --open takes are listed with it.
    for (const NamedScreen& screen : NamedScreens()) EXPECT_NE(help.find(screen.name), std::string::npos);
}

TEST(GameOptionsTest, OpenTakesAListedScreenOrList) {
    InstallNamedAppScreens();
    // "list" is accepted beside the screen names and stored unchanged, so whoever reads the option
    // has to tell it from a screen.
    for (const char* name : {"splash", "home", "list"}) {
        const auto r = ParseGameOptions({"--open", name});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.options.open, name);
    }
}

TEST(GameOptionsTest, DataFolderFollowsTheOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because setenv and unsetenv may invalidate what getenv returned. After
    // this the old pointers serve only to tell an unset variable from an empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // An absolute XDG path wins and gets "/linkloop" appended. Unset, empty or relative, it gives
    // way to HOME with "/.local/share/linkloop". An override is returned as it stands, with
    // nothing appended, and with no source at all the result is empty.
    const struct {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* override;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "", "/x/data/linkloop"},
        {nullptr, "/home/p", "", "/home/p/.local/share/linkloop"},
        {"", "/home/p", "", "/home/p/.local/share/linkloop"},
        {"relative", "/home/p", "", "/home/p/.local/share/linkloop"},
        {"/x/data", "/home/p", "/mine", "/mine"},
        {nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // Both variables are set or removed for every row, so nothing carries over from the row
        // before.
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(linkloop::DataFolder(c.override), c.expected);
    }
    // Restores the unset state too; setting an empty string instead would leave later tests a
    // different environment.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
