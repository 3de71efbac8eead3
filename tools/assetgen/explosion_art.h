#pragma once
// Explosion sheets (yellow for meteors, blue for energy balls, the ship's own)
// and the loading spinner of the splash.

#include "tools/assetgen/jobs.h"

namespace assetgen {

void addExplosionArt(JobList& jobs);
void addLoaderArt(JobList& jobs);

}  // namespace assetgen
