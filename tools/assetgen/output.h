#pragma once
// The folder that assets are written into, and the record of written images
// that the contact sheet is made from. Safe to use from every job thread.

#include <cairo.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Output {
 public:
  explicit Output(std::filesystem::path root);

  // Full path of `relative` inside the folder, with its parent folders made.
  std::filesystem::path prepare(const std::string& relative);
  // Writes a PNG; `review` puts it on the contact sheet.
  void writePng(cairo_surface_t* surface, const std::string& relative, bool review = true);
  // Counts a file written by other means (sounds, copied fonts).
  void noteFile();

  std::vector<std::string> reviewedImages() const;  // sorted by path
  int filesWritten() const;

 private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::vector<std::string> reviewed_;
  int files_ = 0;
};

}  // namespace assetgen
