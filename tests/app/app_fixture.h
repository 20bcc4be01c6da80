/*
 * Gives a test its own folder and a log it can search. SetUp creates the folder, empties the
 * process-wide line list and points the engine's log at it; TearDown detaches the log before
 * removing the folder. A fixture that overrides either hook has to call this version too, or the
 * sink and the folder outlive the test.
 */
#pragma once
// Shared by the application shell's tests: a fresh temporary folder and the captured log.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"

namespace apptest {

inline std::vector<std::string>& CapturedLog() {
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLine(const std::string& line) {
    CapturedLog().push_back(line);
}

// True when some captured line contains every one of `parts`.
inline bool LogHas(std::initializer_list<std::string> parts) {
    for (const std::string& line : CapturedLog()) {
        bool all = true;
        for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's inside this string, so dir_ is taken from it after the
        // call.
        std::string pattern = (std::filesystem::temp_directory_path() / "linkloop-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        CapturedLog().clear();
        engine::SetLogSink(&CaptureLine);
    }
    void TearDown() override {
        engine::SetLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order; sorting lets tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path dir_;
};

}  // namespace apptest
