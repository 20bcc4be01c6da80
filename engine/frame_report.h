#pragma once
// Where frame time goes: the run loop times each frame's update, draw and present and files the
// times under the label of what was on screen ("play", "play + level complete"); screens time
// their builds. At the end the report gives, per label, the frame count and the 50th and 99th
// percentile and the maximum of each part, plus the longest screen build, as JSON and as one line.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FrameReport {
  public:
    // What is on screen now; asked once per frame. Without one, the running scene's name.
    using LabelSource = std::function<std::string()>;

    // One frame, in milliseconds. `intervalMs`: from this frame's start to the next one's (with a
    // window, the time the frame held the screen; 0 headless).
    // `cpuMs`: the processor time the thread spent on update and draw (< 0: not known); unlike the
    // times it does not grow while the thread waits for a core on a busy machine.
    void AddFrame(const std::string& label, double updateMs, double drawMs, double presentMs,
                  double intervalMs = 0, double cpuMs = -1);
    // This thread's processor time so far, in ms.
    static double ThreadCpuMs();
    // A screen (or popup) built in `ms`.
    void AddBuild(const std::string& screen, double ms);
    // Real time the run took, for the frames a second.
    void SetWallSeconds(double seconds) { wallSeconds_ = seconds; }

    int FrameCount() const { return frames_; }
    // Frames whose update, draw and present together took longer than `ms`, not counting the
    // frames labelled `except` (the splash, whose first frame loads everything).
    int FramesOver(double ms, const std::string& except = {}) const;

    std::string ToJson() const;
    // One line for the terminal and the log.
    std::string Summary() const;
    // False (and a log line) when the file cannot be written.
    bool WriteJson(const std::string& path) const;

    // Percentile `p` (0..1) of `values` (nearest rank); 0 for none.
    static double Percentile(std::vector<double> values, double p);

  private:
    struct Series {
        std::vector<double> update, draw, present, total, interval, cpu;
    };
    struct Build {
        int count = 0;
        double maxMs = 0;
    };
    std::map<std::string, Series> labels_;
    std::map<std::string, Build> builds_;
    std::vector<std::string> order_;  // labels in the order first seen
    int frames_ = 0;
    double wallSeconds_ = 0;
    struct Slow {
        std::string label;
        int frame;
        double ms;
    };
    std::vector<Slow> slowest_;  // the ten longest frames
};

// The report the run loop is filling (null when none is asked for).
FrameReport* ActiveFrameReport();
void SetActiveFrameReport(FrameReport* report);
void SetFrameLabelSource(FrameReport::LabelSource source);
// The label of what is on screen now.
std::string CurrentFrameLabel();

// Times a screen's build from construction to destruction into the active report, if any.
class BuildTimer {
  public:
    explicit BuildTimer(const char* screen);
    ~BuildTimer();
    BuildTimer(const BuildTimer&) = delete;
    BuildTimer& operator=(const BuildTimer&) = delete;

  private:
    const char* screen_;
    unsigned long long start_;
};

}  // namespace engine
