// The answer step both fetchers share: the desktop one is also tested end to end against a
// server (ad_fetcher_test); the browser's has only this, so each way an answer ends is here.
#include "ads/ad_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ads/ad_test_support.h"

namespace {

using ads::AdExchangeState;
using ads::AdOutcome;
using ads::AdStage;

// The image is a plain path and the click address uses https, which the offer step accepts; the
// first test compares both strings, so they change together.
constexpr const char* kOffer = R"({"image": "/v1/img/a.png", "click": "https://example.com/x"})";

TEST(AdAnswerTest, AnOfferThenItsImageLoadTheAdvert) {
  AdExchangeState exchange;
  exchange.id = 7;
  // An empty result means the exchange goes on: takeAnswer has changed the exchange in place,
  // storing the offer and moving the stage to Image, so the same object must be passed with the
  // next answer.
  EXPECT_FALSE(ads::takeAnswer(exchange, 200, kOffer, {}).has_value());
  EXPECT_EQ(exchange.stage, AdStage::Image);
  EXPECT_EQ(exchange.offer.imagePath, "/v1/img/a.png");

  auto result = ads::takeAnswer(exchange, 200, adtest::makePng(3, 2), {});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->requestId, 7u);
  EXPECT_EQ(result->outcome, AdOutcome::Loaded);
  EXPECT_EQ(result->width, 3);
  EXPECT_EQ(result->height, 2);
  // Four bytes per pixel, so 3 x 2 pixels give 24 bytes.
  EXPECT_EQ(result->rgba.size(), 3u * 2u * 4u);
  EXPECT_EQ(result->clickUrl, "https://example.com/x");
}

TEST(AdAnswerTest, NoContentToTheOfferIsNoAdvert) {
  AdExchangeState exchange;
  auto result = ads::takeAnswer(exchange, 204, "", {});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->outcome, AdOutcome::NoFill);
}

// Every other answer ends the exchange with one line that says why.
TEST(AdAnswerTest, EveryOtherAnswerFailsWithOneLine) {
  // With a cap of 100, the body of 101 spaces is one byte over. The other cases share these
  // limits, so their bodies must stay within 100 bytes to reach their own failure.
  ads::AdFetcherLimits small;
  small.maxAnswerBytes = 100;
  struct Case {
    const char* what;
    AdStage stage;
    long status;
    std::string body;
    const char* reason;
  };
  const Case cases[] = {
      {"server error", AdStage::Offer, 500, "",
       "the advert server answered 500 for the advert answer"},
      {"no content for the image", AdStage::Image, 204, "", "answered 204 for the image"},
      {"over the cap", AdStage::Offer, 200, std::string(101, ' '),
       "the advert answer is larger than 100 bytes"},
      {"not JSON", AdStage::Offer, 200, "{", "the answer is not JSON"},
      {"image elsewhere", AdStage::Offer, 200,
       R"({"image": "http://other/a.png", "click": "https://example.com/x"})", "plain path"},
      {"not a PNG", AdStage::Image, 200, "GIF89a", "the image "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdExchangeState exchange;
    exchange.id = 3;
    // Starting at the case's stage lets an image failure be tested without taking an offer first.
    exchange.stage = c.stage;
    ::testing::internal::CaptureStderr();
    auto result = ads::takeAnswer(exchange, c.status, c.body, small);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, AdOutcome::Failed);
    EXPECT_NE(result->error.find(c.reason), std::string::npos) << result->error;
    // The whole captured text is compared, so a second line or a wrong request id fails too.
    EXPECT_EQ(err, "adverts: request 3 failed: " + result->error + "\n");
  }
}

}  // namespace
