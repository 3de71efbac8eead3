#include "game/advert_break.h"

#include "engine/display_types.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"

namespace game {

namespace {

ads::AdsClient& adsClient(Game& g) {
  auto& client = g.between.adsClient;
  if (!client)
    client = std::make_unique<ads::AdsClient>(g.eng(),
                                              ads::AdsClientOptions{.server = g.settings.adServer});
  return *client;
}

// One pulse of the "PLEASE WAIT !" text; each completed pulse starts the next. A pulse on
// the removed text ends without calling back, which ends the blink.
void blink(Game& g) {
  auto text = g.between.pleaseWait;
  if (!text || !text->alive()) return;
  g.eng().transition().from(
      text, {.values = {.alpha = 0}, .time = 300, .onComplete = [&g] { blink(g); }});
}

}  // namespace

void showAdBreak(Game& g) {
  auto& eng = g.eng();
  auto& s = g.between;
  // The advert comes up over the please-wait screen whenever it arrives, if it arrives in time.
  auto& client = adsClient(g);
  client.start(g.settings.adIds);
  s.advert = client.createFullScreenAdvert();
  client.show(s.advert);

  s.breakBackdrop =
      placeImageRect(eng, eng.stage(), "images/background1.png", 380, 570, kCentreX, kCentreY);
  s.breakBackdrop->rotation = -90;
  s.pleaseWait = eng.addText(eng.stage(), "PLEASE WAIT !", kCentreX, kCentreY, "space age", 36);
  s.pleaseWaitFade = eng.transition().from(s.pleaseWait, {.values = {.alpha = 0}, .time = 2000});
  s.blinkTimer = eng.timer().after(2000, [&g] { blink(g); });
  s.breakTimer = eng.timer().after(10000, [&g] { adSplash(g); });
}

void adSplash(Game& g) {
  auto& s = g.between;
  removeAndForget(s.pleaseWait);
  s.blinkTimer.reset();
  s.pleaseWaitFade.reset();
  removeAndForget(s.breakBackdrop);
  // The break keeps its advert only until here.
  if (s.advert && s.adsClient) s.adsClient->hide(s.advert);
  s.advert.reset();
  moveOn(g, Screen::AdBreak, g.shell.returnToMenu ? Cause::BreakToMenu : Cause::BreakToGame);
}

}  // namespace game
