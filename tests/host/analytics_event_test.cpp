/*
 * Checks how an event name is built: the store prefix precedes the name, and the test prefix
 * precedes both.
 */
#include <gtest/gtest.h>

#include "src/host/native_services.h"

namespace {

struct EventCase {
    std::string name;
    bool amazon;
    bool test;
    std::string event;
};

TEST(AnalyticsEventName, PrefixesByBuildVariant) {
    // An empty name is not refused: it yields the bare prefix, as in Test_AS_ with both flags set.
    const EventCase cases[] = {
        {"Level_Won", false, false, "PS_Level_Won"},
        {"", false, false, "PS_"},
        {"Level_Won", true, false, "AS_Level_Won"},
        {"Level_Won", false, true, "Test_PS_Level_Won"},
        {"", true, true, "Test_AS_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::AnalyticsEventName(c.name, c.amazon, c.test), c.event)
            << c.name << " amazon=" << c.amazon << " test=" << c.test;
    }
}

}  // namespace
