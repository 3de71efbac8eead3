/*
 * Shows the splash picture and loader on construction; a later call arms one timer, which hands
 * control to the screen flow.
 */
#include "game/screen_splash.h"

#include "game/game.h"
#include "game/screen_common.h"

namespace game {

SplashScreen::SplashScreen(Game& g) : g_(g) {
  auto& eng = g.eng();
  splash = eng.addNaturalImage(eng.stage(), "images/splash.png", kCentreX, kCentreY);
  loader = g.gameSprites.make(eng, eng.stage(), "loader");
  if (loader) {
    loader->setPosition(kCentreX, kCentreY + 75);
    loader->play();
  }
}

void SplashScreen::scheduleEndSplash() {
  double delay = g_.settings.showSplash ? 2000 : 0;
  // The callback captures a bare this, so the timer is kept in a member: destroying the screen
  // cancels it.
  endTimer = g_.eng().timer().after(delay, [this] { endSplash(); });
}

void SplashScreen::endSplash() { g_.flow.moveOn(Screen::Splash, Cause::SplashOver); }

std::unique_ptr<ShownScreen> showStartupSplash(Game& g) {
  return std::make_unique<SplashScreen>(g);
}

}  // namespace game
