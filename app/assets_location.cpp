/*
 * Lists the folders that may hold the assets and picks the first that exists, starting from the
 * running program's own path as Linux gives it.
 */
#include "app/assets_location.h"

#include <system_error>

#include "app/build_info.h"

namespace fs = std::filesystem;

namespace app {

std::vector<fs::path> assetsCandidates(const fs::path& programDir) {
  std::vector<fs::path> list;
  if (!programDir.empty()) {
    list.push_back(programDir / "assets");
    list.push_back((programDir / install::kDataFromProgram).lexically_normal());
  }
  list.push_back(install::kDataDir);
  return list;
}

std::string findAssetsDir(const fs::path& programDir) {
  auto list = assetsCandidates(programDir);
  std::error_code ec;
  for (const auto& dir : list)
    if (fs::is_directory(dir, ec)) return dir.string();
  return list.back().string();
}

std::string defaultAssetsDir() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the empty path leaves the install prefix's folder as the only
  // candidate.
  return findAssetsDir(ec ? fs::path() : program.parent_path());
}

}  // namespace app
