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
}

double FrameStats::percentile(double q) const {
  if (frameMs_.empty()) return 0;
  std::vector<double> sorted = frameMs_;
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
  return buf;
}

}  // namespace engine
