#include "game/screen_splash.h"

#include "engine/display_types.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"

namespace game {

void showStartupSplash(Game& g) {
  auto& eng = g.eng();
  auto& s = g.shell.splash;
  s.splash = eng.addNaturalImage(eng.stage(), "images/splash.png", kCentreX, kCentreY);
  s.loader = g.gameSprites.make(eng, eng.stage(), "loader");
  if (s.loader) {
    s.loader->setPosition(kCentreX, kCentreY + 75);
    s.loader->play();
  }
}

void scheduleEndSplash(Game& g) {
  double delay = g.settings.showSplash ? 2000 : 0;
  g.shell.splash.endTimer = g.eng().timer().after(delay, [&g] { endSplash(g); });
}

void endSplash(Game& g) {
  auto& s = g.shell.splash;
  removeAndForget(s.splash);
  removeAndForget(s.loader);
  s = {};
  moveOn(g, Screen::Splash, Cause::SplashOver);
}

}  // namespace game
