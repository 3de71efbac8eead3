// Files that arrive after the game has started (a page that shows its menu before the later
// art and the music have downloaded): the game asks for them as usual meanwhile.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "support/temp_folder.h"
#include "tests/engine/audio_test_files.h"
#include "tests/support/engine_options.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& path, int w, int h) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF336699);
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

float tone(int64_t frame, int) { return static_cast<float>(frame % 100) / 200.0f; }

// A music stream asked for before its file is there: the channel takes every request as it
// would, stays silent at its start, and the music starts once the file arrives.
TEST(LateFiles, AStreamAskedForEarlyStartsWhenItsFileArrives) {
  testing::AudioFiles files;
  const fs::path dir = fs::path(files.path("x")).parent_path();
  Engine eng(test_support::contentOptions(dir.string()));
  Audio& audio = eng.audio();
  for (const char* name : {"music/a.wav", "music/b.wav", "music/c.wav"})
    eng.lateFiles().expect(name);
  AudioHandle a = audio.loadStream("music/a.wav");
  AudioHandle b = audio.loadStream("music/b.wav");
  AudioHandle c = audio.loadStream("music/c.wav");
  ASSERT_TRUE(a && b && c);

  EXPECT_TRUE(audio.play(a, 1, -1));
  EXPECT_FALSE(audio.play(a, 1, -1)) << "a waiting channel is busy";
  EXPECT_TRUE(audio.play(b, 2, -1));
  audio.pause(2);
  EXPECT_TRUE(audio.play(c, 3, -1));
  audio.stop(3);
  eng.advance(500);
  EXPECT_EQ(audio.state(1), ChannelState::Playing);
  EXPECT_EQ(audio.mixer().position(1), 0) << "silent at its start while it waits";
  EXPECT_EQ(audio.file(1), "music/a.wav");

  fs::create_directories(dir / "music");
  const int64_t frames = 44100;
  for (const char* name : {"music/a.wav", "music/b.wav", "music/c.wav"}) {
    files.wav(name, AudioMixer::kSampleRate, 2, frames, tone);
    eng.fileArrived(name);
  }
  eng.advance(100);
  EXPECT_EQ(audio.state(1), ChannelState::Playing);
  const int64_t pos = audio.mixer().position(1);
  EXPECT_GT(pos, AudioMixer::kSampleRate / 20) << "it sounds from its start once there";
  EXPECT_LE(pos, AudioMixer::kSampleRate / 10 + 1);
  EXPECT_EQ(audio.mixer().clip(1)->frames(), frames);
  EXPECT_EQ(audio.state(2), ChannelState::Paused) << "paused while waiting, paused after";
  EXPECT_EQ(audio.mixer().position(2), 0);
  EXPECT_EQ(audio.state(3), ChannelState::Empty) << "stopped while waiting stays stopped";

  // The handle the game kept plays the real stream from now on.
  EXPECT_TRUE(audio.play(c, 3, 0));
  EXPECT_EQ(audio.mixer().clip(3)->frames(), frames);
  EXPECT_EQ(audio.file(3), "music/c.wav");
}

