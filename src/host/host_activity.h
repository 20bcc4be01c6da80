#pragma once
// The calls the game makes into the phone host: static methods of the host class `AppActivity`,
// looked up by name. Three shapes exist: "()V", "()Z" and "(Ljava/lang/String;)V".
//
// A method the host does not have is skipped; a yes/no question then answers false. Calls are made
// on the main thread only.

#include <memory>
#include <string>

namespace host {

class HostActivity {
  public:
    virtual ~HostActivity() = default;

    // "()V"
    virtual void CallVoid(const char* method) = 0;
    // "()Z": true only when the host answers true.
    virtual bool CallBool(const char* method) = 0;
    // "(Ljava/lang/String;)V": the text goes over as a new host string.
    virtual void CallWithText(const char* method, const std::string& text) = 0;
};

// The installed host. Until one is installed every method counts as missing.
HostActivity& Host();
// Installs the host (nullptr goes back to none). Main thread, before the first call.
void InstallHost(std::unique_ptr<HostActivity> activity);

}  // namespace host
