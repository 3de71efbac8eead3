#include "app/soak_screens.h"

#include <map>
#include <set>
#include <vector>

#include "engine/display_types.h"
#include "fx/particle_layer.h"

namespace app {
namespace {

enum Screen : unsigned {
  Splash = 1u << 0,
  Menu = 1u << 1,
  Instructions = 1u << 2,
  Countdown = 1u << 3,
  Scene = 1u << 4,
  Promotion = 1u << 5,
  GameOver = 1u << 6,
  AdBreak = 1u << 7,
};
constexpr unsigned kEffectScreens = Menu | Promotion | GameOver;

const char* screenName(unsigned s) {
  switch (s) {
    case Splash:
      return "the splash";
    case Menu:
      return "the main menu";
    case Instructions:
      return "the instructions";
    case Countdown:
      return "the countdown";
    case Scene:
      return "the game scene";
    case Promotion:
      return "the promotion";
    case GameOver:
      return "the game-over screen";
    case AdBreak:
      return "the advert break";
  }
  return "no screen";
}

std::string screenNames(unsigned set) {
  std::string out;
  for (unsigned s = 1; s <= AdBreak; s <<= 1)
    if (set & s) out += (out.empty() ? "" : " and ") + std::string(screenName(s));
  return out.empty() ? "no screen" : out;
}

struct ImageUse {
  unsigned screens;  // the screens that show it
  bool backdrop;     // a full-screen picture: one at a time
};

const std::map<std::string, ImageUse>& imageUses() {
  static const std::map<std::string, ImageUse> kUses = {
      {"images/splash.png", {Splash, true}},
      {"images/background-free.png", {Menu, true}},
      {"images/music-up.png", {Menu, false}},
      {"images/music-down.png", {Menu, false}},
      {"images/instruction-3d-dimmed2.png", {Instructions, true}},
      {"images/interface/starBack_380_570.png", {Scene, true}},
      {"images/interface/background1.png", {Scene, true}},
      {"images/interface/buttonA.png", {Scene, false}},
      {"images/interface/buttonAOver.png", {Scene, false}},
      {"images/interface/buttonB.png", {Scene, false}},
      {"images/interface/buttonBOver.png", {Scene, false}},
      {"images/buy-splash.png", {Promotion, true}},
      {"images/gameoverback.png", {GameOver, true}},
      {"images/gameover.png", {GameOver, false}},
      {"images/exit-buttons.png", {GameOver, false}},
      {"images/exit-button-down.png", {GameOver, false}},
      {"images/background1.png", {Countdown | AdBreak, true}},
      {"images/namebrighter.png", {Menu | GameOver, false}},
      {"images/lite.png", {Menu | GameOver, false}},
      {"images/button-up.png", {Menu | Instructions | GameOver, false}},
      {"images/button-down.png", {Menu | Instructions | GameOver, false}},
      {"images/home-button.png", {Instructions | GameOver, false}},
      {"images/home-button-down.png", {Instructions | GameOver, false}},
  };
  return kUses;
}

// Texts that screens place on the stage itself (the scene's labels live in its group).
unsigned textScreen(const std::string& text) {
  if (text == "3" || text == "2" || text == "1" || text == "Play!") return Countdown;
  if (text == "PLEASE WAIT !") return AdBreak;
  return 0;
}

struct Seen {
  unsigned exclusive = 0;                                // screens shown by objects only they make
  std::vector<std::pair<std::string, unsigned>> shared;  // what else is there, and its owners
  std::map<std::string, int> backdrops;
  size_t particles = 0;
};

void visit(const engine::DisplayObject& obj, bool onStage, Seen& seen) {
  if (!obj.alive()) return;
  if (auto* image = dynamic_cast<const engine::Image*>(&obj)) {
    auto it = imageUses().find(image->file());
    if (it != imageUses().end()) {
      const ImageUse& use = it->second;
      if ((use.screens & (use.screens - 1)) == 0)
        seen.exclusive |= use.screens;
      else
        seen.shared.emplace_back(image->file(), use.screens);
      if (use.backdrop) seen.backdrops[image->file()]++;
    }
  } else if (auto* text = dynamic_cast<const engine::Text*>(&obj); text && onStage) {
    if (unsigned s = textScreen(text->text())) {
      seen.exclusive |= s;
    }
  }
  if (auto* layer = dynamic_cast<const fx::ParticleLayer*>(&obj)) {
    seen.particles += layer->count();
    return;
  }
  if (auto* group = dynamic_cast<const engine::Group*>(&obj))
    for (auto& c : group->children()) visit(*c, false, seen);
}

}  // namespace

std::string checkScreens(const engine::Stage& stage) {
  Seen seen;
  for (auto& c : stage.children()) visit(*c, true, seen);

  for (auto& [file, count] : seen.backdrops)
    if (count > 1) return std::to_string(count) + " copies of " + file + " on the stage";

  unsigned current = seen.exclusive;
  if (current & (current - 1))
    return "objects of " + screenNames(current) + " on the stage together";

  // With no object of its own on the stage (the countdown's first moments have only shared
  // ones), the screen is the one every shared object has in common.
  unsigned possible = current ? current : ~0u;
  for (auto& [file, owners] : seen.shared) {
    if (!(possible & owners)) {
      return file + " of " + screenNames(owners) + " left on " +
             (current ? screenName(current) : "the stage with objects of other screens");
    }
    if (!current) possible &= owners;
  }

  if (seen.particles > 0 && current && !(current & kEffectScreens))
    return std::to_string(seen.particles) + " particles of the backdrop effect left on " +
           screenName(current);
  return "";
}

}  // namespace app