// A compressed stream that arrives sounds from the next frame on, while its exact length is
// counted (decoded through) a few chunks per frame; every request is taken meanwhile, and once
// counted the channel goes on where it stands with the exact length.
TEST(LateFiles, AnArrivedCompressedStreamSoundsAtOnceWhileItsLengthIsCounted) {
  testing::AudioFiles files;
  const fs::path dir = fs::path(files.path("x")).parent_path();
  Engine eng(test_support::contentOptions(dir.string()));
  Audio& audio = eng.audio();
  eng.lateFiles().expect("music/long.mp3");
  AudioHandle music = audio.loadStream("music/long.mp3");
  ASSERT_TRUE(music);
  EXPECT_TRUE(audio.play(music, 1, -1));
  audio.setVolume(0.5, 1);
  eng.advance(100);
  EXPECT_EQ(audio.mixer().position(1), 0) << "silent at its start while it waits";

  fs::create_directories(dir / "music");
  const std::string path = files.mp3("music/long.mp3", 44100, 2, 44100 * 4, tone);
  eng.fileArrived("music/long.mp3");
  EXPECT_EQ(audio.streamsInCheck(), 1u);
  EXPECT_EQ(audio.loadStream("music/long.mp3"), music) << "the game's handle while counted";
  eng.advance(20);
  ASSERT_EQ(audio.streamsInCheck(), 1u) << "one frame counts only a part of it";
  EXPECT_EQ(audio.state(1), ChannelState::Playing);
  EXPECT_FALSE(audio.mixer().clip(1)->waiting());
  const int64_t sounded = audio.mixer().position(1);
  EXPECT_GT(sounded, 0) << "it sounds the frame after it arrived";
  EXPECT_LE(sounded, AudioMixer::kSampleRate / 50 + 1);
  EXPECT_EQ(audio.file(1), "music/long.mp3");
  audio.pause(1);
  EXPECT_TRUE(audio.play(music, 2, 0)) << "a play asked while counted sounds too";
  EXPECT_FALSE(audio.mixer().clip(2)->waiting());

  int frames = 1;
  while (audio.streamsInCheck() > 0 && frames < 100) {
    eng.advance(1000.0 / 60);
    ++frames;
  }
  ASSERT_EQ(audio.streamsInCheck(), 0u);
  EXPECT_GT(frames, 2);
  EXPECT_EQ(audio.state(1), ChannelState::Paused) << "paused while counted, paused after";
  EXPECT_EQ(audio.mixer().position(1), sounded) << "where the pause left it";
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  const int64_t exact = AudioClip::loadStream(path)->frames();
  EXPECT_EQ(audio.mixer().clip(1)->frames(), exact)
      << "its exact length, as a stream loaded at once has it";
  EXPECT_EQ(audio.mixer().clip(2)->frames(), exact);
  EXPECT_GT(audio.mixer().position(2), sounded) << "channel 2 went on through the settling";

  // The exact length now times the channels: the one-pass play ends at it, the repeating one
  // starts its next pass there.
  audio.resume(1);
  eng.advance(5000);
  EXPECT_EQ(audio.state(2), ChannelState::Empty);
  EXPECT_EQ(audio.state(1), ChannelState::Playing);
  const int64_t expected = (sounded + 5000 * AudioMixer::kSampleRate / 1000) % exact;
  EXPECT_NEAR(static_cast<double>(audio.mixer().position(1)), static_cast<double>(expected),
              AudioMixer::kSampleRate / 50.0);
  EXPECT_EQ(audio.mixer().clip(3), nullptr);
  EXPECT_TRUE(audio.play(music, 3, 0)) << "the game's handle plays the counted stream";
  EXPECT_EQ(audio.mixer().clip(3)->frames(), exact);
}

// An image on its way has its size for placing, draws nothing and says nothing until it
// arrives; a frame that asked for it is told so.
TEST(LateFiles, AnImageOnItsWayIsPlacedAtItsSizeAndDrawnOnceThere) {
  test_support::TempFolder folder("quarrox-late-images");
  LateFiles late;
  late.expect("images/back.png", {480, 320});
  late.expect("images/title@2x.png", {200, 60});
  TextureCache cache(folder.string(), "quarrox");
  cache.setLateFiles(&late);

  EXPECT_EQ(cache.naturalSize("images/back.png").width, 480);
  EXPECT_EQ(cache.naturalSize("images/title.png").height, 30) << "half the @2x file's size";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache.get("images/back.png", false), nullptr);
  EXPECT_EQ(cache.get("images/title.png", true), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(cache.takeLateWanted());
  EXPECT_FALSE(cache.takeLateWanted()) << "told once per ask";

  writePng(folder.path() / "images/back.png", 480, 320);
  writePng(folder.path() / "images/title@2x.png", 200, 60);
  late.arrive("images/back.png");
  late.arrive("images/title@2x.png");
  cache.fileArrived("images/back.png");
  cache.fileArrived("images/title@2x.png");
  ASSERT_NE(cache.get("images/back.png", false), nullptr);
  // Only the @2x file came: a plain ask is drawn from it.
  const TextureInfo* title = cache.get("images/title.png", false);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->width, 200);
  EXPECT_FALSE(cache.takeLateWanted());
}

