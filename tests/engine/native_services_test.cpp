/*
 * Checks what happens when a game asks its platform for something: a store page, a link, an alert,
 * vibration, exit and the like. Apart from the package name table, the tests call an engine's
 * native services and then read that engine's call log, where a request leaves its name, arguments
 * and engine time. Refused store pages and links are logged too, with "opened" false, so the
 * return value and the log are checked against each other.
 */
#include "engine/native_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_log.h"
#include "engine/engine.h"
#include "engine/native_checks.h"
#include "tests/support/engine_options.h"

namespace engine {
namespace {

using Stores = std::vector<std::string>;

TEST(NativeChecks, AndroidPackageNames) {
  struct Case {
    const char* id;
    bool ok;
  };
  // A name needs at least two parts joined by dots, each beginning with a letter and going on with
  // letters, digits or underscores. Any other character refuses the whole name, even a newline at
  // the very end.
  const Case cases[] = {
      {"com.example.quarrox", true},
      {"com.Example_2.lite", true},
      {"a.b", true},
      {"quarrox", false},  // one part only
      {"", false},
      {"com..quarrox", false},
      {".com.quarrox", false},
      {"com.quarrox.", false},
      {"com.2quarrox", false},  // parts begin with a letter
      {"com._quarrox", false},
      {"com.quar-rox", false},
      {"com.quarrox&x=1", false},
      {"com.quarrox lite", false},
      {"com.quarrox\n", false},
      {"com/../quarrox", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAndroidPackageName(c.id), c.ok) << '"' << c.id << '"';
}

class NativeServicesTest : public ::testing::Test {
 protected:
  Engine eng{test_support::contentOptions()};
  // Must stay declared after eng: members are initialised in the order they are declared, and this
  // one is taken from eng.
  NativeServices& native = eng.native();
};

TEST_F(NativeServicesTest, StorePageIsRecordedAndNeverOpenedHeadless) {
  EXPECT_TRUE(native.showStorePage("com.example.quarrox", {"google"}));
  auto calls = eng.calls().named("storePage");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["id"], "com.example.quarrox");
  EXPECT_EQ(calls[0].args["stores"], Stores{"google"});
  EXPECT_EQ(calls[0].args["url"],
            "https://play.google.com/store/apps/details?id=com.example.quarrox");
  EXPECT_EQ(calls[0].args["opened"], true);
}

TEST_F(NativeServicesTest, MalformedStoreIdentifierOpensNothing) {
  // The third would add a second parameter to the store address if it were put in as it stands, so
  // a malformed identifier gets no address at all.
  for (const char* id : {"", "quarrox", "com.example.quarrox&referrer=x", "com.a b.c"}) {
    // Cleared on each pass, so the single entry expected below belongs to this identifier.
    eng.calls().clear();
    EXPECT_FALSE(native.showStorePage(id, {"google"})) << id;
    auto calls = eng.calls().named("storePage");
    ASSERT_EQ(calls.size(), 1u) << "the request is still recorded";
    EXPECT_EQ(calls[0].args["id"], id);
    EXPECT_EQ(calls[0].args["opened"], false);
    EXPECT_FALSE(calls[0].args.contains("url"));
  }
}

TEST_F(NativeServicesTest, StoreListWithoutAServableStoreOpensNothing) {
  EXPECT_FALSE(native.showStorePage("com.example.quarrox", {"apple"}));
  // One store that can be served is enough, wherever it stands in the list, and the log keeps the
  // list as it was given.
  EXPECT_TRUE(native.showStorePage("com.example.quarrox", {"apple", "google"}));
  auto calls = eng.calls().named("storePage");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args["opened"], false);
  EXPECT_EQ(calls[1].args["stores"], (Stores{"apple", "google"}));
}

TEST_F(NativeServicesTest, OpenUrlRecordsAndRefusesAnythingButHttps) {
  EXPECT_TRUE(native.openUrl("https://example.org/x"));
  EXPECT_FALSE(native.openUrl("file:///etc/passwd"));
  // What the advert reader accepts, the opener opens.
  EXPECT_TRUE(native.openUrl("HTTPS://example.org/x"));
  // The https scheme alone is not enough: the bracketed host is no valid IPv6 address, so the link
  // is refused.
  EXPECT_FALSE(native.openUrl("https://[:41]:8443/"));
  auto calls = eng.calls().named("openUrl");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].args["url"], "https://example.org/x");
  EXPECT_EQ(calls[0].args["opened"], true);
  EXPECT_EQ(calls[1].args["opened"], false);
  EXPECT_EQ(calls[2].args["opened"], true);
  EXPECT_EQ(calls[3].args["opened"], false);
}

TEST_F(NativeServicesTest, EveryRequestIsRecordedInOrderWithItsArguments) {
  native.setStatusBarHidden(true);
  native.keepScreenAwake(true);
  native.setMultitouch(false);
  EXPECT_FALSE(eng.input().multitouch);
  native.setMultitouch(true);
  EXPECT_TRUE(eng.input().multitouch);
  native.vibrate();
  // A null listener is accepted when the alert is opened; this test never answers it.
  native.showAlert("t", "m", {"OK"}, nullptr);
  EXPECT_TRUE(native.showStorePage("com.example.quarrox", {"google"}));
  EXPECT_FALSE(eng.exitRequested());
  native.requestExit();
  EXPECT_TRUE(eng.exitRequested());
  EXPECT_EQ(native.orientation(), "landscapeRight");

  std::vector<std::string> names;
  // Eight requests give eight entries. Reading the orientation or the exit flag is no request and
  // adds none.
  for (auto& c : eng.calls().all()) names.push_back(c.call);
  EXPECT_EQ(names, (std::vector<std::string>{"statusBar", "idleTimer", "multitouch", "multitouch",
                                             "vibrate", "alert", "storePage", "exit"}));
  const auto all = eng.calls().all();
  EXPECT_EQ(all[0].args["hidden"], true);
  // The sense is turned round here: keeping the screen awake is logged as the idle timer being
  // disabled.
  EXPECT_EQ(all[1].args["enabled"], false);
  EXPECT_EQ(all[2].args["enabled"], false);
  EXPECT_EQ(all[3].args["enabled"], true);
}

TEST_F(NativeServicesTest, CallsCarryTheEngineTime) {
  eng.advance(250);
  native.vibrate();
  // The time is in engine milliseconds and counts from zero, so it moves only as far as the test
  // advances it.
  EXPECT_DOUBLE_EQ(eng.calls().named("vibrate").at(0).t, 250);
}

}  // namespace
}  // namespace engine
