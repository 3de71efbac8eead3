#pragma once
// The two explanatory pictures: the instructions screen and the full-edition
// promotion.

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

void addInstructionArt(JobList& jobs, const Fonts& fonts);
void addPromotionArt(JobList& jobs, const Fonts& fonts);

}  // namespace assetgen
