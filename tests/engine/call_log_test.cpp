#include "engine/call_log.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/native_services.h"

namespace engine {
namespace {

// A window session, or a headless run nobody traces, keeps none of the requests it makes: the
// ship's tick alone stops a channel 60 times a second.
TEST(CallLog, NothingIsKeptUnlessAReaderAskedForIt) {
  Engine eng{EngineOptions{.headless = true}};
  for (int i = 0; i < 10000; ++i) {
    eng.audio().stop(9);
    eng.audio().setVolume(0.5, 9);
  }
  eng.native().vibrate();
  EXPECT_TRUE(eng.native().openUrl("https://example.org/"));
  EXPECT_EQ(eng.calls().size(), 0u);
  EXPECT_TRUE(eng.calls().take().empty());
}

TEST(CallLog, ARecordedCallComesBackWithItsArgumentsAndIsTakenOnce) {
  CallLog log(true);
  const std::vector<std::string> buttons = {"OK", "Later"};
  const nlohmann::json record = {{"lastHighScore", 1500}, {"name", "Zoë"}};
  log.record(1.5, "alert", {{"title", "Rate"}, {"buttons", buttons}, {"shown", true}});
  log.record(2, "play", {{"channel", 9}, {"volume", 0.25}, {"file", std::string("a.wav")}});
  log.record(3, "save", {{"record", record}});
  log.record(4, "exit");

  auto saves = log.named("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].args["record"], record);

  auto taken = log.take();
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].t, 1.5);
  EXPECT_EQ(taken[0].args,
            (nlohmann::json{{"title", "Rate"}, {"buttons", buttons}, {"shown", true}}));
  EXPECT_EQ(taken[1].args, (nlohmann::json{{"channel", 9}, {"volume", 0.25}, {"file", "a.wav"}}));
  EXPECT_TRUE(taken[1].args["channel"].is_number_integer());
  EXPECT_EQ(taken[3].call, "exit");
  EXPECT_EQ(taken[3].args, nlohmann::json::object());

  // The reader has what it read; the log keeps only what came after.
  EXPECT_EQ(log.size(), 0u);
  log.record(5, "stop", {{"channel", 9}});
  taken = log.take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].call, "stop");
}

// Text from outside may be anything; recording it never throws.
TEST(CallLog, TextThatIsNotUtf8IsKeptReplaced) {
  CallLog log(true);
  log.record(0, "openUrl", {{"url", std::string("https://x/\xff")}});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log.take()[0].args["url"], "https://x/\xef\xbf\xbd");
}

}  // namespace
}  // namespace engine
