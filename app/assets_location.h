#pragma once
// Where the program finds its images, sounds and fonts when no folder is given.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The folders to try, in order, for a program in `programDir`: "assets" beside it (the
// build tree), the data folder at its installed place relative to the program (an
// installed tree, also after it was moved), then the data folder under the install prefix.
std::vector<std::filesystem::path> assetsCandidates(const std::filesystem::path& programDir);

// The first candidate that is a folder; when none is, the install prefix's folder, so
// that the message about missing assets names where they belong.
std::string findAssetsDir(const std::filesystem::path& programDir);

// findAssetsDir for the running program.
std::string defaultAssetsDir();

}  // namespace app
