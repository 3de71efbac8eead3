#pragma once
// Registers the jobs of every family of images and sounds.

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

void addAllArt(JobList& jobs, const Fonts& fonts);
void addAllSounds(JobList& jobs);

}  // namespace assetgen
