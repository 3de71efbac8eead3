// The Quarrox Lite in a browser page. The page's script (web/glue.js) has mounted the saved
// record's folder and loaded it, and put the files the splash and the menu need into the
// assets folder, before this runs; the browser's frame callback then drives the game. The rest
// of the assets arrive while the menu is up (listed in the folder's late-files list). The page
// reaches the game through the few functions exported here.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/trace_snapshot.h"
#include "engine/engine.h"
#include "engine/late_art_spinner.h"
#include "engine/native_services.h"
#include "game/game.h"

namespace {

constexpr const char* kAssetsDir = "/assets";  // packed into the page's data file
constexpr const char* kDataDir = "/save";      // IndexedDB, mounted by the page
// The files still on their way, one a line: "WIDTH HEIGHT FILE" (0 0 for a sound).
constexpr const char* kLateList = "/assets/late-files.txt";

// Everything the page holds of the game while it runs.
struct WebApp {
  WebApp(game::GameSettings settings, engine::EngineOptions options)
      : game(std::move(settings), std::move(options)) {}
  game::Game game;
  std::unique_ptr<engine::LateArtSpinner> spinner;
  app::TraceWriter trace;
  std::string snapshot;  // the last one asked for, kept until the next
};

// Tells the engine which files are still on their way; a damaged line is skipped (that file is
// then simply missing until it comes).
void expectLateFiles(engine::Engine& eng) {
  std::ifstream list(kLateList);
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    engine::PixelSize size;
    std::string file;
    if (fields >> size.width >> size.height >> file && size.width >= 0 && size.height >= 0)
      eng.lateFiles().expect(file, size);
  }
}

}  // namespace

extern "C" {

// A file the page has just put into the assets folder.
EMSCRIPTEN_KEEPALIVE void quarrox_file_arrived(WebApp* app, const char* file) {
  if (file) app->game.eng().fileArrived(file);
}

// The screen that is up, as its number in the game's list (0: none yet, 1: the splash, 2: the
// menu, ...): the page loads the rest once the menu has been shown.
EMSCRIPTEN_KEEPALIVE int quarrox_screen(WebApp* app) {
  return static_cast<int>(app->game.currentScreen());
}

// 1 while a game is being played (the countdown or the scene, not paused): the page keeps the
// screen awake then.
EMSCRIPTEN_KEEPALIVE int quarrox_playing(WebApp* app) {
  const game::Screen screen = app->game.currentScreen();
  const bool inGame = screen == game::Screen::Countdown || screen == game::Screen::Scene;
  return inGame && !app->game.eng().paused() ? 1 : 0;
}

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
  // A browser asked for less motion starts the game calm; the player's own choice, once made
  // in the settings, holds over it.
  settings.reduceMotion =
      EM_ASM_INT({
        return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches
                   ? 1
                   : 0;
      }) != 0;
  engine::EngineOptions options;
  options.headless = false;
  options.assetsDir = kAssetsDir;

  // Lives until the page closes, or until the page ends it with quarrox_close.
  auto* app = new WebApp(std::move(settings), std::move(options));
  expectLateFiles(app->game.eng());
  app->game.start();
  // A screen whose art is still on its way shows the splash's loader in its place.
  auto loader = app->game.gameSprites.sheets.find("loader");
  auto loaderRun = app->game.gameSprites.sequences.find("loader");
  if (loader != app->game.gameSprites.sheets.end() &&
      loaderRun != app->game.gameSprites.sequences.end() && loader->second)
    app->spinner = std::make_unique<engine::LateArtSpinner>(
        app->game.eng(),
        engine::LateArtSpinner::Sheet{loader->second->file, loader->second->frameWidth,
                                      loader->second->frameHeight, loaderRun->second.count,
                                      static_cast<int>(loaderRun->second.time)});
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
