#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/device_input.h"
#include "engine/touch_event.h"

namespace game {

// One thing the player did during a recorded game, at the app time it took effect (in
// microseconds from the game's start): a touch, a key or pad report, or an interruption
// (focus lost, hidden, a stall) that the game answers by pausing.
struct RecordedInput {
  enum class Kind : uint8_t { Touch, Device, Interruption };
  int64_t atUs = 0;
  Kind kind = Kind::Touch;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  int64_t id = 0;  // touches: numbered from 0 in the order they first appear
  double x = 0, y = 0;
  engine::DeviceEvent device;
  bool operator==(const RecordedInput& o) const;
};

// The game-wide state a recorded game began from: with it and the input the game plays again
// exactly as it was played.
struct RecordingStart {
  int64_t wallClockAtStart = 0;   // the wall clock (epoch seconds) at app time 0
  int64_t appUs = 0, gameUs = 0;  // the app and game clocks as the game began
  // The random generator: its last seed and the draws since.
  int64_t seed = 0;
  uint64_t draws = 0;
  int meteorTicks = 0, energyBallTicks = 0, asteroidTicks = 0;
  int64_t spawnDueUs = 0;  // game time from the start to the timetables' next second
  std::optional<double> highScore;
  int startingLives = 3;
  bool reduceMotion = false;
  bool interrupted = false;  // the app was interrupted as the game began
  // What the player held as the game began.
  std::set<engine::Key> keys;
  std::set<engine::PadButton> buttons;
  bool padConnected = false;
  double axis = 0, axisY = 0;
  std::map<int64_t, std::pair<double, double>> touches, sent;  // touches in progress
  std::vector<int64_t> heldSources;                            // device sources pressing a control
  std::vector<engine::Key> steerKeys;
  std::vector<engine::PadButton> steerPad;
  // The player's settings then ("settings.json"'s form; null: none were kept), and whether
  // their panel was open over the screen (it stays over the scene that opens beneath it).
  nlohmann::json settings;
  bool settingsOpen = false;
  bool operator==(const RecordingStart& o) const;
};

// A whole recorded game: the build that made it, where it began, what the player did, and how
// it ended (its final score and its length in app time).
struct GameRecording {
  std::string version;
  RecordingStart start;
  std::vector<RecordedInput> input;
  double finalScore = 0;
  int64_t lengthUs = 0;
  bool operator==(const GameRecording& o) const = default;
};

// The file form: a short header, the start as one JSON line, then the input packed (times
// and positions as differences, small numbers in few bytes).
std::string encodeRecording(const GameRecording& r);
// nullopt with the problem in `error` when the bytes are not a recording this code can read.
std::optional<GameRecording> decodeRecording(const std::string& bytes, std::string& error);

}  // namespace game
