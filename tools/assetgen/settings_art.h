#pragma once
#include "tools/assetgen/jobs.h"

namespace assetgen {

// The settings panel's flat buttons: a wide one for words and a square one for a sign or a
// key, each with its pressed look. The game writes the words over them.
void addSettingsArt(JobList& jobs);

}  // namespace assetgen
