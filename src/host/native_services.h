#pragma once
// The small host services the game asks for besides advertisements. NativeBridge and
// NativeAdNetwork offer them to the screens; these are the shared workings.

#include <string>

namespace host {

// True only when the host answers true; false when it cannot be asked.
bool InternetConnected();

// Logs the missing connection and asks the host to show its own message about it.
void ReportNoConnection();

// The event name that goes to the host for an analytics event `name`.
std::string AnalyticsEventName(const std::string& name, bool amazonVariant, bool testEvents);

// Sends one analytics event with this build's switches.
void SendAnalyticsEvent(const std::string& name);

// Records the host's report of a finished (or abandoned) in-app review.
void StoreReviewDone(bool done);

}  // namespace host
