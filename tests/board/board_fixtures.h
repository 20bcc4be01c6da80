/*
 * Turns board text into a Board for tests, reporting a read or parse failure on the spot through
 * EXPECT and still returning whatever board the parser gave, so the calling test carries on.
 */
#pragma once
// Boards for the tests: from inline text or from tests/fixtures/board/.

#include "src/board/board_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace board::testing {

inline Board BoardFrom(const std::string& text) {
    BoardTextResult parsed = ParseBoardText(text, "inline");
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.board;
}

inline Board FixtureBoard(const std::string& name) {
    const std::string file = std::string(LINKLOOP_TEST_FIXTURES) + "/board/" + name;
    std::ifstream in(file);
    EXPECT_TRUE(in) << "missing fixture " << file;
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the source name that parse errors begin with.
    BoardTextResult parsed = ParseBoardText(text.str(), file);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.board;
}

}  // namespace board::testing
