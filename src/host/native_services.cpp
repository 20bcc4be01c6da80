/*
 * Turns the game's small requests into host calls: the connectivity check, the offline message and
 * analytics events. It also stores the review outcome in the settings.
 */
#include "src/host/native_services.h"

#include "engine/log.h"
#include "engine/settings_store.h"
#include "src/host/build_switches.h"
#include "src/host/host_activity.h"

namespace host {

bool InternetConnected() {
    return Host().Call(method::internetConnected);
}

void ReportNoConnection() {
    engine::Log("Internet Connected Error");
    Host().Call(method::internetConnectedError);
}

std::string AnalyticsEventName(const std::string& name, bool amazonVariant, bool testEvents) {
    // The test mark goes in front of the store prefix: "open" with both switches on becomes
    // "Test_AS_open".
    std::string event = (amazonVariant ? "AS_" : "PS_") + name;
    if (testEvents) event = "Test_" + event;
    return event;
}

void SendAnalyticsEvent(const std::string& name) {
    const std::string event = AnalyticsEventName(name, flgAmazon, Is_Test_Analytics);
    engine::Log("str_Test==%s", event.c_str());
    Host().Call(method::addAnalyticsData1, event);
}

// Flushed at once, so the outcome does not wait for a later settings write.
void StoreReviewDone(bool done) {
    auto& settings = engine::Settings();
    settings.SetBool("Is_Review_Done", done);
    settings.Flush();
}

}  // namespace host
