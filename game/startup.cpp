#include "engine/audio.h"
#include "engine/native_services.h"
#include "engine/physics_world.h"
#include "game/device_controls.h"
#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/scene_pause.h"
#include "game/screen_flow.h"
#include "game/screen_splash.h"
#include "game/spawns.h"

namespace game {

// Start-up: runs once, top to bottom. The engine, kit, effects and advert client are ready
// once the game exists, so it begins with the sprite catalogue. Timers only fire after this
// has run to its end, so the menu always opens after every step here.
void Game::start() {
  loadPlayerSettings(*this);
  gameSprites.createSpriteStuff();
  flow.open(Screen::Splash);

  auto& eng = *engine_;
  eng.native().setStatusBarHidden(true);
  eng.physics().start();  // its gravity is set when a scene is built
  eng.native().keepScreenAwake(true);
  eng.native().setMultitouch(true);

  // The module settings `showSplash`, `soundEnabled` and `startingLives` came with the game.
  if (auto* splash = flow.shown<SplashScreen>()) splash->scheduleEndSplash();
  sounds.load(eng.audio());

  startSpawnTimers(*this);
  focus.connect();
  connectDeviceControls(*this);
  watchInterruptions(*this);
}

}  // namespace game
