#pragma once
// A host for the C++ tests: scripted yes/no answers, every call recorded. It must only ever be
// called on the main thread, so it has no lock: a call from another thread is a race the thread
// sanitizer reports.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "src/host/host_activity.h"

class RecordingHost final : public host::HostActivity {
  public:
    void CallVoid(const char* method) override { calls.emplace_back(method); }
    bool CallBool(const char* method) override {
        calls.emplace_back(method);
        auto& queue = answers[method];
        if (queue.empty()) return fallback[method];
        const bool answer = queue.front();
        queue.pop_front();
        return answer;
    }
    void CallWithText(const char* method, const std::string& text) override {
        calls.push_back(std::string(method) + ":" + text);
    }

    std::vector<std::string> calls;
    std::map<std::string, std::deque<bool>> answers;
    // What a method answers once its scripted answers are used up.
    std::map<std::string, bool> fallback;
};
