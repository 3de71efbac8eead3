#pragma once
// The game's own adverts, shown in the advert break when the build has no advert server:
// the full edition, the best score that the game keeps, and the music switch of the menu.

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// 960 x 640 pictures under images/house/.
void addHouseAdvertArt(JobList& jobs, const Fonts& fonts);

}  // namespace assetgen
