// The whole headless game driven by the bytes: touches, keys, the gamepad, app events and alert
// answers, each followed by a step of the clock. After the run, the saved record on disk holds
// the game's best, and the score is a finite number of 0 or more.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/replay_session.h"
#include "engine/app_state.h"
#include "engine/device_input.h"
#include "engine/engine.h"
#include "engine/native_services.h"
#include "fuzz_check.h"
#include "game/game.h"

namespace {

// App time one input may play: enough for the menu, a countdown and some of a game.
constexpr double kMaxAppMs = 60000;
constexpr int kKeys = 12, kPadButtons = 6, kAppEvents = 7;

std::string assetsDir() {
  const char* dir = std::getenv("QUARROX_FUZZ_ASSETS");
  return dir != nullptr ? dir : QUARROX_FUZZ_ASSETS_DEFAULT;
}

void apply(engine::Engine& eng, const uint8_t* e) {
  const uint8_t a = e[1], b = e[2], c = e[3];
  switch (e[0] % 5) {
    case 0: {
      static constexpr engine::TouchPhase kPhases[] = {
          engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended,
          engine::TouchPhase::Cancelled};
      eng.touch(kPhases[a % 4], a / 4 % 4 + 1, b * 480.0 / 255, c * 320.0 / 255);
      return;
    }
    case 1:
      return eng.devices().key(static_cast<engine::Key>(a % kKeys), b & 1);
    case 2:
      switch (a % 4) {
        case 0:
          return eng.devices().padConnected(b & 1);
        case 1:
          return eng.devices().padAxis((b - 127.5) / 127.5);
        default:
          return eng.devices().padButton(static_cast<engine::PadButton>(b % kPadButtons), c & 1);
      }
    case 3:
      return eng.reportApp(static_cast<engine::AppEvent>(a % kAppEvents));
    default:
      // A button the alert does not have leaves it open, as in a replay.
      if (eng.native().alertOpen()) (void)eng.native().answerAlert(a % 4);
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto session = app::HeadlessSession::create({.assetsDir = assetsDir()}, error);
  if (!session) {
    std::fprintf(stderr, "fuzz game: %s\n", error.c_str());
    std::abort();
  }
  game::Game& g = session->game();
  auto& eng = g.eng();
  g.start();
  // Five bytes an event: what, three values, then the time until the next (0 to 2.55 s).
  for (size_t i = 0; i + 5 <= size && eng.appNow() < kMaxAppMs && !eng.exitRequested(); i += 5) {
    apply(eng, data + i);
    eng.advance(data[i + 4] * 10.0);
  }

  const auto& record = g.record;
  if (record.currentScore) {
    FUZZ_CHECK(std::isfinite(*record.currentScore));
    FUZZ_CHECK(*record.currentScore >= 0);
  }
  std::ifstream in(std::filesystem::path(session->dataDir()) / "savedData.txt");
  if (in) {  // saved at least once: the file holds the best the game knows
    auto saved = nlohmann::json::parse(in, nullptr, false);
    FUZZ_CHECK(saved.is_object() && saved["lastHighScore"].is_number());
    FUZZ_CHECK(record.highScore.has_value());
    FUZZ_CHECK(saved["lastHighScore"].get<double>() == *record.highScore);
  }
  return 0;
}
