#include "tools/assetgen/art.h"

#include "tools/assetgen/rock_art.h"
#include "tools/assetgen/scene_art.h"
#include "tools/assetgen/title_art.h"

namespace assetgen {

void addAllArt(JobList& jobs, const Fonts& fonts) {
  addTitleArt(jobs, fonts);
  addSceneArt(jobs, fonts);
  addRockArt(jobs);
}

void addAllSounds(JobList&) {}

}  // namespace assetgen
