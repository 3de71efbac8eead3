#pragma once
#include <string>
#include <vector>

namespace app {

// What the command line asks of a windowed run.
// The largest window asked for with --size: an 8K screen.
inline constexpr int kMaxWindowWidth = 7680, kMaxWindowHeight = 4320;

struct WindowOptions {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  bool stats = false;  // print what the loop measured when the app ends
  bool mute = false;   // starts with the game's sound off
  int width = 960, height = 640;
  std::string dataDir;    // "" = the user's data folder
  std::string assetsDir;  // "" = the default assets folder
};

struct ParsedWindowOptions {
  WindowOptions options;
  std::string error;  // set when the command line cannot be used
};

// Reads the window-mode options (everything after the program name).
ParsedWindowOptions parseWindowOptions(const std::vector<std::string>& args);

// The usage text printed by --help and after a bad command line.
std::string usageText();

}  // namespace app
