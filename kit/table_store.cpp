#include "kit/table_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/json_reader.h"
#include "engine/printable_text.h"

namespace kit {
namespace {

// One whole line, written in one call so that lines from other threads do not interleave.
void complain(const std::string& line) {
  std::string text = "save/load: " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string errnoText(int err) { return std::strerror(err); }

// File names are fixed by the game; anything that could leave the folder is refused.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// "<record>.tmp-" and the six letters or digits that mkostemp put in.
bool isTempOf(std::string_view name, const std::string& fileName) {
  const std::string prefix = fileName + ".tmp-";
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Creates every missing folder of an absolute path, each readable by the user only.
bool makeFolders(const std::string& path, std::string& error) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string prefix = path.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = engine::printableText(prefix) + ": " + errnoText(errno);
      return false;
    }
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = engine::printableText(path) + " is not a folder";
    return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

enum class ReadStatus { Ok, Missing, Failed, NotAFile, TooLarge };

// Reads a record: only a regular file of at most TableStore::kMaxBytes. Opened without blocking,
// so a FIFO without a writer or a device in its place is found out instead of waited on.
ReadStatus readWhole(const std::string& path, std::string& out, int& err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    err = errno;
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadStatus::NotAFile;
  }
  if (info.st_size > TableStore::kMaxBytes) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same cap.
    if (out.size() > static_cast<std::size_t>(TableStore::kMaxBytes)) {
      ::close(fd);
      return ReadStatus::TooLarge;
    }
  }
  ::close(fd);
  return ReadStatus::Ok;
}

// The table in a record file; nothing when it is missing or cannot be read as one.
std::optional<nlohmann::json> readTable(const std::string& path) {
  std::string text;
  int err = 0;
  if (readWhole(path, text, err) != ReadStatus::Ok) return std::nullopt;
  engine::JsonRead read = engine::readJson(text, {.maxDepth = TableStore::kMaxDepth});
  if (!read.value || !read.value->is_object()) return std::nullopt;
  return std::move(*read.value);
}

// Saves of one folder take turns under an exclusive lock on the folder itself, across
// processes: no lock file of its own is left in the player's folder. The folder stays open for
// the store's life, so a save pays only for the lock.
class FolderLock {
 public:
  explicit FolderLock(int folderFd) : fd_(folderFd) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// Flushes the folder itself, so that the rename that just happened in it survives a power cut.
bool syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

TableStore::TableStore(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

TableStore::~TableStore() {
  if (folderFd_ >= 0) ::close(folderFd_);
}

std::optional<std::string> TableStore::defaultFolder(const std::string& org,
                                                     const std::string& app) {
  return defaultFolder(org, app, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<std::string> TableStore::defaultFolder(const std::string& org, const std::string& app,
                                                     const char* xdgDataHome, const char* home) {
  if (!isPlainFileName(app) || (!org.empty() && !isPlainFileName(org))) {
    complain("no data folder: bad app name '" + engine::printableText(org + "/" + app) +
             "'; running without saving");
    return std::nullopt;
  }
  std::string base;
  if (isAbsolute(xdgDataHome)) {
    base = xdgDataHome;
  } else if (isAbsolute(home)) {
    base = std::string(home) + "/.local/share";
  } else {
    complain(
        "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path; running without "
        "saving");
    return std::nullopt;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base == "/" ? "" : base;
  if (!org.empty()) folder += "/" + org;
  folder += "/" + app;
  std::string error;
  if (!makeFolders(folder, error)) {
    complain("no data folder: cannot create " + error + "; running without saving");
    return std::nullopt;
  }
  return folder + "/";
}

std::string TableStore::pathOf(const std::string& fileName) const { return folder_ + fileName; }

UnflushedRecord::UnflushedRecord(UnflushedRecord&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

UnflushedRecord& UnflushedRecord::operator=(UnflushedRecord&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::move(other.folder_);
  }
  return *this;
}

UnflushedRecord::~UnflushedRecord() {
  if (fd_ >= 0) ::close(fd_);
}

bool TableStore::save(const std::string& fileName, const nlohmann::json& table) {
  nlohmann::json copy = table;
  auto record = replace(fileName, copy);
  return record && makeDurable(std::move(*record));
}

void TableStore::reportFailure(const std::string& problem) {
  // A folder that stays read-only or full would otherwise cost a line at every score change.
  if (!failureSaid_.exchange(true)) complain(problem);
}

std::optional<UnflushedRecord> TableStore::replace(const std::string& fileName,
                                                   nlohmann::json& table, const Merge& merge) {
  if (folder_.empty()) return std::nullopt;
  // A name or a table the store refuses is the caller's mistake: said every time.
  if (!isPlainFileName(fileName)) {
    complain("refused to save under '" + engine::printableText(fileName) +
             "': not a plain file name");
    return std::nullopt;
  }
  if (!table.is_object()) {
    complain("refused to save " + fileName + ": the table is not an object");
    return std::nullopt;
  }
  std::string problem;
  auto record = replaceOnce(fileName, table, merge, problem);
  if (record)
    failureSaid_ = false;
  else
    reportFailure(problem);
  return record;
}

bool TableStore::makeDurable(UnflushedRecord record) {
  if (record.empty()) return false;
  struct stat info {};
  // Replaced by a later save already: that one's flush makes the folder's state durable.
  if (::fstat(record.fd_, &info) == 0 && info.st_nlink == 0) return true;
  if (::fsync(record.fd_) != 0) {
    reportFailure("saved a record in " + engine::printableText(record.folder_) +
                  " but could not flush it to disk: " + errnoText(errno));
    return false;
  }
  if (!syncFolder(record.folder_)) {
    // The new record is in place but may not survive a power cut.
    reportFailure("saved a record in " + engine::printableText(record.folder_) +
                  " but could not flush its folder: " + errnoText(errno));
    return false;
  }
  return true;
}

std::optional<UnflushedRecord> TableStore::replaceOnce(const std::string& fileName,
                                                       nlohmann::json& table, const Merge& merge,
                                                       std::string& problem) {
  const std::string target = pathOf(fileName);
  if (folderFd_ < 0) folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FolderLock lock(folderFd_);
  if (merge) {
    try {
      // The file is still the one this store put there last: its table is known.
      struct stat now {};
      bool unchanged = lastSaved_.fileName == fileName && ::stat(target.c_str(), &now) == 0 &&
                       now.st_ino == lastSaved_.inode && now.st_dev == lastSaved_.device &&
                       now.st_ctim.tv_sec == lastSaved_.changed.tv_sec &&
                       now.st_ctim.tv_nsec == lastSaved_.changed.tv_nsec;
      merge(unchanged ? std::optional<nlohmann::json>(lastSaved_.table) : readTable(target), table);
    } catch (const nlohmann::json::exception& e) {
      problem = "cannot save " + fileName + ": " + engine::printableText(e.what());
      return std::nullopt;
    }
  }
  std::string text;
  try {
    text = table.dump();
  } catch (const nlohmann::json::exception& e) {
    problem = "cannot save " + fileName + ": " + engine::printableText(e.what());
    return std::nullopt;
  }
  text += '\n';

  // Temporary files that a killed save left are swept by every load and by a store's first
  // save; looking at every save would read the whole folder each time.
  if (!tempsSwept_.exchange(true)) removeStaleTemps(fileName);
  std::string temp;
  int fd = -1;
  // The lock tells loads and saves running now that this temporary file is in use. One that a
  // sweep of stale files removed before the lock was taken is given up for a new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    temp = target + ".tmp-XXXXXX";
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) break;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_nlink > 0) break;
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    problem = "cannot save " + fileName + " in " + engine::printableText(folder_) + ": " +
              errnoText(errno) + "; the previous record is kept";
    return std::nullopt;
  }
  const char* step = nullptr;
  if (!writeAll(fd, text)) {
    step = "write";
  } else if (::rename(temp.c_str(), target.c_str()) != 0) {
    step = "replace";
  }
  if (step != nullptr) {
    int err = errno;
    ::unlink(temp.c_str());
    ::close(fd);
    problem = "cannot save " + fileName + " (" + step + "): " + errnoText(err) +
              "; the previous record is kept";
    return std::nullopt;
  }
  struct stat info {};
  if (merge && ::fstat(fd, &info) == 0)
    lastSaved_ = {fileName, info.st_dev, info.st_ino, info.st_ctim, table};
  else
    lastSaved_ = {};
  // The file stays open (and locked) for its flush; the lock no longer matters once renamed.
  return UnflushedRecord(fd, folder_);
}

void TableStore::removeStaleTemps(const std::string& fileName) const {
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return;
  const int folderFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTempOf(entry->d_name, fileName)) continue;
    int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Only a plain file that no running save holds, and still the one under that name.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      ::unlinkat(folderFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

std::optional<nlohmann::json> TableStore::load(const std::string& fileName) {
  if (folder_.empty()) return std::nullopt;
  if (!isPlainFileName(fileName)) {
    complain("refused to load '" + engine::printableText(fileName) + "': not a plain file name");
    return std::nullopt;
  }
  removeStaleTemps(fileName);
  std::string text;
  int err = 0;
  switch (readWhole(pathOf(fileName), text, err)) {
    case ReadStatus::Missing:
      return std::nullopt;
    case ReadStatus::Failed:
      moveAside(fileName, "cannot be read (" + errnoText(err) + ")");
      return std::nullopt;
    case ReadStatus::NotAFile:
      moveAside(fileName, "is not a regular file");
      return std::nullopt;
    case ReadStatus::TooLarge:
      moveAside(fileName, "is larger than " + std::to_string(kMaxBytes / 1024) + " KiB");
      return std::nullopt;
    case ReadStatus::Ok:
      break;
  }
  engine::JsonRead read = engine::readJson(text, {.maxDepth = kMaxDepth});
  if (!read.value) {
    moveAside(fileName, "is damaged (" + read.error + ")");
    return std::nullopt;
  }
  nlohmann::json table = std::move(*read.value);
  if (!table.is_object()) {
    moveAside(fileName, "does not hold a table");
    return std::nullopt;
  }
  return table;
}

bool TableStore::keepCopyAside(const std::string& fileName, const std::string& reason) {
  if (folder_.empty() || !isPlainFileName(fileName)) return false;
  std::string text;
  int err = 0;
  if (readWhole(pathOf(fileName), text, err) != ReadStatus::Ok) {
    complain(fileName + " " + reason + "; no copy of it could be kept");
    return false;
  }
  for (int n = 1; n <= 10000; ++n) {
    std::string keptName = fileName + ".damaged-" + std::to_string(n);
    int fd = ::open(pathOf(keptName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    bool ok = writeAll(fd, text);
    ok = ::close(fd) == 0 && ok;
    if (ok) {
      complain(fileName + " " + reason + "; kept a copy of it as " + keptName);
      return true;
    }
    ::unlink(pathOf(keptName).c_str());
    break;
  }
  complain(fileName + " " + reason + "; no copy of it could be kept (" + errnoText(errno) + ")");
  return false;
}

void TableStore::moveAside(const std::string& fileName, const std::string& reason) {
  const std::string source = pathOf(fileName);
  for (int n = 1; n <= 10000; ++n) {
    std::string keptName = fileName + ".damaged-" + std::to_string(n);
    std::string kept = pathOf(keptName);
#ifdef RENAME_NOREPLACE
    int result = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE);
#else
    int result = -1;  // no such call here (the browser build's file system)
    errno = ENOSYS;
#endif
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // The file system cannot refuse to replace by itself: look first, then rename.
      struct stat info {};
      if (::lstat(kept.c_str(), &info) == 0) continue;
      result = ::rename(source.c_str(), kept.c_str());
    }
    if (result == 0) {
      complain(fileName + " " + reason + "; kept it as " + keptName + " and starting afresh");
      return;
    }
    if (errno != EEXIST) break;
  }
  complain(fileName + " " + reason + " and could not be moved aside (" + errnoText(errno) +
           "); starting afresh");
}

}  // namespace kit
