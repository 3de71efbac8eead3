#pragma once
// A fresh, empty folder for one test (or one test process), removed with everything in it
// when the folder object goes.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  // Made under the system's temporary folder as PREFIX-XXXXXX; empty path when it cannot be.
  explicit TempFolder(const std::string& prefix = "quarrox-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  // The path of a file inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  bool made() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
