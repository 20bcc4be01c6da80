/*
 * Frame times are kept in vectors under each label, and the statistics are worked out only when
 * ToJson or Summary is called. AddFrame and AddBuild do the collecting; the two output methods
 * read the same data without changing it, so they can run more than once. A process-wide pointer
 * names the report in use, which BuildTimer looks up when it is destroyed.
 */
#include "engine/frame_report.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"

namespace engine {
namespace {

FrameReport* g_active = nullptr;
FrameReport::LabelSource& LabelSourceSlot() {
    static auto* source = new FrameReport::LabelSource();
    return *source;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

// {"p50": .., "p99": .., "max": ..}
std::string Spread(const std::vector<double>& v) {
    return "{\"p50\": " + Number(FrameReport::Percentile(v, 0.5)) +
           ", \"p99\": " + Number(FrameReport::Percentile(v, 0.99)) + ", \"max\": " + Number(Max(v)) + "}";
}

}  // namespace

double FrameReport::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, p = 0.5 gives rank 5 exactly, so index 5 steps back to 4, the fifth value; p
    // = 0.99 gives 9.9, index 9, the tenth. The clamp below covers a p above 1.
    const double rank = p * static_cast<double>(values.size());
    size_t i = static_cast<size_t>(rank);
    if (static_cast<double>(i) == rank && i > 0) --i;  // nearest rank: the ceil(p * n)-th value
    return values[std::min(i, values.size() - 1)];
}

double FrameReport::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void FrameReport::AddFrame(const std::string& label, double updateMs, double drawMs, double presentMs,
                           double intervalMs, double cpuMs) {
    auto [it, added] = labels_.try_emplace(label);
    // The map sorts labels by name, so the order of first appearance is kept separately, each
    // label once.
    if (added) order_.push_back(label);
    Series& s = it->second;
    const double total = updateMs + drawMs + presentMs;
    s.update.push_back(updateMs);
    s.draw.push_back(drawMs);
    s.present.push_back(presentMs);
    s.total.push_back(total);
    s.interval.push_back(intervalMs);
    // Unknown times are left out, so this series can be shorter than the others and its indexes
    // need not match theirs.
    if (cpuMs >= 0) s.cpu.push_back(cpuMs);
    ++frames_;
    slowest_.push_back({label, frames_, total});
    // At most eleven entries are sorted, longest first, so dropping the last removes the shortest;
    // Summary relies on the worst frame being in front.
    std::sort(slowest_.begin(), slowest_.end(), [](const Slow& a, const Slow& b) { return a.ms > b.ms; });
    if (slowest_.size() > 10) slowest_.pop_back();
}

void FrameReport::AddBuild(const std::string& screen, double ms) {
    Build& b = builds_[screen];
    ++b.count;
    b.maxMs = std::max(b.maxMs, ms);
}

// A frame of exactly `ms` is not counted, and `except` must match the whole label: excluding
// "splash" still counts "splash + popup".
int FrameReport::FramesOver(double ms, const std::string& except) const {
    int n = 0;
    for (const auto& [label, s] : labels_) {
        if (!except.empty() && label == except) continue;
        n += static_cast<int>(
            std::count_if(s.total.begin(), s.total.end(), [ms](double t) { return t > ms; }));
    }
    return n;
}

std::string FrameReport::ToJson() const {
    std::string out =
        "{\n  \"frames\": " + std::to_string(frames_) + ",\n  \"wall_seconds\": " + Number(wallSeconds_) +
        ",\n  \"fps\": " + Number(wallSeconds_ > 0 ? frames_ / wallSeconds_ : 0) +
        ",\n  \"frames_over_33ms_after_splash\": " + std::to_string(FramesOver(33.0, "splash")) +
        ",\n  \"screens\": {";
    bool first = true;
    for (const std::string& label : order_) {
        const Series& s = labels_.at(label);
        // The rate comes from the intervals, not the work done: 120 frames over 2000 ms give 60.
        // Headless intervals add up to 0, which is reported as 0.
        const double held = Sum(s.interval);
        out += std::string(first ? "" : ",") + "\n    " + Quoted(label) +
               ": {\"frames\": " + std::to_string(s.update.size()) + ", \"update_ms\": " + Spread(s.update) +
               ", \"draw_ms\": " + Spread(s.draw) + ", \"present_ms\": " + Spread(s.present) +
               ", \"frame_ms\": " + Spread(s.total) + ", \"update_draw_cpu_ms\": " + Spread(s.cpu) +
               ", \"fps\": " + Number(held > 0 ? 1000.0 * static_cast<double>(s.interval.size()) / held : 0) +
               "}";
        first = false;
    }
    out += "\n  },\n  \"builds\": {";
    first = true;
    std::string longest;
    // Starts below zero so that even a 0 ms build is taken as the longest; with no builds it stays
    // negative and gives null. On a tie the first name in map order stays.
    double longestMs = -1;
    for (const auto& [screen, b] : builds_) {
        out += std::string(first ? "" : ",") + "\n    " + Quoted(screen) +
               ": {\"count\": " + std::to_string(b.count) + ", \"max_ms\": " + Number(b.maxMs) + "}";
        first = false;
        if (b.maxMs > longestMs) {
            longestMs = b.maxMs;
            longest = screen;
        }
    }
    out += "\n  },\n  \"longest_build\": ";
    out +=
        longestMs < 0 ? "null" : "{\"screen\": " + Quoted(longest) + ", \"ms\": " + Number(longestMs) + "}";
    out += ",\n  \"slowest_frames\": [";
    first = true;
    for (const Slow& f : slowest_) {
        out += std::string(first ? "" : ",") + "\n    {\"frame\": " + std::to_string(f.frame) +
               ", \"screen\": " + Quoted(f.label) + ", \"ms\": " + Number(f.ms) + "}";
        first = false;
    }
    out += "\n  ]\n}\n";
    return out;
}

std::string FrameReport::Summary() const {
    std::vector<double> work, cpu;  // update + draw of every frame
    for (const auto& [label, s] : labels_) {
        // AddFrame fills both series together, so one index serves both. Present is left out here
        // but counts in the worst frame below.
        for (size_t i = 0; i < s.update.size(); ++i) work.push_back(s.update[i] + s.draw[i]);
        cpu.insert(cpu.end(), s.cpu.begin(), s.cpu.end());
    }
    std::string worst =
        slowest_.empty() ? "none" : Number(slowest_.front().ms) + " ms (" + slowest_.front().label + ")";
    std::string build = "none";
    double buildMs = -1;
    for (const auto& [screen, b] : builds_)
        if (b.maxMs > buildMs) {
            buildMs = b.maxMs;
            build = Number(b.maxMs) + " ms (" + screen + ")";
        }
    std::string line = "frame report: " + std::to_string(frames_) + " frames";
    if (wallSeconds_ > 0)
        line += " in " + Number(wallSeconds_) + " s, " + Number(frames_ / wallSeconds_) + " fps";
    line += "; update+draw p50 " + Number(Percentile(work, 0.5)) + " ms, p99 " +
            Number(Percentile(work, 0.99)) + " ms" +
            (cpu.empty() ? std::string() : " (processor time p99 " + Number(Percentile(cpu, 0.99)) + " ms)") +
            "; worst frame " + worst + "; " + std::to_string(FramesOver(33.0, "splash")) +
            " frames over 33 ms after the splash; longest build " + build;
    return line;
}

bool FrameReport::WriteJson(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << ToJson();
    // Closing flushes the buffered text, so the check after it catches a late write failure as
    // well as a failed open.
    out.close();
    if (!out) {
        Log("engine: cannot write the frame report %s", path.c_str());
        return false;
    }
    return true;
}

FrameReport* ActiveFrameReport() {
    return g_active;
}

// Only the pointer is stored: the report must stay alive until another one or null is set.
void SetActiveFrameReport(FrameReport* report) {
    g_active = report;
}

void SetFrameLabelSource(FrameReport::LabelSource source) {
    LabelSourceSlot() = std::move(source);
}

std::string CurrentFrameLabel() {
    if (LabelSourceSlot()) return LabelSourceSlot()();
    const Scene* scene = Director::Get().RunningScene();
    if (!scene) return "none";
    return scene->Name().empty() ? "scene" : scene->Name();
}

// Keeps the pointer, not the text, so `screen` must outlive the timer, as a string literal does.
BuildTimer::BuildTimer(const char* screen) : screen_(screen), start_(SDL_GetPerformanceCounter()) {}

// The report is looked up at the end, so a build that began before one was set is still filed with
// its full time.
BuildTimer::~BuildTimer() {
    if (!g_active) return;
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start_) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    g_active->AddBuild(screen_, ms);
}

}  // namespace engine
