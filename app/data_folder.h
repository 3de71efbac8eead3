#pragma once
// The data folder asked for on the command line, made if needed and checked before the game
// trusts its record to it.
#include <string>

namespace app {

// Makes the folder (and the folders above it) when missing and checks that the game can keep
// files in it. "" when it can, else why not, as a short phrase for a message: "it is not a
// folder", "no permission to write in it", "it is on a read-only file system", or the
// system's reason for failing to make it.
std::string dataFolderProblem(const std::string& path);

// The one line that says a folder cannot be the data folder, the path escaped for a terminal.
std::string dataFolderMessage(const std::string& path, const std::string& problem);

}  // namespace app
