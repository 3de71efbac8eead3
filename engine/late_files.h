#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace engine {

// Asset files that are on their way: a page that shows its menu before the later screens' art
// and the music have downloaded names them here, each image with its pixel size, so that the
// game can place them and ask for them meanwhile. A file is pending from expect() until
// arrive(); a file that was never expected is simply there or missing.
class LateFiles {
 public:
  // `file` as the game names it (relative to the assets folder).
  void expect(const std::string& file, PixelSize size = {}) { files_[file] = size; }
  bool pending(const std::string& file) const { return files_.count(file) != 0; }
  // The pixel size of a pending image (nothing for a file that is not pending).
  std::optional<PixelSize> size(const std::string& file) const {
    auto it = files_.find(file);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  // The file is there now. False when it was not pending.
  bool arrive(const std::string& file) { return files_.erase(file) != 0; }
  bool empty() const { return files_.empty(); }

 private:
  std::map<std::string, PixelSize> files_;
};

}  // namespace engine
