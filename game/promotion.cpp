#include "game/promotion.h"

#include "engine/native_services.h"
#include "game/game.h"
#include "game/screen_common.h"
#include "game/screen_flow.h"

namespace game {

void loadAd(Game& g) {
  auto& eng = g.eng();
  auto& s = g.between;
  // 570 x 380 over the 480 x 320 area: 45 units beyond each side, 30 beyond top and bottom.
  s.promoSplash =
      placeImageRect(eng, eng.stage(), "images/buy-splash.png", 570, 380, kCentreX, kCentreY);
  s.promoEffect.makeAndStart(g);
  // Every touch-down asks for the full edition's store page again; the splash stays.
  s.promoTouch = s.promoSplash->addTouchListener([&g](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began)
      g.eng().native().showStorePage(g.settings.fullStoreId, {"google"});
    return true;
  });
  s.promoTimer = eng.timer().after(10000, [&g] { destroyAd(g); });
}

void destroyAd(Game& g) {
  auto& s = g.between;
  if (s.promoSplash) {
    s.promoSplash->removeListener(s.promoTouch);
    s.promoTouch = 0;
  }
  removeAndForget(s.promoSplash);
  s.promoEffect.stopAndDestroy();
  moveOn(g, Screen::Promotion, Cause::PromotionOver);
}

}  // namespace game
