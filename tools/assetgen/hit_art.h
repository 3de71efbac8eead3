#pragma once
#include "tools/assetgen/jobs.h"

namespace assetgen {

// What a rock hit shows: the flash and a chip of debris.
void addHitArt(JobList& jobs);

}  // namespace assetgen
