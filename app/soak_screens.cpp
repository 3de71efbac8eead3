/*
 * Decides from the objects on the stage which screen they belong to and reports the first
 * contradiction. One walk over the tree sorts what it finds into objects that identify a screen,
 * images with several owners, backdrop counts and particles. The checks then run on that summary,
 * with screens held as bits of a set so that owners can be compared by masking.
 */
#include "app/soak_screens.h"

#include <map>
#include <vector>

#include "engine/display_types.h"
#include "fx/particle_layer.h"
#include "game/screen_inventory.h"

namespace app {
namespace {

using game::ScreenSet;

const char* nameOf(ScreenSet s) {
  for (game::Screen screen : game::kScreens)
    if (game::screenBit(screen) == s) return game::screenName(screen);
  return "no screen";
}

std::string screenNames(ScreenSet set) {
  std::string out;
  for (game::Screen screen : game::kScreens)
    if (set & game::screenBit(screen))
      out += (out.empty() ? "" : " and ") + std::string(game::screenName(screen));
  return out.empty() ? "no screen" : out;
}

// Null means the image is not listed for any screen, and the walk then ignores it.
const game::ScreenImage* imageUse(const std::string& file) {
  for (const auto& use : game::screenImages())
    if (file == use.file) return &use;
  return nullptr;
}

struct Seen {
  ScreenSet exclusive = 0;                                // screens shown by objects only they make
  std::vector<std::pair<std::string, ScreenSet>> shared;  // what else is there, and its owners
  std::map<std::string, int> backdrops;
  size_t particles = 0;
};

// Only direct children of the stage get onStage, so texts inside groups never identify a screen.
// Dead objects are skipped with all below them; hidden ones still count.
void visit(const engine::DisplayObject& obj, bool onStage, Seen& seen) {
  if (!obj.alive()) return;
  if (auto* image = dynamic_cast<const engine::Image*>(&obj)) {
    if (const game::ScreenImage* use = imageUse(image->file())) {
      // Clearing the lowest bit leaves zero when there is a single owner: 0100 & 0011 is 0, while
      // 0110 & 0101 is 0100, so that image is shared.
      if ((use->screens & (use->screens - 1)) == 0)
        seen.exclusive |= use->screens;
      else
        seen.shared.emplace_back(image->file(), use->screens);
      if (use->backdrop) seen.backdrops[image->file()]++;
    }
  } else if (auto* text = dynamic_cast<const engine::Text*>(&obj); text && onStage) {
    if (ScreenSet s = game::screensOfText(text->text())) {
      seen.exclusive |= s;
    }
  }
  // Returns before the group walk, so a layer adds its count and nothing below it is visited.
  if (auto* layer = dynamic_cast<const fx::ParticleLayer*>(&obj)) {
    seen.particles += layer->count();
    return;
  }
  if (auto* group = dynamic_cast<const engine::Group*>(&obj))
    for (auto& c : group->children()) visit(*c, false, seen);
}

}  // namespace

std::string checkScreens(const engine::Stage& stage, game::Screen up) {
  Seen seen;
  for (auto& c : stage.children()) visit(*c, true, seen);

  for (auto& [file, count] : seen.backdrops)
    if (count > 1) return std::to_string(count) + " copies of " + file + " on the stage";

  ScreenSet current = seen.exclusive;
  if (current & (current - 1))
    return "objects of " + screenNames(current) + " on the stage together";
  if (current && up != game::Screen::None && current != game::screenBit(up))
    return std::string("objects of ") + nameOf(current) + " on the stage while the game shows " +
           game::screenName(up);

  // With no object of its own on the stage (the countdown's first moments have only shared
  // ones), the screen is the one every shared object has in common.
  ScreenSet possible = current ? current : ~0u;
  // Without a known screen each image narrows the candidates: owners 0011 and then 0110 leave
  // 0010, and a third image owned by 1000 fails. With a known screen the set stays fixed at that
  // one.
  for (auto& [file, owners] : seen.shared) {
    if (!(possible & owners)) {
      return file + " of " + screenNames(owners) + " left on " +
             (current ? nameOf(current) : "the stage with objects of other screens");
    }
    if (!current) possible &= owners;
  }

  // Skipped while no object identifies the screen, since the effect might belong there.
  if (seen.particles > 0 && current && !(current & game::screensWithBackdropEffect()))
    return std::to_string(seen.particles) + " particles of the backdrop effect left on " +
           nameOf(current);
  return "";
}

}  // namespace app
