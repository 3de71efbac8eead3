#include "game/game_recording.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace game {

bool RecordedInput::operator==(const RecordedInput& o) const {
  if (atUs != o.atUs || kind != o.kind) return false;
  switch (kind) {
    case Kind::Touch:
      return phase == o.phase && id == o.id && x == o.x && y == o.y;
    case Kind::Device:
      return device.kind == o.device.kind && device.key == o.device.key &&
             device.button == o.device.button && device.down == o.device.down &&
             device.value == o.device.value && device.typed == o.device.typed &&
             device.vertical == o.device.vertical;
    case Kind::Interruption:
      return true;
  }
  return false;
}

bool RecordingStart::operator==(const RecordingStart& o) const {
  return wallClockAtStart == o.wallClockAtStart && appUs == o.appUs && gameUs == o.gameUs &&
         seed == o.seed && draws == o.draws && meteorTicks == o.meteorTicks &&
         energyBallTicks == o.energyBallTicks && asteroidTicks == o.asteroidTicks &&
         spawnDueUs == o.spawnDueUs && highScore == o.highScore &&
         startingLives == o.startingLives && reduceMotion == o.reduceMotion &&
         interrupted == o.interrupted && keys == o.keys && buttons == o.buttons &&
         padConnected == o.padConnected && axis == o.axis && axisY == o.axisY &&
         touches == o.touches && sent == o.sent && heldSources == o.heldSources &&
         steerKeys == o.steerKeys && steerPad == o.steerPad && settings == o.settings &&
         settingsOpen == o.settingsOpen;
}

