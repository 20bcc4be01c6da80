#pragma once
// The host in a browser page. Ads are the desktop's simulated networks, drawn the same way (a
// banner strip, rewarded and interstitial overlays); for the rest the page does what a page can:
// sharing puts the text on the clipboard, the review and more-games links open in a new tab,
// analytics events go to the browser's console, vibration goes to the device when it has one, and
// "exitGame" leaves the page as it is (a page cannot close itself).

#include <memory>

#include "src/host/desktop/desktop_host.h"

namespace host {

std::unique_ptr<HostActivity> MakeWebHost(AdFill fill, bool offline);

}  // namespace host
