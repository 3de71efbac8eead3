// Stand-ins until the spawns and the between-game screens land; their developer deletes this.
#include "game/advert_break.h"
#include "game/game.h"
#include "game/promotion.h"
#include "game/rate_prompt.h"
#include "game/spawns.h"

namespace game {
void loadAd(Game&) {}
void destroyAd(Game&) {}
void showAdBreak(Game&) {}
void adSplash(Game&) {}
bool exitButtonEvent(Game&, const engine::ButtonEvent&) { return true; }
void showMyAlert(Game&) {}
void onComplete1(Game&, const engine::AlertEvent&) {}
void startSpawnTimers(Game&) {}
void resetAsteroidSpawner(Game&) {}
}  // namespace game
