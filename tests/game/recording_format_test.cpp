// The recorded game's file: what goes in comes back exactly, damage is refused in one line,
// and only a regular file under the size cap is read.
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <random>

#include "game/game_recording.h"
#include "game/recording_file.h"
#include "gtest/gtest.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using engine::DeviceEvent;
using engine::TouchPhase;

RecordedInput touch(int64_t at, TouchPhase p, int64_t id, double x, double y) {
  RecordedInput in;
  in.atUs = at;
  in.phase = p;
  in.id = id;
  in.x = x;
  in.y = y;
  return in;
}

RecordedInput device(int64_t at, DeviceEvent e) {
  RecordedInput in;
  in.atUs = at;
  in.kind = RecordedInput::Kind::Device;
  in.device = e;
  return in;
}

GameRecording sample() {
  GameRecording r;
  r.version = "9.8.7";
  r.start.wallClockAtStart = 1798000000;
  r.start.appUs = 61234567;
  r.start.gameUs = 60000001;
  r.start.seed = 1798000061;
  r.start.draws = 17;
  r.start.meteorTicks = 40;
  r.start.energyBallTicks = 40;
  r.start.asteroidTicks = 3;
  r.start.spawnDueUs = 765433;
  r.start.highScore = 1250;
  r.start.keys = {engine::Key::Space};
  r.start.buttons = {engine::PadButton::B};
  r.start.padConnected = true;
  r.start.axis = -0.25;
  r.start.touches = {{0, {12.5, 300.0625}}};
  r.start.sent = {{-7, {40, 40}}};
  r.start.heldSources = {-7};
  r.start.steerKeys = {engine::Key::Left};
  // Positions in sixteenths and any other number; one finger, the mouse, a second finger.
  r.input.push_back(touch(0, TouchPhase::Began, 0, 40.5, 280));
  r.input.push_back(touch(16667, TouchPhase::Moved, 0, 41.0625, 279.9375));
  r.input.push_back(touch(16667, TouchPhase::Began, 1, 1.0 / 3, 200.123456789));
  r.input.push_back(touch(40000, TouchPhase::Cancelled, 1, -3, 1e9));
  r.input.push_back(touch(900000000, TouchPhase::Ended, 0, 41.0625, 279.9375));
  DeviceEvent key;
  key.key = engine::Key::MouseRight;
  key.down = true;
  r.input.push_back(device(900000001, key));
  DeviceEvent axis;
  axis.kind = DeviceEvent::Kind::PadAxis;
  axis.value = 0.300018310546875;
  r.input.push_back(device(900000001, axis));
  axis.value = 9830 / 32767.0;  // as the pad reports it
  r.input.push_back(device(900000001, axis));
  axis.vertical = true;
  axis.value = -1;
  r.input.push_back(device(900000001, axis));
  DeviceEvent button;
  button.kind = DeviceEvent::Kind::PadButton;
  button.button = engine::PadButton::Start;
  r.input.push_back(device(900000002, button));
  DeviceEvent gone;
  gone.kind = DeviceEvent::Kind::PadDisconnected;
  r.input.push_back(device(900000003, gone));
  RecordedInput stop;
  stop.atUs = 900000004;
  stop.kind = RecordedInput::Kind::Interruption;
  r.input.push_back(stop);
  r.finalScore = 4321;
  r.lengthUs = 900500000;
  return r;
}

