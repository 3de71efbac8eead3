#pragma once
#include "tools/assetgen/jobs.h"

namespace assetgen {

// The small pause button of the scene's top bar.
void addPauseArt(JobList& jobs);

}  // namespace assetgen
