#pragma once
#include <memory>

#include "ads/ads_client.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/screen_backdrop.h"

namespace game {

// The full-edition promotion, the advert break and the rate-and-exit prompt.
struct BetweenState {
  // Promotion splash.
  std::shared_ptr<engine::Image> promoSplash;
  engine::ListenerId promoTouch = 0;
  ScreenBackdrop promoEffect;
  engine::ScopedTimer promoTimer;

  // Advert break.
  std::shared_ptr<engine::Image> breakBackdrop;
  std::shared_ptr<engine::Text> pleaseWait;
  engine::ScopedTransition pleaseWaitFade;
  engine::ScopedTimer blinkTimer;
  engine::ScopedTimer breakTimer;
  std::shared_ptr<ads::Advert> advert;  // this break's advert, kept until its end
  // The advertising client, made at the first break and kept for the whole run.
  std::unique_ptr<ads::AdsClient> adsClient;
};

}  // namespace game
