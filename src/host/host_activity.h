#pragma once
// The calls the game makes into the phone host: static methods of the host class `AppActivity`,
// looked up by name. Every method and its shape is named in host_methods.h; a call takes the
// method's constant, so only methods of the right shape can be called.
//
// A method the host does not have is skipped; a yes/no question then answers false. Calls are made
// on the main thread only.

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "src/host/host_methods.h"

namespace host {

// What the host shows over the game at the moment, as a player would see it.
enum class HostOverlay {
    None,      // nothing: the game's own screens take the taps
    Busy,      // something covers the game but cannot be tapped away yet
    Tappable,  // something covers the game; a tap at the given point gets past it
};

class HostActivity {
  public:
    virtual ~HostActivity() = default;

    // "()V"
    virtual void Call(VoidMethod method) = 0;
    // "()Z": true only when the host answers true.
    virtual bool Call(BoolMethod method) = 0;
    // "(Ljava/lang/String;)V": the text goes over as a new host string.
    virtual void Call(TextMethod method, const std::string& text) = 0;

    // Whether this host draws something over the game's scene (the desktop's simulated
    // advertisements); on Tappable, `tap` is where a player would tap (world coordinates) to get
    // past it. A phone host draws in its own views, beside the scene, and answers None.
    virtual HostOverlay OverlayOnTop(engine::Vec2& /*tap*/) { return HostOverlay::None; }
};

// The installed host. Until one is installed every method counts as missing.
HostActivity& Host();
// Installs the host (nullptr goes back to none). Main thread, before the first call.
void InstallHost(std::unique_ptr<HostActivity> activity);

}  // namespace host