TEST(RecordingFormat, EverythingRecordedComesBackExactly) {
  GameRecording r = sample();
  std::string bytes = encodeRecording(r);
  std::string error;
  auto back = decodeRecording(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
  // A position of -0 comes back as -0 (the game may tell them apart), and the window's
  // touch grid never gives one.
  r.input.push_back(touch(r.input.back().atUs + 1, TouchPhase::Began, 3, -0.0, 0.0));
  back = decodeRecording(encodeRecording(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(std::signbit(back->input.back().x));
  EXPECT_FALSE(std::signbit(back->input.back().y));
  EXPECT_FALSE(std::signbit(engine::onTouchGrid(-0.01)));
  // A game without a best yet keeps that too.
  r.start.highScore.reset();
  back = decodeRecording(encodeRecording(r), error);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->start.highScore);
}

// Long mixed input: touches of several ids coming and going between device events, gaps that
// repeat and gaps that do not, positions on the touch grid and off it, sticks in 32767ths and
// not. Every short form the writer takes must read back as what was written.
TEST(RecordingFormat, MixedInputInEveryShortFormComesBackExactly) {
  GameRecording r = sample();
  r.input.clear();
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int64_t at = 0, gap = 16667;
  for (int i = 0; i < 3000; ++i) {
    if (pick(4) == 0) gap = pick(3) == 0 ? 0 : 1 + pick(40000);
    at += gap;
    if (pick(5) != 0) {
      double x = pick(480 * 16) / 16.0 - 20, y = pick(320 * 16) / 16.0;
      if (pick(10) == 0) x += 0.01;  // off the grid: kept whole
      r.input.push_back(touch(at, static_cast<TouchPhase>(pick(4)), pick(3), x, y));
    } else {
      DeviceEvent e;
      if (pick(2)) {
        e.kind = DeviceEvent::Kind::PadAxis;
        e.vertical = pick(2) == 0;
        e.value = pick(2) ? (pick(65535) - 32767) / 32767.0 : pick(1000) / 999.0 + 0.001;
      } else {
        e.key = engine::Key::Space;
        e.down = pick(2) == 0;
      }
      r.input.push_back(device(at, e));
    }
  }
  // A drag a tick a move with keys typed between its moves, and a second finger joining in.
  for (int i = 0; i < 300; ++i) {
    const int64_t tick = at + (i + 1) * 16667;
    r.input.push_back(touch(tick, TouchPhase::Moved, 0, i / 16.0, 100 - i / 8.0));
    if (i > 100 && i < 200) r.input.push_back(touch(tick, TouchPhase::Moved, 2, 300, i));
    DeviceEvent typed;
    typed.kind = DeviceEvent::Kind::Typed;
    typed.typed = static_cast<char>('a' + pick(26));
    if (pick(2)) r.input.push_back(device(tick + 1 + pick(16000), typed));
  }
  std::string error;
  auto back = decodeRecording(encodeRecording(r), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->input.size(), r.input.size());
  for (size_t i = 0; i < r.input.size(); ++i) {
    const auto &a = back->input[i], &b = r.input[i];
    ASSERT_TRUE(a == b) << "input " << i << ": at " << a.atUs << " / " << b.atUs << ", id " << a.id
                        << " / " << b.id << ", " << a.x << "," << a.y << " / " << b.x << "," << b.y
                        << ", value " << a.device.value << " / " << b.device.value;
  }
}

// A minute of a mouse dragging the slider, given once a tick: three bytes a move. With a key
// held meanwhile, whose repeats type a character 25 times a second between the moves, the
// minute stays within 20 KB.
TEST(RecordingFormat, AMinuteOfDragIsSmall) {
  GameRecording r = sample();
  r.input = {touch(0, TouchPhase::Began, 0, 100, 280)};
  double x = 100;
  for (int frame = 1; frame <= 3600; ++frame) {
    x += (frame / 60 % 2 ? -1 : 1) * 2.5625;  // back and forth, 150 units a second
    r.input.push_back(touch(frame * 16667, TouchPhase::Moved, 0, x, 280 + frame % 3 / 16.0));
  }
  std::string bytes = encodeRecording(r);
  const size_t body = bytes.find('\n', bytes.find('\n') + 1) + 1;
  EXPECT_LE(bytes.size() - body, 3u * 3600 + 16) << "bytes of input";

  std::vector<RecordedInput> withKey;
  DeviceEvent space;
  space.kind = DeviceEvent::Kind::Typed;
  space.typed = ' ';
  int64_t nextRepeat = 700000;
  for (const auto& in : r.input) {
    for (; nextRepeat < in.atUs; nextRepeat += 40000 + nextRepeat % 7 * 113)
      withKey.push_back(device(nextRepeat, space));
    withKey.push_back(in);
  }
  r.input = withKey;
  bytes = encodeRecording(r);
  EXPECT_LE(bytes.size(), 20u * 1024) << r.input.size() << " inputs";
}

TEST(RecordingFormat, DamageIsRefusedNeverReadAsAnotherGame) {
  const std::string good = encodeRecording(sample());
  const size_t body = good.find('\n', good.find('\n') + 1) + 1;
  std::string badKey = good;
  badKey[body] = '\x03';  // a first byte of no kind
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another file", "{\"scores\": []}"},
      {"header cut", good.substr(0, 40)},
      {"header not JSON", "QUARROX-GAME 1\n{oops\n"},
      {"input cut", good.substr(0, good.size() - 3)},
      {"bytes after the input", good + "x"},
      {"an input of no kind", badKey},
      {"more input promised than there is", "QUARROX-GAME 1\n" +
                                                [&] {
                                                  auto head = good.substr(15, body - 16);
                                                  auto at = head.find("\"inputs\":");
                                                  return head.substr(0, at) +
                                                         "\"inputs\":99999999}";
                                                }() +
                                                "\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeRecording(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(RecordingFile, WrittenWholeAndReadOnlyFromARegularFileUnderTheCap) {
  test_support::TempFolder dir;
  std::string path = dir.file("recordings/one.qrec");
  std::string error;
  ASSERT_TRUE(writeRecordingFile(path, sample(), error)) << error;
  auto loaded = readRecordingFile(path);
  ASSERT_TRUE(loaded.recording) << loaded.problem;
  EXPECT_EQ(*loaded.recording, sample());
  // Nothing but the file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "recordings"),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  {
    std::ofstream big(dir.file("big"), std::ios::binary);
    big << encodeRecording(sample()) << std::string(kMaxRecordingBytes, 'x');
  }
  std::filesystem::create_symlink(path, dir.file("link"));
  for (std::string name : {"missing", "fifo", "big", "link", "recordings"}) {
    auto refused = readRecordingFile(dir.file(name));
    EXPECT_FALSE(refused.recording) << name;
    EXPECT_FALSE(refused.problem.empty()) << name;
  }
}

TEST(RecordingFile, OnlyPlainPathsUnderTheDataFolder) {
  for (const char* ok : {"recordings/a.qrec", "x", "recordings/2026-12-26_1.qrec"})
    EXPECT_TRUE(plainRelativePath(ok)) << ok;
  for (const char* bad : {"", "/etc/passwd", "../x", "recordings/../../x", "a//b", "a/", "./a",
                          "a b", "a\nb", "recordings/.."})
    EXPECT_FALSE(plainRelativePath(bad)) << bad;
}

}  // namespace
}  // namespace game