// With a limit on the pixels decoded per frame, a screen's large images come over a few frames:
// the first of a frame always, the next only while they fit, quietly and without asking for
// the loader; images already held are drawn whatever the limit.
TEST(LateFiles, ImagesOverAFramesDecodeLimitComeInTheNextFrames) {
  test_support::TempFolder folder("quarrox-decode-limit");
  writePng(folder.path() / "images/big.png", 300, 200);    // 60000 pixels
  writePng(folder.path() / "images/small.png", 100, 100);  // 10000
  writePng(folder.path() / "images/other.png", 200, 200);  // 40000
  TextureCache cache(folder.string(), "quarrox");
  cache.setDecodePixelsPerFrame(50000);

  ::testing::internal::CaptureStderr();
  EXPECT_NE(cache.get("images/big.png", false), nullptr) << "the first of a frame, over the limit";
  EXPECT_EQ(cache.get("images/small.png", false), nullptr);
  EXPECT_NE(cache.get("images/big.png", false), nullptr) << "held: drawn again at once";
  cache.frameDrawn();
  EXPECT_NE(cache.get("images/small.png", false), nullptr);
  EXPECT_NE(cache.get("images/other.png", false), nullptr) << "50000 pixels fit in one frame";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(cache.takeLateWanted()) << "no loader for a frame's wait";

  // Missing files are reported as ever, not held back.
  cache.frameDrawn();
  EXPECT_NE(cache.get("images/small.png", false), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache.get("images/none.png", false), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("images/none.png"), std::string::npos);
}

// Images decoded ahead, a step at a time: one step decodes, the next makes it a texture; files
// on their way are left for later, a damaged one is reported only once a screen asks for it;
// a screen asking for an image first decodes nothing, one asking mid-way takes the decoded one.
TEST(LateFiles, ImagesDecodedAheadAreHeldWhenAScreenFirstAsks) {
  test_support::TempFolder folder("quarrox-decode-ahead");
  writePng(folder.path() / "images/back.png", 300, 200);
  writePng(folder.path() / "images/title@2x.png", 200, 60);
  writePng(folder.path() / "images/half.png", 50, 50);
  {
    std::ofstream damaged(folder.path() / "images/damaged.png", std::ios::binary);
    damaged << "\x89PNG\r\n\x1a\n not really";
  }
  LateFiles late;
  late.expect("images/later.png", {10, 10});
  TextureCache cache(folder.string(), "quarrox");
  cache.setLateFiles(&late);
  cache.decodeAhead({"images/back.png", "images/later.png", "images/damaged.png",
                     "images/title@2x.png", "images/half.png"});

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(cache.decodeAheadStep());
  EXPECT_EQ(cache.heldCount(), 0u) << "decoded, not a texture yet";
  EXPECT_TRUE(cache.decodeAheadStep());
  EXPECT_EQ(cache.heldCount(), 1u);
  EXPECT_TRUE(cache.decodeAheadStep()) << "the file on its way passed over, the damaged one tried";
  EXPECT_EQ(cache.heldCount(), 1u);
  EXPECT_TRUE(cache.decodeAheadStep()) << "title@2x decoded";
  EXPECT_TRUE(cache.decodeAheadStep());
  EXPECT_EQ(cache.heldCount(), 2u);
  EXPECT_TRUE(cache.decodeAheadStep()) << "half decoded";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing said before a screen asks";

  // A screen asks: what was decoded ahead is drawn without decoding in this frame, the image
  // decoded but not yet a texture is taken as it is, and nothing is left to do.
  cache.frameDrawn();
  ASSERT_NE(cache.get("images/back.png", false), nullptr);
  const TextureInfo* title = cache.get("images/title.png", true);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->density, 2);
  cache.frameDrawn();
  EXPECT_FALSE(cache.lastFrameDecoded());
  ASSERT_NE(cache.get("images/half.png", false), nullptr);
  EXPECT_EQ(cache.heldCount(), 3u);
  EXPECT_FALSE(cache.decodeAheadStep());
  EXPECT_FALSE(cache.decodingAhead());
  cache.frameDrawn();
  EXPECT_TRUE(cache.lastFrameDecoded()) << "making the decoded one a texture counts";

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache.get("images/damaged.png", false), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("images/damaged.png"), std::string::npos);
  EXPECT_EQ(cache.get("images/later.png", false), nullptr);
  EXPECT_TRUE(cache.takeLateWanted()) << "still on its way: the loader stands in";
}

