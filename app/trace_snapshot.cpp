/*
 * Builds one trace entry from the running game: the stage, the busy audio channels, the logged
 * engine calls and the game's own state. Helpers each build one part, and the snapshot joins them
 * under fixed keys. Calls pass through a table that decides which are written and with which
 * fields. Building an entry empties the call log, so it changes what the next reader finds.
 */
#include "app/trace_snapshot.h"

#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/physics_world.h"
#include "game/game.h"
#include "game/game_snapshot.h"
#include "game/player_settings_file.h"

namespace app {
namespace {

// Every number of a value rounded as the trace writes numbers.
TraceJson roundedCopy(const nlohmann::json& v) {
  // Integers go through double as well, so they are exact only up to 2^53.
  if (v.is_number()) return traceNumber(v.get<double>());
  if (v.is_array()) {
    TraceJson out = TraceJson::array();
    for (auto& e : v) out.push_back(roundedCopy(e));
    return out;
  }
  if (v.is_object()) {
    TraceJson out = TraceJson::object();
    for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = roundedCopy(it.value());
    return out;
  }
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>();
  return nullptr;
}

// The table is both filter and layout: a call not listed here is dropped from the trace, and the
// fields are written in this order. An empty list still records the call's time and name.
const std::map<std::string, std::vector<std::string>>& callFields() {
  static const std::map<std::string, std::vector<std::string>> kFields = {
      {"play", {"channel", "file", "loops", "fadeIn", "accepted"}},
      {"stop", {"channel"}},
      {"pause", {"channel"}},
      {"resume", {"channel"}},
      {"volume", {"channel", "volume"}},
      {"alert", {"title", "message", "buttons"}},
      {"storePage", {"id", "stores"}},
      {"exit", {}},
      {"vibrate", {}},
      {"rumble", {"strength", "ms"}},
      {"adsStart", {"id"}},
      {"adsCreate", {}},
      {"adsShow", {}},
      {"adsHide", {}},
      {"save", {"file", "record"}},
  };
  return kFields;
}

// Null marks a channel that is neither playing nor paused, which the channel list then leaves out.
const char* stateName(engine::ChannelState s) {
  switch (s) {
    case engine::ChannelState::Playing:
      return "playing";
    case engine::ChannelState::Paused:
      return "paused";
    default:
      return nullptr;
  }
}

}  // namespace

// Returns null for a call that is not in the table, and the snapshot skips it. A listed field that
// the arguments lack is omitted.
TraceJson traceCall(double t, const std::string& call, const nlohmann::json& args) {
  auto it = callFields().find(call);
  if (it == callFields().end()) return nullptr;
  TraceJson c;
  c["t"] = traceNumber(t);
  c["call"] = call;
  for (auto& field : it->second)
    if (args.is_object() && args.contains(field)) c[field] = roundedCopy(args[field]);
  return c;
}

TraceJson traceChannels(game::Game& g) {
  auto& audio = g.eng().audio();
  TraceJson channels = TraceJson::object();
  // Channels are numbered from 1, and the number becomes a string key, so channel 3 is written
  // under "3".
  for (int ch = 1; ch <= 16; ++ch) {
    const char* state = stateName(audio.state(ch));
    if (!state) continue;
    TraceJson c;
    c["state"] = state;
    c["file"] = audio.file(ch);
    c["volume"] = traceNumber(audio.volume(ch));
    c["heard"] = traceNumber(audio.heard(ch));
    channels[std::to_string(ch)] = std::move(c);
  }
  return channels;
}

// Values the game does not have at the moment, such as the ship or the score, are written as null,
// so every entry has the same top-level keys.
TraceJson traceGameState(game::Game& g) {
  const game::GameSnapshot state = game::snapshotOf(g);
  auto numberOrNull = [](const std::optional<double>& v) {
    return v ? traceNumber(*v) : TraceJson(nullptr);
  };
  TraceJson s;
  s["lives"] = state.lives ? TraceJson(*state.lives) : TraceJson(nullptr);
  s["score"] = numberOrNull(state.score);
  s["highScore"] = numberOrNull(state.highScore);
  s["rocks"] = state.rocks;
  s["returnToMenu"] = state.returnToMenu;
  s["paused"] = g.eng().paused();
  s["settings"] = roundedCopy(game::settingsInForce(g));
  if (state.ship) {
    const auto& ship = *state.ship;
    TraceJson sh;
    sh["x"] = traceNumber(ship.x);
    sh["y"] = traceNumber(ship.y);
    sh["rotation"] = traceNumber(ship.rotation);
    sh["vx"] = traceNumber(ship.vx);
    sh["vy"] = traceNumber(ship.vy);
    sh["visible"] = ship.visible;
    sh["active"] = ship.active;
    sh["rotateRate"] = traceNumber(ship.rotateRate);
    sh["thrustMagnitude"] = traceNumber(ship.thrustMagnitude);
    sh["firing"] = ship.firing;
    s["ship"] = std::move(sh);
  } else {
    s["ship"] = nullptr;
  }
  return s;
}

TraceJson TraceWriter::snapshot(game::Game& g, double t) {
  TraceJson line;
  line["t"] = traceNumber(t);
  line["stage"] = traceStage(g.eng().stage());
  line["channels"] = traceChannels(g);
  TraceJson calls = TraceJson::array();
  // Taking the calls removes them from the log, so each appears in one entry.
  // SoakChecks::afterFrame takes from the engine's log too; used on the same engine, whichever
  // runs first gets the calls.
  for (auto& c : g.eng().calls().take()) {
    TraceJson entry = traceCall(c.t, c.call, c.args);
    if (!entry.is_null()) calls.push_back(std::move(entry));
  }
  line["calls"] = std::move(calls);
  line["game"] = traceGameState(g);
  return line;
}

}  // namespace app
