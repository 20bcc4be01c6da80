/*
 * Keeps the one host that the game's calls go to and hands it out through Host(). With none
 * installed, callers get a fallback whose calls just log and answer false, so no caller tests for
 * null.
 */
#include "src/host/host_activity.h"

#include "engine/log.h"

namespace host {
namespace {

// No host at all, as in tools and tests that never install one: every method is missing.
class AbsentHost final : public HostActivity {
  public:
    void Call(VoidMethod method) override { Skip(method.Name(), method.Signature()); }
    bool Call(BoolMethod method) override {
        Skip(method.Name(), method.Signature());
        return false;
    }
    void Call(TextMethod method, const std::string&) override { Skip(method.Name(), method.Signature()); }

  private:
    static void Skip(const char* method, const char* signature) {
        engine::Log("host: no host activity; %s%s skipped", method, signature);
    }
};

std::unique_ptr<HostActivity>& Installed() {
    static std::unique_ptr<HostActivity> installed;
    return installed;
}

}  // namespace

HostActivity& Host() {
    static AbsentHost absent;
    auto& installed = Installed();
    return installed ? *installed : static_cast<HostActivity&>(absent);
}

// The host being replaced is destroyed here, so a reference got earlier from Host() must not be
// kept across this call.
void InstallHost(std::unique_ptr<HostActivity> activity) {
    Installed() = std::move(activity);
}

}  // namespace host
