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
    void Call(host::VoidMethod method) override { calls.emplace_back(method.Name()); }
    bool Call(host::BoolMethod method) override {
        calls.emplace_back(method.Name());
        auto& queue = answers[method.Name()];
        if (queue.empty()) return fallback[method.Name()];
        const bool answer = queue.front();
        queue.pop_front();
        return answer;
    }
    void Call(host::TextMethod method, const std::string& text) override {
        calls.push_back(std::string(method.Name()) + ":" + text);
    }

    std::vector<std::string> calls;
    std::map<std::string, std::deque<bool>> answers;
    // What a method answers once its scripted answers are used up.
    std::map<std::string, bool> fallback;
};
