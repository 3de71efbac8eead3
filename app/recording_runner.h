#pragma once
#include <functional>
#include <ostream>
#include <string>

namespace game {
class Game;
struct GameRecording;
}  // namespace game

namespace app {

// Plays a recorded game headless on the simulated clock: the app starts, and once the main
// menu is up the recording plays in the scene until its game ends. Writes one trace line
// every half second of the game (when `trace` is given) and one as it ends. Gives the score
// the game ended with in `score`. Status 0, 1 when the game ended otherwise than recorded
// (said in one line to `log`) or a trace line could not be written, kStoppedStatus when
// `stop` ended it early.
int runRecording(game::Game& g, const game::GameRecording& recording, std::ostream* trace,
                 std::ostream& log, double& score, std::function<bool()> stop = {});

}  // namespace app
