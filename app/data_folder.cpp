/*
 * Makes and checks the game's data folder, turning system errors into short phrases that fit the
 * one-line message.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/printable_text.h"

namespace fs = std::filesystem;

namespace app {

std::string dataFolderProblem(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link to nothing counts as existing and is reported
  // here.
  if (fs::exists(fs::symlink_status(path, ec)) && !fs::is_directory(path, ec))
    return "it is not a folder";
  // create_directories also returns false when it made nothing new, so only a set ec counts as a
  // failure; the folder test that follows settles the rest.
  if (!fs::is_directory(path, ec) && !fs::create_directories(path, ec) && ec) {
    if (ec == std::errc::not_a_directory || ec == std::errc::file_exists)
      return "a part of the path is not a folder";
    if (ec == std::errc::permission_denied) return "no permission to make it";
    if (ec == std::errc::read_only_file_system) return "it would be on a read-only file system";
    return "it cannot be made (" + ec.message() + ")";
  }
  if (!fs::is_directory(path, ec)) return "it is not a folder";
  // The record is written beside itself and renamed: writing and entering the folder is enough.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    if (errno == EROFS) return "it is on a read-only file system";
    if (errno == EACCES || errno == EPERM) return "no permission to write in it";
    return std::strerror(errno);
  }
  return "";
}

std::string dataFolderMessage(const std::string& path, const std::string& problem) {
  return "cannot use \"" + engine::printableText(path) + "\" as the data folder: " + problem;
}

}  // namespace app
