// assetgen: draws every image and synthesises every sound of the game into an
// assets folder, and copies the game's fonts beside them.
//
//   assetgen OUTPUT_DIR FONTS_DIR [--threads N] [--only TEXT]
//
// The same sources always give the same bytes: every random choice comes
// from a fixed seed and nothing depends on the clock or on thread order.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/assetgen/art.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"
#include "tools/assetgen/output.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: assetgen OUTPUT_DIR FONTS_DIR [--threads N] [--only TEXT]\n");
  return 2;
}

void copyFonts(const std::filesystem::path& from, assetgen::Output& out) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::path to = out.prepare("fonts/" + entry.path().filename().string());
    std::filesystem::copy_file(entry.path(), to, std::filesystem::copy_options::overwrite_existing);
    out.noteFile();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::filesystem::path outDir = argv[1], fontsDir = argv[2];
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string only;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--threads" && i + 1 < argc)
      threads = std::max(1, std::atoi(argv[++i]));
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else
      return usage();
  }
  auto start = std::chrono::steady_clock::now();
  try {
    assetgen::Fonts fonts(fontsDir.string());
    assetgen::Output out(outDir);
    assetgen::JobList list(out);
    assetgen::addAllArt(list, fonts);
    assetgen::addAllSounds(list);
    std::vector<assetgen::Job> jobs;
    for (auto& j : list.jobs())
      if (only.empty() || j.name.find(only) != std::string::npos) jobs.push_back(std::move(j));
    copyFonts(fontsDir, out);
    auto errors = assetgen::runJobs(std::move(jobs), threads);
    for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    if (only.empty()) assetgen::writeContactSheet(out, fonts, outDir / "contact_sheet.png");
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d files in %.2f s on %d threads\n", out.filesWritten(), secs, threads);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
