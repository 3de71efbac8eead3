/*
 * Turns the text of a replay script into a checked Script, or into one line saying what is wrong
 * with it. A file is read whole under a size cap, parsed as JSON, then walked field by field. The
 * small readers at the top each check one value and throw Fail at the first problem, and the
 * larger ones build on them. parseScriptText catches what they throw, so callers see a result with
 * either a script or an error. Times are checked against the script's end here, which lets the
 * replay run without checking them again.
 */
#include "app/replay_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/json_reader.h"
#include "engine/printable_text.h"

namespace app {
namespace {

using nlohmann::json;

// App times beyond this (about 31 years) cannot be meant and would overflow microseconds.
constexpr double kMaxTimeMs = 1e12;
// A script is three levels deep; anything far deeper is not a script.
constexpr int kMaxDepth = 16;

// The first problem found, as "<field>: <problem>"; parsing stops there.
struct Fail {
  std::string what;
};

// Being [[noreturn]], it lets value-returning readers such as whole() end in a call to it without
// a return statement.
[[noreturn]] void fail(const std::string& field, const std::string& problem) {
  throw Fail{field + ": " + problem};
}

// Refusing unknown names makes a misspelt optional field an error instead of a silently missing
// one. An empty path means the top level, so the message says "foo" there and "input[2].foo"
// inside an entry. The name comes from the script, so it is made printable before it is shown.
void rejectUnknown(const json& obj, const std::string& path, const std::set<std::string>& known) {
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (!known.count(it.key()))
      fail(engine::printableText(path.empty() ? it.key() : path + "." + it.key()), "unknown field");
}

double number(const json& v, const std::string& field) {
  if (!v.is_number()) fail(field, "must be a number");
  double d = v.get<double>();
  // A NaN would pass both range tests in appTime, since its comparisons are all false, so it has
  // to be stopped here.
  if (!std::isfinite(d)) fail(field, "must be a number");
  return d;
}

// Both ends of the range are allowed: 0 is start-up, and 1e12 ms becomes 1e15 us, well within 64
// bits.
double appTime(const json& v, const std::string& field) {
  double d = number(v, field);
  if (d < 0) fail(field, "must be 0 or more");
  if (d > kMaxTimeMs) fail(field, "is too large");
  return d;
}

int64_t whole(const json& v, const std::string& field) {
  // Such a value would turn negative when read as int64_t, so it is refused before the integer
  // branch, which accepts unsigned numbers too.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    fail(field, "is too large");
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 and 1e3 give 3 and 1000, while 3.5 is
    // refused. The limit lies below 2^53, up to which a double holds whole numbers exactly.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
      return static_cast<int64_t>(d);
  }
  fail(field, "must be a whole number");
}

// The result refers into `obj` and is valid only as long as the parsed document is.
const json& required(const json& obj, const std::string& key, const std::string& field) {
  auto it = obj.find(key);
  if (it == obj.end()) fail(field, "missing");
  return *it;
}

std::string at(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

bool boolean(const json& v, const std::string& field) {
  if (!v.is_boolean()) fail(field, "must be true or false");
  return v.get<bool>();
}

// A name from a fixed list, or the one-line list of what it may be.
template <class T>
T named(const json& v, const std::string& field, std::optional<T> (*lookup)(const std::string&),
        const char* choices) {
  // A value that is not a string leaves this empty, so it gets the same message as an unknown
  // name.
  std::optional<T> found;
  if (v.is_string()) found = lookup(v.get<std::string>());
  if (!found) fail(field, std::string("must be one of ") + choices);
  return *found;
}

std::optional<ScriptInput::PadAction> padActionByName(const std::string& name) {
  using A = ScriptInput::PadAction;
  if (name == "connect") return A::Connect;
  if (name == "disconnect") return A::Disconnect;
  if (name == "axis") return A::Axis;
  if (name == "button") return A::Button;
  return std::nullopt;
}

void readKey(const json& e, const std::string& path, ScriptInput& in) {
  rejectUnknown(e, path, {"t", "key", "down"});
  in.kind = ScriptInput::Kind::Key;
  // Indexing a const object requires the key to exist. readInput has found it before calling, and
  // the same holds for "pad" in readPad.
  const json& key = e["key"];
  std::optional<engine::Key> found;
  if (key.is_string()) found = engine::keyByName(key.get<std::string>());
  if (!found)
    fail(path + ".key", "must name a key, as left, up, space, return, escape, f, z or left shift");
  in.key = *found;
  in.down = boolean(required(e, "down", path + ".down"), path + ".down");
}

void readPad(const json& e, const std::string& path, ScriptInput& in) {
  using A = ScriptInput::PadAction;
  in.kind = ScriptInput::Kind::Pad;
  in.pad = named(e["pad"], path + ".pad", &padActionByName, "connect, disconnect, axis, button");
  if (in.pad == A::Connect || in.pad == A::Disconnect) {
    // Each action has its own list of allowed fields, so an "axis" given with "connect" is an
    // error rather than ignored.
    rejectUnknown(e, path, {"t", "pad"});
  } else if (in.pad == A::Axis) {
    rejectUnknown(e, path, {"t", "pad", "axis", "value"});
    const json& axis = required(e, "axis", path + ".axis");
    // A JSON value that is not a string is unequal to both names, so this also turns away numbers
    // and null.
    if (axis != "leftx" && axis != "lefty") fail(path + ".axis", "must be leftx or lefty");
    in.vertical = axis == "lefty";
    in.value = number(required(e, "value", path + ".value"), path + ".value");
    if (in.value < -1 || in.value > 1) fail(path + ".value", "must be from -1 to 1");
  } else {
    rejectUnknown(e, path, {"t", "pad", "button", "down"});
    in.button =
        named(required(e, "button", path + ".button"), path + ".button", &engine::padButtonByName,
              "a, b, x, y, start, back, dpleft, dpright, dpup, dpdown, leftshoulder, "
              "rightshoulder, lefttrigger, righttrigger, leftstick, rightstick");
    in.down = boolean(required(e, "down", path + ".down"), path + ".down");
  }
}

// Reads one entry of the input list. The time is common to all kinds; the kind is given by which
// of six keys is present, and that key also carries the kind's main value.
ScriptInput readInput(const json& e, size_t i) {
  std::string path = at("input", i);
  if (!e.is_object()) fail(path, "must be an object");
  ScriptInput in;
  in.t = appTime(required(e, "t", path + ".t"), path + ".t");
  static const char* const kKinds[] = {"touch", "alert", "key", "pad", "app", "text"};
  std::string kind;
  for (const char* k : kKinds) {
    // The loop goes on after a match so that an entry with two kinds is caught. With "key" and
    // "touch" both present, the message names "touch" first, following the order of kKinds.
    if (!e.contains(k)) continue;
    if (!kind.empty()) fail(path, "has both \"" + kind + "\" and \"" + k + "\"");
    kind = k;
  }
  if (kind.empty()) fail(path, "needs \"touch\", \"alert\", \"key\", \"pad\", \"app\" or \"text\"");
  if (kind == "key") {
    readKey(e, path, in);
    return in;
  }
  if (kind == "pad") {
    readPad(e, path, in);
    return in;
  }
  if (kind == "app") {
    rejectUnknown(e, path, {"t", "app"});
    in.kind = ScriptInput::Kind::App;
    in.app = named(e["app"], path + ".app", &engine::appEventByName,
                   "focusLost, focusGained, hidden, shown, background, foreground, clockGap");
    return in;
  }
  if (kind == "text") {
    // Characters typed on the keyboard, as its layout gives them.
    rejectUnknown(e, path, {"t", "text"});
    in.kind = ScriptInput::Kind::Text;
    if (!e["text"].is_string() || e["text"].get<std::string>().empty())
      fail(path + ".text", "must be the text typed");
    in.text = e["text"].get<std::string>();
    return in;
  }
  if (kind == "alert") {
    rejectUnknown(e, path, {"t", "alert"});
    in.kind = ScriptInput::Kind::Alert;
    int64_t a = whole(e["alert"], path + ".alert");
    // How many buttons the alert has is known only during the run, so this is just a rough bound;
    // a number with no matching button is reported when the answer is applied.
    if (a < 0 || a > 1000) fail(path + ".alert", "must be a button number (1, 2, ...) or 0");
    in.alert = static_cast<int>(a);
    return in;
  }
  rejectUnknown(e, path, {"t", "touch", "id", "x", "y"});
  // The other kinds have returned by now, so this entry is a touch.
  const json& p = e["touch"];
  static const std::pair<const char*, engine::TouchPhase> kPhases[] = {
      {"began", engine::TouchPhase::Began},
      {"moved", engine::TouchPhase::Moved},
      {"ended", engine::TouchPhase::Ended},
      {"cancelled", engine::TouchPhase::Cancelled}};
  bool known = false;
  if (p.is_string())
    for (auto& [name, phase] : kPhases)
      if (p.get<std::string>() == name) {
        in.phase = phase;
        known = true;
      }
  if (!known) fail(path + ".touch", "must be one of began, moved, ended, cancelled");
  in.id = whole(required(e, "id", path + ".id"), path + ".id");
  // Coordinates may be any finite numbers, so a touch can lie outside the screen or be negative.
  in.x = number(required(e, "x", path + ".x"), path + ".x");
  in.y = number(required(e, "y", path + ".y"), path + ".y");
  return in;
}

Script readScriptObject(const json& doc) {
  // Thrown directly because there is no field name to put in front of the problem.
  if (!doc.is_object()) throw Fail{"the script must be a JSON object"};
  rejectUnknown(doc, "", {"clock", "until", "screen", "input", "snapshots", "screenshots"});
  Script s;
  if (doc.contains("clock")) {
    s.clock = whole(doc["clock"], "clock");
    if (s.clock < 0) fail("clock", "must be 0 or more");
  }
  // The end is read before the lists because their times are checked against it. A time equal to
  // `until` is still accepted.
  s.until = appTime(required(doc, "until", "until"), "until");
  if (doc.contains("screen")) {
    // [width, height] in pixels, each from 120 to 4096.
    const json& sz = doc["screen"];
    if (!sz.is_array() || sz.size() != 2) fail("screen", "must be [width, height]");
    int64_t w = whole(sz[0], "screen[0]"), h = whole(sz[1], "screen[1]");
    // The range is tested on the 64-bit value, before the cast to int: 4294967416 would otherwise
    // shrink to 120 and pass.
    if (w < 120 || w > 4096) fail("screen[0]", "must be from 120 to 4096");
    if (h < 120 || h > 4096) fail("screen[1]", "must be from 120 to 4096");
    s.screenWidth = static_cast<int>(w);
    s.screenHeight = static_cast<int>(h);
  }

  if (doc.contains("input")) {
    const json& list = doc["input"];
    if (!list.is_array()) fail("input", "must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      ScriptInput in = readInput(list[i], i);
      if (in.t > s.until) fail(at("input", i) + ".t", "after until");
      // Input must already be in order, unlike snapshots and screenshots, which are sorted below.
      // Equal times are fine: 100, 100, 90 fails at the third entry with "input[2].t: earlier than
      // input[1]".
      if (i > 0 && in.t < s.input.back().t)
        fail(at("input", i) + ".t", "earlier than " + at("input", i - 1));
      s.input.push_back(in);
    }
  }
  if (doc.contains("snapshots")) {
    const json& list = doc["snapshots"];
    if (!list.is_array()) fail("snapshots", "must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      double t = appTime(list[i], at("snapshots", i));
      if (t > s.until) fail(at("snapshots", i), "after until");
      s.snapshots.push_back(t);
    }
    // Sorting comes after the checks, so the indexes in messages match the script as written.
    // Repeated times are kept and give a line each.
    std::stable_sort(s.snapshots.begin(), s.snapshots.end());
  }
  if (doc.contains("screenshots")) {
    const json& list = doc["screenshots"];
    if (!list.is_array()) fail("screenshots", "must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = at("screenshots", i);
      const json& e = list[i];
      if (!e.is_object()) fail(path, "must be an object");
      rejectUnknown(e, path, {"t", "file"});
      ScriptScreenshot shot;
      shot.t = appTime(required(e, "t", path + ".t"), path + ".t");
      if (shot.t > s.until) fail(path + ".t", "after until");
      const json& f = required(e, "file", path + ".file");
      if (!f.is_string() || f.get<std::string>().empty())
        fail(path + ".file", "must be a file name");
      shot.file = f.get<std::string>();
      s.screenshots.push_back(shot);
    }
    // A stable sort keeps screenshots due at the same time in the order they were written.
    std::stable_sort(
        s.screenshots.begin(), s.screenshots.end(),
        [](const ScriptScreenshot& a, const ScriptScreenshot& b) { return a.t < b.t; });
  }
  return s;
}

}  // namespace

ScriptResult parseScriptText(const std::string& text, const std::string& name) {
  ScriptResult r;
  const std::string shownName = engine::printableText(name);
  // Comments are allowed, so an annotated example script runs as it stands.
  engine::JsonRead read = engine::readJson(text, {.maxDepth = kMaxDepth, .allowComments = true});
  if (!read.value) {
    r.error = shownName + ": " + read.error;
    return r;
  }
  try {
    // The script is set only when the whole document has been read; a throw halfway leaves it
    // empty, so no partly filled script gets out.
    r.script = readScriptObject(*read.value);
  } catch (const Fail& f) {
    r.error = shownName + ": " + f.what;
  } catch (const std::exception& e) {
    // Whatever else the JSON library throws still ends the read with one line.
    r.error = shownName + ": " + engine::printableText(e.what());
  }
  return r;
}

ScriptResult readScript(const std::string& path) {
  ScriptResult r;
  const std::string shown = engine::printableText(path);
  // O_CLOEXEC keeps the descriptor from being passed on to a program started while the file is
  // open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = shown + ": cannot be read: " + std::strerror(errno);
    return r;
  }
  // The shift turns bytes into MiB, so the message follows the constant: 64L << 20 is shown as 64.
  const std::string tooLarge =
      shown + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB; not a script";
  struct stat info {};
  // This early test spares reading a file already known to be too large. If fstat fails, reading
  // goes ahead and the cap in the loop still holds. A file of exactly the limit is accepted.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kMaxScriptBytes) {
    ::close(fd);
    r.error = tooLarge;
    return r;
  }
  // A pipe or a device has no size to look at first: its reading stops at the cap.
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read before any data arrives; that is no failure, so the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      r.error = shown + ": cannot be read: " + std::strerror(errno);
      ::close(fd);
      return r;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    // Testing after each block means the text exceeds the cap by at most one buffer before reading
    // ends. It also catches a regular file that grew after its size was looked at.
    if (text.size() > static_cast<size_t>(kMaxScriptBytes)) {
      ::close(fd);
      r.error = tooLarge;
      return r;
    }
  }
  ::close(fd);
  // The path is passed as it is, not as `shown`, because parseScriptText makes the name printable
  // itself. An empty file gets this far and is left to the JSON reader.
  return parseScriptText(text, path);
}

}  // namespace app
