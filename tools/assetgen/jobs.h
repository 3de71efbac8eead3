#pragma once
// The work list of the generator: independent jobs run on a pool of threads,
// plus helpers that turn image and sprite-sheet descriptions into jobs.

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/output.h"

namespace assetgen {

struct Job {
  std::string name;
  double cost;  // rough relative run time, so the longest jobs start first
  std::function<void()> run;
};

// A still image drawn in logical units onto a canvas scaled by `scale`
// pixels per unit. With `hiRes` an "@2x" file at twice the size is made too.
struct ImageSpec {
  std::string path;
  int width, height;
  bool hiRes;
  double cost;
  std::function<void(Canvas& canvas, double scale)> draw;
};

// A sprite sheet: `frames` equal frames laid out `columns` to a row, each
// drawn on its own canvas of frame size (frame index from 0).
struct SheetSpec {
  std::string path;
  int frameWidth, frameHeight, frames, columns;
  double costPerFrame;
  std::function<void(Canvas& frame, int index)> drawFrame;
  // With `hiRes` an "@2x" sheet of frames twice the size is made too, drawn by `drawScaled`
  // (given the pixels per unit; the frame's canvas is already scaled to units).
  bool hiRes = false;
  std::function<void(Canvas& frame, int index, double scale)> drawScaled = {};
  int edgeFade = 2;  // pixels faded out along every frame's border
};

class JobList {
 public:
  explicit JobList(Output& out) : out_(out) {}
  void add(Job job) { jobs_.push_back(std::move(job)); }
  void addImage(ImageSpec def);
  // Splits the frames over several jobs; the job that finishes last writes the sheet.
  void addSheet(SheetSpec def);
  std::vector<Job>& jobs() { return jobs_; }
  Output& output() { return out_; }

 private:
  Output& out_;
  std::vector<Job> jobs_;
};

// Runs every job on `threads` threads, longest first. Returns the messages of
// the jobs that failed (empty when all succeeded).
std::vector<std::string> runJobs(std::vector<Job> jobs, int threads);

// Inserts "@2x" before the extension.
std::string hiResName(const std::string& path);

}  // namespace assetgen
