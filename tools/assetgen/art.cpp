/*
 * Fills one job list with the pictures of the whole game by calling the registration function of
 * one family after another. Nothing is drawn here.
 */
#include "tools/assetgen/art.h"

#include "tools/assetgen/bonus_art.h"
#include "tools/assetgen/button_art.h"
#include "tools/assetgen/explosion_art.h"
#include "tools/assetgen/hit_art.h"
#include "tools/assetgen/house_art.h"
#include "tools/assetgen/icon_art.h"
#include "tools/assetgen/pause_art.h"
#include "tools/assetgen/rock_art.h"
#include "tools/assetgen/scene_art.h"
#include "tools/assetgen/screen_art.h"
#include "tools/assetgen/settings_art.h"
#include "tools/assetgen/ship_art.h"
#include "tools/assetgen/slider_art.h"
#include "tools/assetgen/title_art.h"

namespace assetgen {

// A new family needs its header above and a call here. Fonts go only to the families whose
// functions take them, such as the titles and the house adverts.
void addAllArt(JobList& jobs, const Fonts& fonts) {
  addTitleArt(jobs, fonts);
  addSceneArt(jobs, fonts);
  addRockArt(jobs);
  addShipArt(jobs);
  addBonusArt(jobs);
  addExplosionArt(jobs);
  addLoaderArt(jobs);
  addButtonArt(jobs);
  addSliderArt(jobs);
  addPauseArt(jobs);
  addHitArt(jobs);
  addSettingsArt(jobs);
  addEffectTextures(jobs);
  addInstructionArt(jobs, fonts);
  addPromotionArt(jobs, fonts);
  addIconArt(jobs);
  addHouseAdvertArt(jobs, fonts);
}

}  // namespace assetgen
