/*
 * Turns image and sheet descriptions into jobs and runs them on several threads. An image becomes
 * one job per resolution; a sheet is split into jobs that each draw a run of frames, and the last
 * to finish joins them into the file. Jobs share ownership of their description but hold a plain
 * pointer to the Output, which must outlive the run.
 */
#include "tools/assetgen/jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/assetgen/paint.h"

namespace assetgen {

std::string hiResName(const std::string& path) {
  size_t dot = path.rfind('.');
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

void JobList::addImage(ImageSpec def) {
  auto shared = std::make_shared<ImageSpec>(std::move(def));
  Output* out = &out_;
  for (int s = 1; s <= (shared->hiRes ? 2 : 1); ++s) {
    std::string file = s == 1 ? shared->path : hiResName(shared->path);
    add({file, shared->cost * s * s, [shared, out, s, file] {
           Canvas canvas(shared->width * s, shared->height * s);
           cairo_scale(canvas.cr(), s, s);
           shared->draw(canvas, s);
           out->writePng(canvas.surface(), file, s == 1);
         }});
  }
}

namespace {

struct SheetBuild {
  SheetSpec def;
  std::vector<std::unique_ptr<Canvas>> frames;
  std::atomic<int> chunksLeft{0};
};

void assembleSheet(SheetBuild& b, Output& out) {
  const SheetSpec& s = b.def;
  // Rounds up: 10 frames in 4 columns need (10 + 3) / 4 = 3 rows.
  int rows = (s.frames + s.columns - 1) / s.columns;
  Canvas sheet(s.frameWidth * s.columns, s.frameHeight * rows);
  for (int i = 0; i < s.frames; ++i) {
    cairo_set_source_surface(sheet.cr(), b.frames[i]->surface(), (i % s.columns) * s.frameWidth,
                             (i / s.columns) * s.frameHeight);
    cairo_paint(sheet.cr());
  }
  out.writePng(sheet.surface(), s.path);
}

}  // namespace

void JobList::addSheet(SheetSpec def) {
  if (def.hiRes && def.drawScaled) {
    SheetSpec hi = def;
    hi.path = hiResName(def.path);
    hi.frameWidth *= 2;
    hi.frameHeight *= 2;
    hi.costPerFrame *= 4;
    // Cleared so that the nested addSheet call queues the large sheet without entering this branch
    // again.
    hi.hiRes = false;
    hi.edgeFade = def.edgeFade * 2;
    hi.drawFrame = [draw = def.drawScaled](Canvas& c, int i) {
      cairo_scale(c.cr(), 2, 2);
      draw(c, i, 2);
    };
    addSheet(std::move(hi));
    def.drawFrame = [draw = def.drawScaled](Canvas& c, int i) { draw(c, i, 1); };
  }
  auto build = std::make_shared<SheetBuild>();
  build->def = std::move(def);
  const SheetSpec& s = build->def;
  build->frames.resize(s.frames);
  // Aim for chunks of similar cost; small sheets stay in one job.
  double total = s.costPerFrame * s.frames;
  // A total cost of 30 gives 7 chunks if there are that many frames. The sheet must have at least
  // one frame, or the upper bound of the clamp falls below the lower.
  int chunks = std::clamp(static_cast<int>(total / 4.0), 1, std::min(s.frames, 16));
  build->chunksLeft = chunks;
  Output* out = &out_;
  for (int c = 0; c < chunks; ++c) {
    // Neighbouring chunks share a boundary, so no frame is lost or drawn twice: 10 frames in 3
    // chunks split into 0-2, 3-5 and 6-9.
    int first = s.frames * c / chunks, last = s.frames * (c + 1) / chunks;
    add({s.path + " #" + std::to_string(c), s.costPerFrame * (last - first),
         [build, out, first, last] {
           const SheetSpec& sp = build->def;
           for (int i = first; i < last; ++i) {
             auto frame = std::make_unique<Canvas>(sp.frameWidth, sp.frameHeight);
             sp.drawFrame(*frame, i);
             // Sprites stand on whatever lies behind them; a frame whose flame or spark
             // reached its edge would show the frame's box.
             fadeEdges(*frame, sp.edgeFade);
             cairo_surface_flush(frame->surface());
             build->frames[i] = std::move(frame);
           }
           // Counts down after this chunk's frames are stored, so the job that reaches zero finds
           // them all. A chunk that throws does not count down, and the sheet is then not written.
           if (--build->chunksLeft == 0) assembleSheet(*build, *out);
         }});
  }
}

std::vector<std::string> runJobs(std::vector<Job> jobs, int threads) {
  // Costly jobs go first so that a long one does not start last and leave the other threads idle.
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const Job& a, const Job& b) { return a.cost > b.cost; });
  std::atomic<size_t> next{0};
  std::mutex errorMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i].run();
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
        errors.push_back(jobs[i].name + ": " + e.what());
      }
    }
  };
  std::vector<std::thread> pool;
  // The calling thread works too, so n - 1 threads are started, and no more than there are jobs to
  // share.
  int n = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
  for (int t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  return errors;
}

}  // namespace assetgen
