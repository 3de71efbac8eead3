#pragma once
#include <optional>
#include <string>

#include "game/game_recording.h"

namespace game {

// Bytes a recording file may hold: a long game by hand takes a few hundred kilobytes at most.
inline constexpr long kMaxRecordingBytes = 4 * 1024 * 1024;

// A recording read from a file, or the one-line reason it cannot be watched.
struct LoadedRecording {
  std::optional<GameRecording> recording;
  std::string problem;
};

// Reads only a regular file of at most kMaxRecordingBytes, opened without blocking or
// following a link at its end (a FIFO, a device or a folder in its place is refused at once).
LoadedRecording readRecordingFile(const std::string& path);

// Writes the file whole to a temporary file beside it, flushes it and renames it over the
// old one, so a killed game leaves the old file or the new one. Makes the folder it goes in.
// False with the reason in `error`.
bool writeRecordingFile(const std::string& path, const GameRecording& r, std::string& error);

// Whether `relative` names a file inside a folder: not empty, not absolute, no "." or ".."
// steps, nothing but letters, digits, '-', '_', '.' and '/' between them.
bool plainRelativePath(const std::string& relative);

}  // namespace game