// A picture drawn with decoding deferred learns which images it needs without decoding any:
// they go first among the images to decode ahead, in the order asked, the file that is there
// (plain or "@2x") and nothing for a file on its way or missing, which is reported when drawn.
TEST(LateFiles, DeferredDecodingQueuesThePicturesImagesFirst) {
  test_support::TempFolder folder("quarrox-defer-decoding");
  writePng(folder.path() / "images/splash.png", 120, 80);
  writePng(folder.path() / "images/sheet@2x.png", 64, 32);
  writePng(folder.path() / "images/menu.png", 300, 200);
  LateFiles late;
  late.expect("images/later.png", {10, 10});
  TextureCache cache(folder.string(), "quarrox");
  cache.setLateFiles(&late);
  cache.decodeAhead({"images/menu.png"});

  ::testing::internal::CaptureStderr();
  cache.deferDecoding(true);
  EXPECT_EQ(cache.get("images/splash.png", true), nullptr);
  EXPECT_EQ(cache.get("images/sheet.png", true), nullptr);
  EXPECT_EQ(cache.get("images/later.png", true), nullptr);
  EXPECT_EQ(cache.get("images/none.png", true), nullptr);
  EXPECT_EQ(cache.get("images/splash.png", true), nullptr) << "asked twice, queued once";
  cache.deferDecoding(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(cache.heldCount(), 0u);
  EXPECT_FALSE(cache.deferredReady());

  int steps = 0;
  while (!cache.deferredReady() && cache.decodeAheadStep()) ++steps;
  EXPECT_EQ(steps, 4) << "two images, each decoded then made a texture";
  EXPECT_EQ(cache.heldCount(), 2u) << "the menu's image is still to come";
  EXPECT_TRUE(cache.decodingAhead());
  ASSERT_NE(cache.get("images/splash.png", true), nullptr);
  ASSERT_NE(cache.get("images/sheet.png", true), nullptr);
  cache.frameDrawn();
  EXPECT_FALSE(cache.lastFrameDecoded());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache.get("images/none.png", true), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("images/none.png"), std::string::npos);
}

// Only the plain file: a high-resolution ask draws it, as before.
TEST(LateFiles, EitherResolutionStandsInForTheOther) {
  test_support::TempFolder folder("quarrox-either-resolution");
  writePng(folder.path() / "images/plain.png", 10, 8);
  writePng(folder.path() / "images/sharp@2x.png", 20, 16);
  TextureCache cache(folder.string(), "quarrox");
  ::testing::internal::CaptureStderr();
  ASSERT_NE(cache.get("images/plain.png", true), nullptr);
  EXPECT_EQ(cache.get("images/plain.png", true)->width, 10);
  EXPECT_EQ(cache.naturalSize("images/sharp.png").width, 10);
  ASSERT_NE(cache.get("images/sharp.png", false), nullptr);
  EXPECT_EQ(cache.get("images/sharp.png", false)->width, 20);
  EXPECT_EQ(cache.get("images/none.png", false), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("image not found"), std::string::npos) << said;
  EXPECT_EQ(said.find("@2x"), std::string::npos) << "the message names the file asked for";
}

}  // namespace
}  // namespace engine
