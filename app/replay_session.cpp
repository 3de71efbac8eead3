/*
 * Builds a game for a headless run and clears up after it. The folders are checked first, then the
 * settings and engine options are filled in, and the game is made last, so a failure on the way
 * returns before any game exists. The session remembers whether it made the data folder itself,
 * and its destructor deletes the folder only in that case.
 */
#include "app/replay_session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/assets_location.h"
#include "app/data_folder.h"
#include "engine/printable_text.h"
#include "game/game.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// A new, empty folder of this run's own under the system's temporary folder.
std::string makeTempFolder(std::string& error) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "quarrox-headless-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder, so `pattern` then holds the real
  // path.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary data folder in " + engine::printableText(base.string()) +
            ": " + std::strerror(errno);
    return "";
  }
  return pattern;
}

}  // namespace

std::unique_ptr<HeadlessSession> HeadlessSession::create(const SessionSetup& setup,
                                                         std::string& error) {
  std::string assets = setup.assetsDir.empty() ? defaultAssetsDir() : setup.assetsDir;
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    error = "no assets folder at \"" + engine::printableText(assets) +
            "\" (give one with --assets DIR)";
    return nullptr;
  }

  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<HeadlessSession> s(new HeadlessSession);
  if (setup.dataDir.empty()) {
    s->dataDir_ = makeTempFolder(error);
    if (s->dataDir_.empty()) return nullptr;
    // Set only once the folder exists; a folder named by the caller leaves it false and is never
    // deleted.
    s->ownsDataDir_ = true;
  } else {
    if (std::string problem = dataFolderProblem(setup.dataDir); !problem.empty()) {
      error = dataFolderMessage(setup.dataDir, problem);
      return nullptr;
    }
    s->dataDir_ = setup.dataDir;
  }

  game::GameSettings settings = game::GameSettings::fromBuild();
  settings.dataDir = s->dataDir_;
  settings.adServer.clear();

  engine::EngineOptions options;
  options.headless = true;
  options.assetsDir = assets;
  options.clockEpochSeconds = setup.clock;
  options.recordCalls = setup.recordCalls;
  options.surfaceWidth = setup.screenWidth;
  options.surfaceHeight = setup.screenHeight;
  s->game_ = std::make_unique<game::Game>(std::move(settings), std::move(options));
  return s;
}

HeadlessSession::~HeadlessSession() {
  // The game goes first, while its data folder is still there. Left to the automatic member
  // clean-up, it would be destroyed after the folder had been removed.
  game_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    // The error code form reports a failed removal without throwing out of the destructor; the
    // result is ignored.
    fs::remove_all(dataDir_, ec);
  }
}

}  // namespace app
