#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class BackendHost;

// Pointer and finger moves kept back until the next piece of work the game does (a frame,
// mostly). A fast mouse reports a move every few milliseconds while only the last one before
// each frame can be seen; giving just that one at the frame's own instant makes a drag one
// move a frame, a frame apart, which is also what a recorded game has to keep of it.
class HeldMoves {
 public:
  // Keeps (x, y) as the latest position of touch `id`, in place of any move held for it.
  void hold(int64_t id, double x, double y);
  bool any() const { return !moves_.empty(); }
  // Gives every held move to the host, in the order the touches first moved, and forgets them.
  void give(BackendHost& host);

 private:
  struct Move {
    int64_t id;
    double x, y;
  };
  std::vector<Move> moves_;
};

}  // namespace engine
