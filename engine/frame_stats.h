#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a window run measured: how long the work of each drawn frame took (events, the
// clock's work and drawing, not the wait for the display or for the next frame), which
// renderer drew, and how much processor time the whole process used meanwhile. The run can
// be cut into named sections (the app names one per screen); each keeps its own figures.
class FrameStats {
 public:
  // Starts the wall clock and the processor clock of the run.
  void begin();
  void addFrame(double workMs);
  void setRenderer(std::string name) { renderer_ = std::move(name); }
  // Frames from now on count toward the section of that name (as well as the whole run).
  void section(const std::string& name);

  size_t frames() const { return frameMs_.size(); }
  // The median and the 99th percentile of the frame work, in ms (0 without frames).
  double medianMs() const { return percentile(frameMs_, 0.5); }
  double p99Ms() const { return percentile(frameMs_, 0.99); }
  // Processor time of every thread since begin, as a percentage of one core.
  double cpuPercent() const;
  // "stats: frames N, frame ms median X p99 Y, renderer NAME, cpu% Z", then one line per
  // section: "stats NAME: frames N in S s, fps F, frame ms median X p99 Y, cpu ms/frame C".
  std::string line() const;

 private:
  struct Section {
    std::string name;
    std::vector<double> frameMs;
    double wallS = 0, cpuS = 0;  // time spent in it so far
  };
  static double percentile(const std::vector<double>& ms, double q);
  void closeSection();
  std::vector<double> frameMs_;
  std::vector<Section> sections_;
  int open_ = -1;  // the section frames count toward, -1 before the first
  double openWallS_ = 0, openCpuS_ = 0;
  std::string renderer_ = "none";
  double wallStartS_ = 0, cpuStartS_ = 0;
};

}  // namespace engine
