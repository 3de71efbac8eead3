/*
 * Walks the command line once, left to right, and fills a set of options or stops at the first
 * argument it cannot use. Plain switches only set a flag, while options with a value also consume
 * the argument after them; a window size is then split, read as two numbers and held to the size
 * limit. A failure is told through the error text alone, and options read before it stay set, so a
 * caller has to look at the error first.
 */
#include "app/window_options.h"

#include <charconv>

#include "engine/printable_text.h"

namespace app {

namespace {

// "WIDTHxHEIGHT" with both at least 1.
bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  // The number has to fill its whole range: "960x640x2" fails because reading stops at the second
  // x, and "x640" fails on the empty width. Values too large for an int come back as an error
  // code, not wrapped.
  auto number = [](const char* b, const char* e, int& out) {
    auto [ptr, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && ptr == e && out >= 1;
  };
  const char* s = text.data();
  return number(s, s + x, w) && number(s + x + 1, s + text.size(), h);
}

}  // namespace

ParsedWindowOptions parseWindowOptions(const std::vector<std::string>& args) {
  ParsedWindowOptions r;
  auto& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // An empty argument counts as a missing value, so a folder option never stores "", which
      // stands for the default folder.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = a + " needs a value";
        return false;
      }
      // Moves the loop's own index on, so that the value is not read again as an option.
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return r;
    } else if (a == "--size") {
      std::string size;
      if (!value(size)) return r;
      if (!parseSize(size, o.width, o.height)) {
        r.error =
            "--size wants WIDTHxHEIGHT, e.g. 960x640, not \"" + engine::printableText(size) + "\"";
        return r;
      }
      // Past the largest screens a window only costs memory (16384x16384 is 1 GiB a frame).
      if (o.width > kMaxWindowWidth || o.height > kMaxWindowHeight) {
        // The size is quoted as typed because parseSize has let through only digits around one x.
        r.error = "--size is at most " + std::to_string(kMaxWindowWidth) + "x" +
                  std::to_string(kMaxWindowHeight) + ", not " + size;
        return r;
      }
    } else {
      r.error = "unknown option \"" + engine::printableText(a) + "\"";
      return r;
    }
  }
  return r;
}

// The default size is spelled out in this text, so a change to the defaults in WindowOptions has
// to be made here too.
std::string usageText() {
  return "Usage: quarrox [options]\n"
         "Plays The Quarrox Lite in a window.\n"
         "\n"
         "  --fullscreen        fill the screen instead of opening a window\n"
         "  --mute              start with the sound off\n"
         "  --size WxH          window size in pixels (default 960x640)\n"
         "  --data-dir DIR      folder of the saved record (default: the user's data folder)\n"
         "  --assets DIR        folder of the game's images, sounds and fonts\n"
         "                      (default: \"assets\" beside the program, else the\n"
         "                      installed data folder)\n"
         "  --stats             at the end, print frames drawn, frame times, the renderer\n"
         "                      and the processor time used\n"
         "  --headless ...      run without a window (replays and soak runs)\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "\n"
         "Controls (touch and mouse work as well):\n"
         "  Left/Right, A/D     turn            Up, W               thrust\n"
         "  Space               fire (hold to keep firing)\n"
         "  P, Esc              pause / go on   M                   music on the menu\n"
         "  Enter               play, play again\n"
         "  F11, Alt+Enter      fullscreen\n"
         "  Gamepad             left stick or D-pad turn, A fire, B or right trigger\n"
         "                      thrust, Start pause\n";
}

}  // namespace app