namespace {

using nlohmann::json;

constexpr char kMagic[] = "QUARROX-GAME 1\n";  // the file's first line
constexpr size_t kMagicSize = sizeof kMagic - 1;
// Positions are kept in sixteenths of a content unit when they are exactly that (the engine
// puts every touch from outside on that grid); any other number is kept whole.
constexpr double kSteps = 16;
static_assert(kSteps == engine::kTouchSteps, "touches from outside are written in steps");
constexpr double kMaxSteps = 1ll << 40;
// A pad stick's position is kept in 32767ths when it is exactly that (the pad reports it so).
constexpr double kAxisSteps = 32767;

// Bits of an input's first byte: the kind in the lowest two; for touches the phase in the
// next two, whether the position is kept whole, and whether it is the touch of the touch
// input before (its id left out); for devices the event's kind in the next three, whether a
// key or button went down (or which stick), and whether a stick's position is in steps. For
// every kind: whether the input comes as long after the last one of its stream (streamOf) as
// that one came after the one before it (its time left out). Files written before the last
// three bits existed never set them.
constexpr uint8_t kKindMask = 0x03;
constexpr int kPhaseShift = 2;
constexpr uint8_t kExactFlag = 0x10;
constexpr int kDeviceShift = 2;
constexpr uint8_t kDownFlag = 0x20;
constexpr uint8_t kSameGapFlag = 0x40;
constexpr uint8_t kSameTouchFlag = 0x80;
constexpr uint8_t kAxisStepsFlag = 0x80;

void putVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

void putDouble(std::string& out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::optional<int64_t> inSteps(double v) {
  double s = v * kSteps;
  // -0 is kept whole: as steps it would read back as 0.
  if (!std::isfinite(s) || std::fabs(s) >= kMaxSteps || s != std::floor(s) ||
      (v == 0 && std::signbit(v)))
    return std::nullopt;
  if (static_cast<double>(static_cast<int64_t>(s)) / kSteps != v) return std::nullopt;
  return static_cast<int64_t>(s);
}

struct Reader {
  const std::string& bytes;
  size_t pos;
  bool ok = true;
  uint8_t byte() {
    if (pos >= bytes.size()) {
      ok = false;
      return 0;
    }
    return static_cast<uint8_t>(bytes[pos++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64 && ok; shift += 7) {
      uint8_t b = byte();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  double real() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(byte()) << (8 * i);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
};

json touchesJson(const std::map<int64_t, std::pair<double, double>>& m) {
  json a = json::array();
  for (auto& [id, p] : m) a.push_back({id, p.first, p.second});
  return a;
}

std::map<int64_t, std::pair<double, double>> touchesFrom(const json& a) {
  std::map<int64_t, std::pair<double, double>> m;
  for (auto& e : a) m[e.at(0).get<int64_t>()] = {e.at(1).get<double>(), e.at(2).get<double>()};
  return m;
}

template <class T>
json enumList(const T& values) {
  json a = json::array();
  for (auto v : values) a.push_back(static_cast<int>(v));
  return a;
}

json startJson(const RecordingStart& s) {
  json j;
  j["wallClockAtStart"] = s.wallClockAtStart;
  j["appUs"] = s.appUs;
  j["gameUs"] = s.gameUs;
  j["seed"] = s.seed;
  j["draws"] = s.draws;
  j["ticks"] = {s.meteorTicks, s.energyBallTicks, s.asteroidTicks};
  j["spawnDueUs"] = s.spawnDueUs;
  j["highScore"] = s.highScore ? json(*s.highScore) : json(nullptr);
  j["startingLives"] = s.startingLives;
  j["reduceMotion"] = s.reduceMotion;
  j["interrupted"] = s.interrupted;
  j["keys"] = enumList(s.keys);
  j["buttons"] = enumList(s.buttons);
  j["padConnected"] = s.padConnected;
  j["axis"] = s.axis;
  j["axisY"] = s.axisY;
  j["touches"] = touchesJson(s.touches);
  j["sent"] = touchesJson(s.sent);
  j["heldSources"] = s.heldSources;
  j["steerKeys"] = enumList(s.steerKeys);
  j["steerPad"] = enumList(s.steerPad);
  j["settings"] = s.settings;
  j["settingsOpen"] = s.settingsOpen;
  return j;
}

template <class E>
E enumAt(const json& v, int count) {
  int i = v.get<int>();
  if (i < 0 || i >= count) throw std::out_of_range("a name out of range");
  return static_cast<E>(i);
}

// Keys are scancodes, and the pointer's second button above them.
constexpr uint64_t kKeyCount = static_cast<uint64_t>(engine::Key::MouseRight) + 1;
constexpr int kButtonCount = static_cast<int>(engine::PadButton::RightStick) + 1;

RecordingStart startFrom(const json& j) {
  RecordingStart s;
  s.wallClockAtStart = j.at("wallClockAtStart").get<int64_t>();
  s.appUs = j.at("appUs").get<int64_t>();
  s.gameUs = j.at("gameUs").get<int64_t>();
  s.seed = j.at("seed").get<int64_t>();
  s.draws = j.at("draws").get<uint64_t>();
  const json& ticks = j.at("ticks");
  s.meteorTicks = ticks.at(0).get<int>();
  s.energyBallTicks = ticks.at(1).get<int>();
  s.asteroidTicks = ticks.at(2).get<int>();
  s.spawnDueUs = j.at("spawnDueUs").get<int64_t>();
  if (!j.at("highScore").is_null()) s.highScore = j.at("highScore").get<double>();
  s.startingLives = j.at("startingLives").get<int>();
  s.reduceMotion = j.at("reduceMotion").get<bool>();
  s.interrupted = j.at("interrupted").get<bool>();
  for (auto& k : j.at("keys")) s.keys.insert(enumAt<engine::Key>(k, kKeyCount));
  for (auto& b : j.at("buttons")) s.buttons.insert(enumAt<engine::PadButton>(b, kButtonCount));
  s.padConnected = j.at("padConnected").get<bool>();
  s.axis = j.at("axis").get<double>();
  if (auto it = j.find("axisY"); it != j.end()) s.axisY = it->get<double>();
  s.touches = touchesFrom(j.at("touches"));
  s.sent = touchesFrom(j.at("sent"));
  s.heldSources = j.at("heldSources").get<std::vector<int64_t>>();
  for (auto& k : j.at("steerKeys")) s.steerKeys.push_back(enumAt<engine::Key>(k, kKeyCount));
  for (auto& b : j.at("steerPad")) s.steerPad.push_back(enumAt<engine::PadButton>(b, kButtonCount));
  if (auto it = j.find("settings"); it != j.end() && it->is_object()) s.settings = *it;
  if (auto it = j.find("settingsOpen"); it != j.end()) s.settingsOpen = it->get<bool>();
  return s;
}

std::optional<int64_t> inAxisSteps(double v) {
  if (!(std::fabs(v) <= 1)) return std::nullopt;
  double s = std::round(v * kAxisSteps);
  if (s / kAxisSteps != v) return std::nullopt;
  return static_cast<int64_t>(s);
}

// Inputs that tend to come at a steady pace, each on its own: a touch (its moves come once a
// tick), each kind of device event, the interruptions. Keys typed meanwhile do not break the
// pace of a drag.
int64_t streamOf(const RecordedInput& in) {
  switch (in.kind) {
    case RecordedInput::Kind::Touch:
      return in.id;
    case RecordedInput::Kind::Device:
      return -1 - static_cast<int64_t>(in.device.kind);
    case RecordedInput::Kind::Interruption:
      break;
  }
  return -100;
}

// The time and gap of the last input of each stream.
struct StreamPace {
  int64_t lastAt = 0, lastGap = 0;
  int64_t next() const { return lastAt + lastGap; }
  void saw(int64_t at) {
    lastGap = at - lastAt;
    lastAt = at;
  }
};

// The input after the header: [first byte][time since the last input][the rest by kind].
// A drag reported once a tick costs three or four bytes a move: the first byte, a step in
// x and one in y (the pace and the touch are those of the move before).
void packInput(std::string& out, const std::vector<RecordedInput>& input) {
  int64_t lastAt = 0, lastTouch = -1;
  std::map<int64_t, StreamPace> paces;
  std::map<int64_t, std::pair<int64_t, int64_t>> lastStep;  // by touch id, in steps
  for (const auto& in : input) {
    uint8_t first = static_cast<uint8_t>(in.kind);
    std::string rest;
    if (in.kind == RecordedInput::Kind::Touch) {
      first |= static_cast<uint8_t>(static_cast<int>(in.phase) << kPhaseShift);
      if (in.id == lastTouch)
        first |= kSameTouchFlag;
      else
        putVarint(rest, static_cast<uint64_t>(in.id));
      lastTouch = in.id;
      auto sx = inSteps(in.x), sy = inSteps(in.y);
      if (sx && sy) {
        auto& last = lastStep[in.id];
        putVarint(rest, zigzag(*sx - last.first));
        putVarint(rest, zigzag(*sy - last.second));
        last = {*sx, *sy};
      } else {
        first |= kExactFlag;
        putDouble(rest, in.x);
        putDouble(rest, in.y);
      }
    } else if (in.kind == RecordedInput::Kind::Device) {
      const auto& d = in.device;
      first |= static_cast<uint8_t>(static_cast<int>(d.kind) << kDeviceShift);
      if (d.kind == engine::DeviceEvent::Kind::Typed) {
        rest.push_back(d.typed);
      } else if (d.kind == engine::DeviceEvent::Kind::Key ||
                 d.kind == engine::DeviceEvent::Kind::PadButton) {
        if (d.down) first |= kDownFlag;
        putVarint(rest, static_cast<uint64_t>(d.kind == engine::DeviceEvent::Kind::Key
                                                  ? static_cast<int>(d.key)
                                                  : static_cast<int>(d.button)));
      } else if (d.kind == engine::DeviceEvent::Kind::PadAxis) {
        if (d.vertical) first |= kDownFlag;  // the stick's y
        if (auto steps = inAxisSteps(d.value)) {
          first |= kAxisStepsFlag;
          putVarint(rest, zigzag(*steps));
        } else {
          putDouble(rest, d.value);
        }
      }
    }
    StreamPace& pace = paces[streamOf(in)];
    const bool onPace = in.atUs == pace.next();
    if (onPace) first |= kSameGapFlag;
    out.push_back(static_cast<char>(first));
    if (!onPace) putVarint(out, static_cast<uint64_t>(in.atUs - lastAt));
    out += rest;
    pace.saw(in.atUs);
    lastAt = in.atUs;
  }
}

bool unpackInput(Reader& r, size_t count, std::vector<RecordedInput>& input) {
  int64_t at = 0, lastTouch = -1;
  std::map<int64_t, StreamPace> paces;
  std::map<int64_t, std::pair<int64_t, int64_t>> lastStep;
  for (size_t i = 0; i < count && r.ok; ++i) {
    RecordedInput in;
    uint8_t first = r.byte();
    uint8_t kind = first & kKindMask;
    int64_t gap = 0;
    if (!(first & kSameGapFlag)) {
      gap = static_cast<int64_t>(r.varint());
      if (gap < 0 || at > INT64_MAX - gap) return false;
    }
    if (kind == 0) {
      in.kind = RecordedInput::Kind::Touch;
      in.phase = static_cast<engine::TouchPhase>((first >> kPhaseShift) & 0x03);
      if (first & kSameTouchFlag) {
        if (lastTouch < 0) return false;
        in.id = lastTouch;
      } else {
        in.id = static_cast<int64_t>(r.varint());
      }
      lastTouch = in.id;
      if (first & kExactFlag) {
        in.x = r.real();
        in.y = r.real();
      } else {
        auto& last = lastStep[in.id];
        last.first += unzigzag(r.varint());
        last.second += unzigzag(r.varint());
        in.x = static_cast<double>(last.first) / kSteps;
        in.y = static_cast<double>(last.second) / kSteps;
      }
    } else if (kind == 1) {
      in.kind = RecordedInput::Kind::Device;
      int dk = (first >> kDeviceShift) & 0x07;
      if (dk > static_cast<int>(engine::DeviceEvent::Kind::Typed)) return false;
      auto& d = in.device;
      d.kind = static_cast<engine::DeviceEvent::Kind>(dk);
      if (d.kind == engine::DeviceEvent::Kind::Typed) {
        d.typed = static_cast<char>(r.byte());
        if (d.typed < 0x20 || d.typed > 0x7e) return false;
      } else if (d.kind == engine::DeviceEvent::Kind::Key) {
        uint64_t k = r.varint();
        if (k >= kKeyCount) return false;
        d.key = static_cast<engine::Key>(k);
        d.down = (first & kDownFlag) != 0;
      } else if (d.kind == engine::DeviceEvent::Kind::PadButton) {
        uint64_t b = r.varint();
        if (b >= static_cast<uint64_t>(kButtonCount)) return false;
        d.button = static_cast<engine::PadButton>(b);
        d.down = (first & kDownFlag) != 0;
      } else if (d.kind == engine::DeviceEvent::Kind::PadAxis) {
        d.vertical = (first & kDownFlag) != 0;
        if (first & kAxisStepsFlag) {
          int64_t steps = unzigzag(r.varint());
          if (steps < -kAxisSteps || steps > kAxisSteps) return false;
          d.value = static_cast<double>(steps) / kAxisSteps;
        } else {
          d.value = r.real();
        }
      }
    } else if (kind == 2) {
      in.kind = RecordedInput::Kind::Interruption;
    } else {
      return false;
    }
    StreamPace& pace = paces[streamOf(in)];
    if (first & kSameGapFlag) {
      // On its stream's pace: never before the input ahead of it.
      if (pace.lastGap < 0 || pace.lastAt > INT64_MAX - pace.lastGap || pace.next() < at)
        return false;
      at = pace.next();
    } else {
      at += gap;
    }
    in.atUs = at;
    pace.saw(at);
    input.push_back(in);
  }
  return r.ok;
}

}  // namespace

std::string encodeRecording(const GameRecording& r) {
  json head;
  head["version"] = r.version;
  head["start"] = startJson(r.start);
  head["finalScore"] = r.finalScore;
  head["lengthUs"] = r.lengthUs;
  head["inputs"] = r.input.size();
  std::string out = kMagic;
  out += head.dump();
  out.push_back('\n');
  packInput(out, r.input);
  return out;
}

std::optional<GameRecording> decodeRecording(const std::string& bytes, std::string& error) {
  if (bytes.compare(0, kMagicSize, kMagic) != 0) {
    error = "not a recorded game";
    return std::nullopt;
  }
  size_t lineEnd = bytes.find('\n', kMagicSize);
  if (lineEnd == std::string::npos) {
    error = "the recording is cut short";
    return std::nullopt;
  }
  GameRecording r;
  size_t count = 0;
  try {
    json head = json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(kMagicSize),
                            bytes.begin() + static_cast<std::ptrdiff_t>(lineEnd));
    r.version = head.at("version").get<std::string>();
    r.start = startFrom(head.at("start"));
    r.finalScore = head.at("finalScore").get<double>();
    r.lengthUs = head.at("lengthUs").get<int64_t>();
    count = head.at("inputs").get<size_t>();
  } catch (const std::exception&) {
    error = "the recording's header is damaged";
    return std::nullopt;
  }
  // Every input takes at least a byte: a count beyond that is damage, not a reason to
  // reserve memory.
  if (count > bytes.size() - lineEnd - 1) {
    error = "the recording is cut short";
    return std::nullopt;
  }
  Reader reader{bytes, lineEnd + 1};
  r.input.reserve(count);
  if (!unpackInput(reader, count, r.input) || reader.pos != bytes.size()) {
    error = "the recording's input is damaged";
    return std::nullopt;
  }
  return r;
}

}  // namespace game
