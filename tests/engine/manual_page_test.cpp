// The roff the programs write their manual pages in.

#include "engine/manual_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ManualPageTest, TextCannotTurnIntoRoffRequests) {
    // Roff takes a line starting with a dot or a quote as a request, so \& goes before it, after a
    // newline too, but not in mid-line. A backslash becomes \e, or \fB would switch to bold.
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"--window WxH", "\\-\\-window WxH"},
        {".hidden", "\\&.hidden"},
        {"'quoted", "\\&'quoted"},
        {"a\n.b\n'c", "a\n\\&.b\n\\&'c"},
        {"in the middle. and 'here'", "in the middle. and 'here'"},
        {"C:\\fB", "C:\\efB"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::RoffText(c.text), c.roff) << c.text;
}

TEST(ManualPageTest, APageHasItsHeaderNameSynopsisAndTaggedOptions) {
    engine::ManualPage page;
    page.name = "demo";
    page.section = "6";
    page.version = "1.2";
    page.summary = "a demo";
    page.synopsis = "demo [OPTION]...";
    engine::ManualSection options{
        "OPTIONS", {"Options:"}, {{"--size", "WxH", "how big"}, {"--quiet", "", "hush"}}};
    // The last field, true, makes this a subsection, written with .SS instead of .SH.
    engine::ManualSection sub{"demo run", {"Runs."}, {}, true};
    page.sections = {options, sub};
    const std::string roff = engine::WriteManualPage(page);
    // rfind from position 0 can match only at the start, so the header must come first, with the
    // name in capitals.
    EXPECT_EQ(roff.rfind(".TH \"DEMO\" \"6\" \"\" \"demo 1.2\"\n", 0), 0u) << roff;
    // Each part may be anywhere in the page. An option with an empty argument gets no italic part.
    for (const char* part :
         {".SH NAME\ndemo \\- a demo\n", ".SH SYNOPSIS\ndemo [OPTION]...\n",
          ".SH \"OPTIONS\"\n.PP\nOptions:\n", ".TP\n\\fB\\-\\-size\\fR \\fIWxH\\fR\nhow big\n",
          ".TP\n\\fB\\-\\-quiet\\fR\nhush\n", ".SS \"demo run\"\n.PP\nRuns.\n"})
        EXPECT_NE(roff.find(part), std::string::npos) << part << "\nin\n" << roff;
}

}  // namespace
