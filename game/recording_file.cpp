/*
 * Moves recordings between disk and memory and checks relative names. Reading gathers the bytes
 * under a size limit and passes them to decodeRecording, which reports into the same problem text
 * as the checks before it. Writing encodes the game into a uniquely named temporary file, and only
 * a fully written and flushed one takes the final name; any failure removes it.
 */
#include "game/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

// Reads errno as it stands, so it must run before another system call can change it.
std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
  // A write may take only part of the bytes; `done` marks where the next one goes on.
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LoadedRecording readRecordingFile(const std::string& path) {
  LoadedRecording out;
  // Opening a FIFO without O_NONBLOCK would wait for a writer. The checks below use the open
  // descriptor, so they measure the very file that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    out.problem =
        errno == ENOENT ? "the recording is missing" : reason("the recording cannot be read");
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.problem = "the recording is not a regular file";
    return out;
  }
  if (st.st_size > kMaxRecordingBytes) {
    ::close(fd);
    out.problem = "the recording is too large";
    return out;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.problem = reason("the recording cannot be read");
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // It may have grown since it was measured.
    if (static_cast<long>(bytes.size()) > kMaxRecordingBytes) {
      ::close(fd);
      out.problem = "the recording is too large";
      return out;
    }
  }
  ::close(fd);
  out.recording = decodeRecording(bytes, out.problem);
  return out;
}

bool writeRecordingFile(const std::string& path, const GameRecording& r, std::string& error) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = reason("cannot write the recording");
    return false;
  }
  // Flushed before the rename, so the final name does not come to point at data still unwritten.
  bool ok = writeAll(fd, encodeRecording(r)) && ::fsync(fd) == 0;
  if (!ok) error = reason("cannot write the recording");
  // A close can report a late write error; an earlier error keeps its own text.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = reason("cannot write the recording");
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = reason("cannot put the recording in place");
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool plainRelativePath(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.back() == '/') return false;
  size_t start = 0;
  while (start <= relative.size()) {
    // Takes one step between slashes at a time: "a/../b" passes "a" and is refused at "..", and
    // "a//b" at its empty step.
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string step = relative.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    for (char c : step)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
        return false;
    start = end + 1;
  }
  return true;
}

}  // namespace game
