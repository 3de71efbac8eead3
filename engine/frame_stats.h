#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a window run measured: how long the work of each drawn frame took (events, the
// clock's work and drawing, not the wait for the display or for the next frame), which
// renderer drew, and how much processor time the whole process used meanwhile.
class FrameStats {
 public:
  // Starts the wall clock and the processor clock of the run.
  void begin();
  void addFrame(double workMs) { frameMs_.push_back(workMs); }
  void setRenderer(std::string name) { renderer_ = std::move(name); }

  size_t frames() const { return frameMs_.size(); }
  // The median and the 99th percentile of the frame work, in ms (0 without frames).
  double medianMs() const { return percentile(0.5); }
  double p99Ms() const { return percentile(0.99); }
  // Processor time of every thread since begin, as a percentage of one core.
  double cpuPercent() const;
  // "stats: frames N, frame ms median X p99 Y, renderer NAME, cpu% Z"
  std::string line() const;

 private:
  double percentile(double q) const;
  std::vector<double> frameMs_;
  std::string renderer_ = "none";
  double wallStartS_ = 0, cpuStartS_ = 0;
};

}  // namespace engine
