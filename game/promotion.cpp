#include "game/promotion.h"

#include "engine/native_services.h"
#include "game/game.h"
#include "game/screen_common.h"

namespace game {

PromotionScreen::PromotionScreen(Game& g) : g_(g) {
  auto& eng = g.eng();
  // 570 x 380 over the 480 x 320 area: 45 units beyond each side, 30 beyond top and bottom.
  promoSplash =
      placeImageRect(eng, eng.stage(), "images/buy-splash.png", 570, 380, kCentreX, kCentreY);
  promoEffect.makeAndStart(g);
  // Every touch-down asks for the full edition's store page again; the splash stays. The
  // listener goes with the splash.
  promoSplash->addTouchListener([this](engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Began) return true;
    if (!g_.eng().native().showStorePage(g_.settings.fullStoreId, {"google"})) {
      // No page opened (a page the system refuses has its line from the engine): the promotion
      // stays and ends on its timer, and the next touch asks again.
    }
    return true;
  });
  promoTimer = eng.timer().after(10000, [this] { destroyAd(); });
}

void PromotionScreen::destroyAd() { g_.flow.moveOn(Screen::Promotion, Cause::PromotionOver); }

std::unique_ptr<ShownScreen> loadAd(Game& g) { return std::make_unique<PromotionScreen>(g); }

}  // namespace game
