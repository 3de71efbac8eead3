#include "app/trace_snapshot.h"

#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/score.h"
#include "kit/icon_counter.h"

namespace app {
namespace {

// Every number of a value rounded as the trace writes numbers.
TraceJson roundedCopy(const nlohmann::json& v) {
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
  for (int ch = 1; ch <= 16; ++ch) {
    const char* state = stateName(audio.state(ch));
    if (!state) continue;
    TraceJson c;
    c["state"] = state;
    c["file"] = audio.file(ch);
    c["volume"] = traceNumber(audio.volume(ch));
    channels[std::to_string(ch)] = std::move(c);
  }
  return channels;
}

TraceJson traceGameState(game::Game& g) {
  auto& scene = g.scene;
  TraceJson s;
  // The lives, the score and the high score exist once a scene has been built.
  bool sceneBuilt = scene.scoreLabel != nullptr;
  s["lives"] = scene.livesCounter ? TraceJson(scene.livesCounter->get()) : TraceJson(nullptr);
  s["score"] = sceneBuilt ? traceNumber(game::getScores(g).first) : TraceJson(nullptr);
  s["highScore"] =
      sceneBuilt && scene.highScore ? traceNumber(*scene.highScore) : TraceJson(nullptr);
  s["rocks"] = scene.asteroidSet.size();
  s["returnToMenu"] = g.shell.returnToMenu;
  s["paused"] = g.eng().paused();

  const auto& ship = scene.ship;
  if (ship && ship->alive()) {
    const auto& img = *ship->image;
    double vx = 0, vy = 0;
    bool active = false;
    if (const engine::Body* body = img.body(); body && body->valid()) {
      body->getLinearVelocity(vx, vy);
      active = body->isActive();
    }
    TraceJson sh;
    sh["x"] = traceNumber(img.x);
    sh["y"] = traceNumber(img.y);
    sh["rotation"] = traceNumber(img.rotation);
    sh["vx"] = traceNumber(vx);
    sh["vy"] = traceNumber(vy);
    sh["visible"] = img.isVisible;
    sh["active"] = active;
    sh["rotateRate"] = traceNumber(ship->rotateRate);
    sh["thrustMagnitude"] = traceNumber(ship->thrustMagnitude);
    sh["firing"] = ship->firing.value_or(false);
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
  for (auto& c : g.eng().calls().takeSince(callCursor_)) {
    TraceJson entry = traceCall(c.t, c.call, c.args);
    if (!entry.is_null()) calls.push_back(std::move(entry));
  }
  line["calls"] = std::move(calls);
  line["game"] = traceGameState(g);
  return line;
}

}  // namespace app
