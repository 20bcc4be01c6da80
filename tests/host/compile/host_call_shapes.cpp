// Compiled by the host tests once per CALL_CASE: case 0 must compile, every other case must not.
// Each failing case is a mistake a caller could make with a host method.

#include <string>

#include "src/host/host_activity.h"

bool Calls(host::HostActivity& activity) {
#if CALL_CASE == 0
    // The right shapes.
    activity.Call(host::method::exitGame);
    activity.Call(host::method::gameImageShare, std::string("text"));
    return activity.Call(host::method::internetConnected);
#elif CALL_CASE == 1
    // A misspelt name.
    activity.Call(host::method::ShowRewardUnityAds);
    return false;
#elif CALL_CASE == 2
    // A yes/no answer read from a method that answers nothing.
    return activity.Call(host::method::initBanner);
#elif CALL_CASE == 3
    // A method that takes text called without it.
    activity.Call(host::method::addAnalyticsData1);
    return false;
#elif CALL_CASE == 4
    // A method constant made with the wrong shape.
    constexpr host::BoolMethod wrong{host::HostMethod::exitGame};
    return activity.Call(wrong);
#elif CALL_CASE == 5
    // A name written as text, as calls once were.
    activity.Call("exitGame");
    return false;
#endif
}
