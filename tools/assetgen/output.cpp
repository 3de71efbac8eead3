/*
 * Places generated files under one root folder and keeps the tally of them. Jobs on several
 * threads share it, so a mutex guards folder creation, the count and the review list, while PNG
 * encoding runs outside the lock.
 */
#include "tools/assetgen/output.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {

Output::Output(std::filesystem::path root) : root_(std::move(root)) {
  std::filesystem::create_directories(root_);
}

std::filesystem::path Output::prepare(const std::string& relative) {
  // The path must be relative, because joining an absolute one would discard the root.
  std::filesystem::path p = root_ / relative;
  std::lock_guard lock(mutex_);
  std::filesystem::create_directories(p.parent_path());
  return p;
}

void Output::writePng(cairo_surface_t* surface, const std::string& relative, bool review) {
  std::filesystem::path p = prepare(relative);
  // Write beside the target and rename, so a reader never sees half a file.
  std::filesystem::path tmp = p;
  tmp += ".part";
  // A failure throws before the rename, so an existing target stays intact and nothing is counted.
  if (cairo_surface_write_to_png(surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + p.string());
  std::filesystem::rename(tmp, p);
  std::lock_guard lock(mutex_);
  ++files_;
  if (review) reviewed_.push_back(relative);
}

void Output::noteFile() {
  std::lock_guard lock(mutex_);
  ++files_;
}

std::vector<std::string> Output::reviewedImages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> v = reviewed_;
  // Threads finish in varying order, so sorting gives the same list on every run.
  std::sort(v.begin(), v.end());
  return v;
}

int Output::filesWritten() const {
  std::lock_guard lock(mutex_);
  return files_;
}

}  // namespace assetgen
