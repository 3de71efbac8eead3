// The Quarrox Lite in a browser page. The page's script (web/glue.js) has mounted the saved
// record's folder and loaded it, and put the files the splash and the menu need into the
// assets folder, before this runs; the browser's frame callback then drives the game. The rest
// of the assets arrive while the menu is up (listed in the folder's late-files list). The page
// reaches the game through the few functions exported here.
#include <dirent.h>
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/advert_view.h"
#include "app/trace_snapshot.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "engine/late_art_spinner.h"
#include "engine/native_services.h"
#include "engine/texture_cache.h"
#include "game/advert_break.h"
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
// then simply missing until it comes). Read with plain C calls: the stream library's first use
// costs a slow phone a good tenth of a second.
void expectLateFiles(engine::Engine& eng) {
  std::FILE* list = std::fopen(kLateList, "r");
  if (!list) return;
  char line[1024];
  while (std::fgets(line, sizeof line, list)) {
    char* end = nullptr;
    const long width = std::strtol(line, &end, 10);
    if (end == line) continue;
    char* heightAt = end;
    const long height = std::strtol(heightAt, &end, 10);
    if (end == heightAt || width < 0 || height < 0 || width > INT_MAX || height > INT_MAX) continue;
    while (*end == ' ' || *end == '\t') ++end;
    std::string file(end);
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r' || file.back() == ' '))
      file.pop_back();
    if (!file.empty() && file.find(' ') == std::string::npos)
      eng.lateFiles().expect(file, {static_cast<int>(width), static_cast<int>(height)});
  }
  std::fclose(list);
}

// The images the page put into the assets folder before the start: the splash's and the menu's.
// The cache decodes them in the splash's quiet frames, so the menu's first frame finds its art
// ready instead of decoding it all in one frame.
void listImages(const std::string& folder, const std::string& under,
                std::vector<std::string>& files) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode))
      listImages(path, under + name + "/", files);
    else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
      files.push_back(under + name);
  }
  closedir(dir);
}

std::vector<std::string> imagesAtStart() {
  std::vector<std::string> files;
  listImages(kAssetsDir, "", files);
  std::sort(files.begin(), files.end());
  return files;
}

// Every shown object that takes touches, with the box it takes them on in content units.
void listTouchAreas(const engine::DisplayObject& node, nlohmann::json& out) {
  if (!node.isVisible || !node.alive()) return;
  if (auto* group = dynamic_cast<const engine::Group*>(&node))
    for (const auto& child : group->children()) listTouchAreas(*child, out);
  engine::LocalBox box;
  if (!node.hasTouchListeners() || !node.hitBox(box)) return;
  const engine::Transform world = node.worldTransform();
  double x0, y0, x1, y1;
  world.apply(box.left, box.top, x0, y0);
  world.apply(box.right, box.bottom, x1, y1);
  std::string name = node.tag("myName");
  if (auto* button = dynamic_cast<const engine::ImageButton*>(&node); name.empty() && button)
    name = button->id();
  if (auto* image = dynamic_cast<const engine::Image*>(&node); name.empty() && image)
    name = image->file();
  out.push_back({{"name", name.empty() ? node.typeName() : name},
                 {"left", std::min(x0, x1)},
                 {"top", std::min(y0, y1)},
                 {"width", std::fabs(x1 - x0)},
                 {"height", std::fabs(y1 - y0)}});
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

// The advert of the break that is up: "requested", "loaded", "shown", "closed", "hidden" or
// "none" (nothing to show: no server, no fill or a failure); "" when no break is up.
EMSCRIPTEN_KEEPALIVE const char* quarrox_advert_state(WebApp* app) {
  auto* adBreak = app->game.flow.shown<game::AdBreakScreen>();
  if (!adBreak || !adBreak->advert) return "";
  switch (adBreak->advert->state()) {
    case ads::AdvertState::Requested:
      return "requested";
    case ads::AdvertState::Loaded:
      return "loaded";
    case ads::AdvertState::Shown:
      return "shown";
    case ads::AdvertState::Closed:
      return "closed";
    case ads::AdvertState::Hidden:
      return "hidden";
    case ads::AdvertState::None:
      return "none";
  }
  return "none";
}

// The boxes that take touches on the screen now, in drawing order, as JSON:
// [{"name", "left", "top", "width", "height"}, ...] in content units.
EMSCRIPTEN_KEEPALIVE const char* quarrox_touch_areas(WebApp* app) {
  nlohmann::json areas = nlohmann::json::array();
  listTouchAreas(app->game.eng().stage(), areas);
  // An advert on screen takes every touch; its close control is the one small target on it.
  if (app->game.adsClient)
    if (const ads::AdvertView* view = app->game.adsClient->viewOnScreen()) {
      const ads::ContentBox box = view->closeTouchBox();
      areas.push_back({{"name", "advertClose"},
                       {"left", box.left},
                       {"top", box.top},
                       {"width", box.width},
                       {"height", box.height}});
    }
  app->snapshot = areas.dump();
  return app->snapshot.c_str();
}

// Where button `index` (1-based) of the open alert is, in content units, as "[x, y]"; "null"
// when no alert is open.
EMSCRIPTEN_KEEPALIVE const char* quarrox_alert_button(WebApp* app, int index) {
  std::optional<engine::Vec2> centre = app->game.eng().native().alertButtonCentre(index);
  app->snapshot = centre ? nlohmann::json::array({centre->x, centre->y}).dump() : "null";
  return app->snapshot.c_str();
}

// The player's gesture the browser counts for letting a page sound (a touch that ends, a click, a
// key), told from inside the browser's own handler of it: the first opens the sound output.
EMSCRIPTEN_KEEPALIVE void quarrox_player_gesture(WebApp* app) { app->game.eng().playerGesture(); }

// Ends the game for good once its loop has stopped (after the exit prompt's Exit).
EMSCRIPTEN_KEEPALIVE void quarrox_close(WebApp* app) { delete app; }

}  // extern "C"

namespace {

// Shows the game once its start-up has run: the loader for late art, then the frames.
void runGame(WebApp* app) {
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
    return;
  }
  EM_ASM(
      {
        Module["quarroxApp"] = $0;
        if (Module["onGameRunning"]) Module["onGameRunning"]();
      },
      app);
}

// The start-up, one step per browser task: the canvas's renderer, then the
// game's own steps (decoding every sound at once would hold the page for a long moment on a
// slow phone). Nothing is drawn and no time passes for the game until the last step has run.
struct StartUp {
  WebApp* app;
  std::vector<std::function<void()>> steps;
  std::size_t next = 0;
};

void startStep(void* arg) {
  auto* startUp = static_cast<StartUp*>(arg);
  startUp->steps[startUp->next++]();
  if (startUp->next < startUp->steps.size()) {
    emscripten_async_call(&startStep, startUp, 0);
    return;
  }
  WebApp* app = startUp->app;
  delete startUp;
  runGame(app);
}

}  // namespace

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
  // The output could not sound before the player's first gesture: it is opened then.
  options.soundAtFirstGesture = true;

  // Lives until the page closes, or until the page ends it with quarrox_close.
  auto* app = new WebApp(std::move(settings), std::move(options));
  expectLateFiles(app->game.eng());
  app->game.eng().textures().decodeAhead(imagesAtStart());
  auto* startUp = new StartUp{app, app->game.eng().backendStartSteps()};
  for (auto& step : app->game.startSteps()) startUp->steps.push_back(std::move(step));
  emscripten_async_call(&startStep, startUp, 0);
  return 0;
}
