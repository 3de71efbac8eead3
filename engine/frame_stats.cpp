/*
 * Times a run of frames and turns the figures into text. begin() marks where the wall and
 * processor clocks start, addFrame() files each frame's work under the run and under the open
 * section, and section() charges the time since the last switch to the section being left before
 * opening the next. line() reads the clocks without closing anything, so it can be called in the
 * middle of a run.
 */
#include "engine/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// User plus system time summed over the threads of the process, so it can grow faster than the
// wall clock and cpuPercent() can pass 100.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

}  // namespace

void FrameStats::begin() {
  frameMs_.clear();
  wallStartS_ = wallSeconds();
  cpuStartS_ = cpuSeconds();
  openWallS_ = wallStartS_;
  openCpuS_ = cpuStartS_;
}

void FrameStats::addFrame(double workMs) {
  frameMs_.push_back(workMs);
  if (open_ >= 0) sections_[static_cast<size_t>(open_)].frameMs.push_back(workMs);
}

void FrameStats::closeSection() {
  double wall = wallSeconds(), cpu = cpuSeconds();
  if (open_ >= 0) {
    Section& s = sections_[static_cast<size_t>(open_)];
    s.wallS += wall - openWallS_;
    s.cpuS += cpu - openCpuS_;
  }
  // The marks move even when no section was open, so time spent before the first section is not
  // charged to it.
  openWallS_ = wall;
  openCpuS_ = cpu;
}

void FrameStats::section(const std::string& name) {
  closeSection();
  auto it = std::find_if(sections_.begin(), sections_.end(),
                         [&](const Section& s) { return s.name == name; });
  // A name seen before reopens its entry, and its stretches add up. The open section is kept as an
  // index because this insertion can move the vector's elements.
  if (it == sections_.end()) it = sections_.insert(sections_.end(), Section{name, {}, 0, 0});
  open_ = static_cast<int>(it - sections_.begin());
}

// Takes the nearest rank of a sorted copy. With 10 samples, q 0.99 gives 8.91 + 0.5, cut to index
// 9, the largest; q 0.5 gives 4.5 + 0.5, index 5. An empty list must leave first, since size() - 1
// would wrap around.
double FrameStats::percentile(const std::vector<double>& ms, double q) {
  if (ms.empty()) return 0;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  auto i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

double FrameStats::cpuPercent() const {
  double wall = wallSeconds() - wallStartS_;
  return wall > 0 ? 100.0 * (cpuSeconds() - cpuStartS_) / wall : 0;
}

std::string FrameStats::line() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "stats: frames %zu, frame ms median %.2f p99 %.2f, renderer %s, cpu%% %.1f",
                frames(), medianMs(), p99Ms(), renderer_.c_str(), cpuPercent());
  std::string out = buf;
  const double wallNow = wallSeconds(), cpuNow = cpuSeconds();
  for (size_t i = 0; i < sections_.size(); ++i) {
    // A copy, so the running stretch is added for this report only and is not counted again when
    // the section closes.
    Section s = sections_[i];
    if (static_cast<int>(i) == open_) {  // the open section runs up to now
      s.wallS += wallNow - openWallS_;
      s.cpuS += cpuNow - openCpuS_;
    }
    size_t n = s.frameMs.size();
    std::snprintf(buf, sizeof buf,
                  "\nstats %s: frames %zu in %.1f s, fps %.1f, frame ms median %.2f p99 %.2f, "
                  "cpu ms/frame %.2f",
                  s.name.c_str(), n, s.wallS, s.wallS > 0 ? static_cast<double>(n) / s.wallS : 0,
                  percentile(s.frameMs, 0.5), percentile(s.frameMs, 0.99),
                  n ? 1000.0 * s.cpuS / static_cast<double>(n) : 0);
    out += buf;
  }
  return out;
}

}  // namespace engine
