#include "engine/held_moves.h"

#include "engine/backend.h"

namespace engine {

void HeldMoves::hold(int64_t id, double x, double y) {
  for (auto& m : moves_) {
    if (m.id == id) {
      m.x = x;
      m.y = y;
      return;
    }
  }
  moves_.push_back({id, x, y});
}

void HeldMoves::give(BackendHost& host) {
  // A move can end the app or lead to more input; what was held is given exactly once.
  std::vector<Move> moves;
  moves.swap(moves_);
  for (const auto& m : moves) host.touch(TouchPhase::Moved, m.id, m.x, m.y);
}

}  // namespace engine
