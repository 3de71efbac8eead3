// The Quarrox Lite in a browser page. The page's script (web/glue.js) has mounted the saved
// record's folder and loaded it before this runs; the browser's frame callback then drives the
// game. The page reaches the game through the few functions exported here.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/trace_snapshot.h"
#include "engine/engine.h"
#include "engine/native_services.h"
#include "game/game.h"

namespace {

constexpr const char* kAssetsDir = "/assets";  // packed into the page's data file
constexpr const char* kDataDir = "/save";      // IndexedDB, mounted by the page

// Everything the page holds of the game while it runs.
struct WebApp {
  WebApp(game::GameSettings settings, engine::EngineOptions options)
      : game(std::move(settings), std::move(options)) {}
  game::Game game;
  app::TraceWriter trace;
  std::string snapshot;  // the last one asked for, kept until the next
};

}  // namespace

extern "C" {

// The game's state as the headless trace writes a line of it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* quarrox_snapshot(WebApp* app) {
  app->snapshot = app->trace.snapshot(app->game, app->game.eng().now()).dump();
  return app->snapshot.c_str();
}

// Where button `index` (1-based) of the open alert is, in content units, as "[x, y]"; "null"
// when no alert is open.
EMSCRIPTEN_KEEPALIVE const char* quarrox_alert_button(WebApp* app, int index) {
  std::optional<engine::Vec2> centre = app->game.eng().native().alertButtonCentre(index);
  app->snapshot = centre ? nlohmann::json::array({centre->x, centre->y}).dump() : "null";
  return app->snapshot.c_str();
}

// Ends the game for good once its loop has stopped (after the exit prompt's Exit).
EMSCRIPTEN_KEEPALIVE void quarrox_close(WebApp* app) { delete app; }

}  // extern "C"

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  game::GameSettings settings = game::GameSettings::fromBuild();
  settings.dataDir = kDataDir;
  engine::EngineOptions options;
  options.headless = false;
  options.assetsDir = kAssetsDir;

  // Lives until the page closes, or until the page ends it with quarrox_close.
  auto* app = new WebApp(std::move(settings), std::move(options));
  app->game.start();
  if (app->game.eng().runMainLoop() != 0) {
    std::fprintf(stderr, "quarrox: the game cannot draw in this browser\n");
    delete app;
    return 1;
  }
  EM_ASM(
      {
        Module["quarroxApp"] = $0;
        if (Module["onGameRunning"]) Module["onGameRunning"]();
      },
      app);
  return 0;
}
