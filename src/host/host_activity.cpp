#include "src/host/host_activity.h"

#include "engine/log.h"

namespace host {
namespace {

// No host at all, as in tools and tests that never install one: every method is missing.
class AbsentHost final : public HostActivity {
  public:
    void CallVoid(const char* method) override { Skip(method, "()V"); }
    bool CallBool(const char* method) override {
        Skip(method, "()Z");
        return false;
    }
    void CallWithText(const char* method, const std::string&) override {
        Skip(method, "(Ljava/lang/String;)V");
    }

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

void InstallHost(std::unique_ptr<HostActivity> activity) {
    Installed() = std::move(activity);
}

}  // namespace host
