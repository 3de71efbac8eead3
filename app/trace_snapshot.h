#pragma once
#include "app/trace_node.h"

namespace game {
class Game;
}

namespace app {

// Writes the lines of a trace: one JSON object per snapshot with the display tree, the
// channels that hold a sound, the platform calls made since the previous snapshot and the
// game's own state.
class TraceWriter {
 public:
  // The whole line for the snapshot taken now, at app time `t` ms; takes the calls it writes
  // out of the engine's log.
  TraceJson snapshot(game::Game& g, double t);
};

// The parts of a line, each on its own.
TraceJson traceChannels(game::Game& g);
TraceJson traceGameState(game::Game& g);
// One recorded platform call with the fields that belong to its kind; nullptr for requests
// that are not part of the trace (the idle timer, the status bar, multitouch, ...).
TraceJson traceCall(double t, const std::string& call, const nlohmann::json& args);

}  // namespace app
