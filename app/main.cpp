// The Quarrox Lite: reads the command line, then plays the game in a window (or hands over
// to the headless runner).
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/assets_location.h"
#include "app/build_info.h"
#include "app/data_folder.h"
#include "app/headless.h"
#include "app/window_options.h"
#include "engine/engine.h"
#include "engine/printable_text.h"
#include "game/game.h"
#include "kit/table_store.h"

namespace fs = std::filesystem;

namespace {

// The saved record's folder: the one asked for (created if needed), else the user's data
// folder. "" when there is none; the game then plays without keeping its record.
std::string dataFolder(const std::string& asked) {
  if (asked.empty())
    return kit::TableStore::defaultFolder("quarroxgames", "quarroxlite").value_or("");
  if (std::string problem = app::dataFolderProblem(asked); !problem.empty()) {
    std::fprintf(stderr, "quarrox: %s; the high score will not be kept\n",
                 app::dataFolderMessage(asked, problem).c_str());
    return "";
  }
  return asked;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Blocks of a megabyte and more (decoded pictures) come straight from the system and go
  // back to it when freed, so the memory held follows what the screen on show needs.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) return runHeadless(argc, argv);

  auto parsed = app::parseWindowOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quarrox: %s\n\n%s", parsed.error.c_str(), app::usageText().c_str());
    return 2;
  }
  const auto& o = parsed.options;
  if (o.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("quarrox %s\n", QUARROX_VERSION);
    return 0;
  }

  // Lines the game writes reach a terminal or a log at once.
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  std::string assets = o.assetsDir.empty() ? app::defaultAssetsDir() : o.assetsDir;
  // Without its images, sounds and fonts the game has nothing to show: one line, not one for
  // every file it would miss.
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    std::fprintf(stderr, "quarrox: no assets folder at \"%s\" (give one with --assets DIR)\n",
                 engine::printableText(assets).c_str());
    return 2;
  }

  game::GameSettings settings = game::GameSettings::fromBuild();
  settings.dataDir = dataFolder(o.dataDir);
  if (o.mute) settings.soundEnabled = false;

  engine::EngineOptions engineOptions;
  engineOptions.headless = false;
  engineOptions.assetsDir = assets;
  engineOptions.windowWidth = o.width;
  engineOptions.windowHeight = o.height;
  engineOptions.fullscreen = o.fullscreen;

  game::Game g(std::move(settings), std::move(engineOptions));
  g.start();
  if (g.eng().runMainLoop() != 0) {
    std::fprintf(stderr, "quarrox: no window could be opened\n");
    return 1;
  }
  if (o.stats) std::printf("%s\n", g.eng().statsLine().c_str());
  return 0;
}
