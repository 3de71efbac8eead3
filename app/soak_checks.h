#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class Group;
}
namespace game {
class Game;
}

namespace app {

// What a soak run checks after every frame: only the screen that is up has objects on the
// stage, the high score never falls, and the saved record, whenever it has been written,
// parses as a table whose high score never falls either.
class SoakChecks {
 public:
  SoakChecks(game::Game& g, std::string recordPath);
  // "" when everything holds, else the first problem in one line.
  std::string afterFrame();
  // Reads the record as it stands on disk now.
  std::string checkRecord();
  // Games begun so far (scenes built).
  int gamesPlayed() const { return games_; }

 private:
  game::Game& g_;
  std::string recordPath_;
  double bestHighScore_ = 0;
  double bestRecord_ = 0;
  std::weak_ptr<engine::Group> lastScene_;
  int games_ = 0;
};

}  // namespace app
