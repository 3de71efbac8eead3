#include "game/advert_break.h"

#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/screen_common.h"

namespace game {

namespace {

// Without an advert server the break shows our own adverts, in turn: the full edition (a tap
// opens its store page), the best score the game keeps, and the menu's music switch.
std::vector<ads::HouseAdvert> houseAdverts(Game& g) {
  const std::string dir = g.eng().options().assetsDir + "/images/house/";
  return {{dir + "full-edition.png",
           "https://play.google.com/store/apps/details?id=" + g.settings.fullStoreId},
          {dir + "best-score.png", ""},
          {dir + "music.png", ""}};
}

ads::AdsClient& adsClient(Game& g) {
  auto& client = g.adsClient;
  if (!client)
    client = std::make_unique<ads::AdsClient>(
        g.eng(),
        ads::AdsClientOptions{.server = g.settings.adServer, .houseAdverts = houseAdverts(g)});
  return *client;
}

}  // namespace

AdBreakScreen::AdBreakScreen(Game& g) : g_(g) {
  auto& eng = g.eng();
  // The advert comes up over the please-wait screen whenever it arrives, if it arrives in time.
  auto& client = adsClient(g);
  client.start(g.settings.adIds);
  advert = client.createFullScreenAdvert();
  client.show(advert);

  breakBackdrop =
      placeImageRect(eng, eng.stage(), "images/background1.png", 380, 570, kCentreX, kCentreY);
  breakBackdrop->rotation = -90;
  pleaseWait = eng.addText(eng.stage(), "PLEASE WAIT !", kCentreX, kCentreY, "space age", 36);
  pleaseWaitFade = eng.transition().from(pleaseWait, {.values = {.alpha = 0}, .time = 2000});
  blinkTimer = eng.timer().after(2000, [this] { blink(); });
  breakTimer = eng.timer().after(10000, [this] { adSplash(); });
}

// The break keeps its advert only until its end.
AdBreakScreen::~AdBreakScreen() {
  if (advert && g_.adsClient) g_.adsClient->hide(advert);
}

// One pulse of the "PLEASE WAIT !" text; each completed pulse starts the next, and the break's
// end cancels the pulse under way.
void AdBreakScreen::blink() {
  if (!pleaseWait || !pleaseWait->alive()) return;
  pulse = g_.eng().transition().from(
      pleaseWait.ptr(),
      {.values = {.alpha = 0}, .time = blinkPassMs(g_, 300), .onComplete = [this] { blink(); }});
}

void AdBreakScreen::adSplash() {
  g_.flow.moveOn(Screen::AdBreak, g_.flow.returnToMenu ? Cause::BreakToMenu : Cause::BreakToGame);
}

std::unique_ptr<ShownScreen> showAdBreak(Game& g) { return std::make_unique<AdBreakScreen>(g); }

}  // namespace game
