/*
 * Feeds literal strings and bytes straight to the functions that build an advert request, check
 * what the server sends back and inspect PNG data, so no connection is opened. The order follows
 * an exchange: request target, server address, image path, offer body, then the picture. Most
 * checks run over tables of accepted and refused input, and the failing entry is streamed into the
 * message. The last test takes its picture from the shared PNG helper and damages it
 * systematically.
 */
#include "ads/ad_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_test_support.h"
#include "engine/png_header.h"

namespace {

TEST(AdProtocol, RequestTargetEscapesItsValues) {
  EXPECT_EQ(ads::fullscreenRequestTarget("5a0b3c4d5e6f708192a3b4c5", "Android"),
            "/v1/fullscreen?app=5a0b3c4d5e6f708192a3b4c5&platform=Android");
  // Separators inside a value must be escaped or they would split the query: & becomes %26 and =
  // becomes %3D. Escaping works on bytes, so é, two bytes in UTF-8, gives %C3%A9.
  EXPECT_EQ(ads::fullscreenRequestTarget("a b&c=d/é", "x?y#z"),
            "/v1/fullscreen?app=a%20b%26c%3Dd%2F%C3%A9&platform=x%3Fy%23z");
  EXPECT_EQ(ads::urlEscape("Az09-._~"), "Az09-._~");
}

TEST(AdProtocol, ServerAddressIsHostAndPort) {
  for (const char* good : {"127.0.0.1:8080", "ads.example.com:1", "localhost:65535"}) {
    EXPECT_TRUE(ads::isServerAddress(good)) << good;
  }
  // Ports 0 and 65536 sit just outside the range whose ends, 1 and 65535, are accepted above. The
  // last entry ends in the letter o, so a parser that stops at the first non-digit would wrongly
  // read port 8.
  for (const char* bad : {"", "127.0.0.1", "host:", ":80", "host:0", "host:65536", "host:80/x",
                          "user@host:80", "http://host:80", "ho st:80", "host:8o"}) {
    EXPECT_FALSE(ads::isServerAddress(bad)) << bad;
  }
}

TEST(AdProtocol, ImagePathMustStayOnTheServer) {
  for (const char* good : {"/v1/img/house.png", "/a", "/v1/img/my-ad_2.v3~x.png"}) {
    EXPECT_TRUE(ads::isServerRelativePath(good)) << good;
  }
  // Held as std::string because of the NUL entry: its explicit length of 14 keeps the bytes after
  // the NUL, while a plain C string would shrink to /v1/img/x.
  const std::vector<std::string> bad = {
      "",
      "/",
      "v1/img/house.png",                  // not rooted
      "//evil.example/x.png",              // network-path reference: another host
      "/v1//img.png",                      //
      "http://evil.example/x.png",         // a scheme
      "/v1/../../etc/passwd",              // climbs out
      "/v1/img/..png",                     //
      "/v1/img/%2e%2e/secret",             // escaped climb
      "/v1/img/x.png?size=huge",           // query
      "/v1/img/x.png#frag",                //
      "/v1/img/a b.png",                   // space
      "/v1/img/x\\..\\y",                  // backslash
      std::string("/v1/img/x\0.png", 14),  // NUL
      "/" + std::string(1100, 'a'),        // too long
  };
  for (const std::string& path : bad) EXPECT_FALSE(ads::isServerRelativePath(path)) << path;
}

TEST(AdProtocol, OfferIsParsedAndChecked) {
  // The unknown key "extra" must not make the offer fail.
  ads::OfferParse ok = ads::parseOffer(
      R"({"image": "/v1/img/house.png", "click": "https://example.com/full", "extra": 1})");
  ASSERT_TRUE(ok.offer.has_value()) << ok.error;
  EXPECT_EQ(ok.offer->imagePath, "/v1/img/house.png");
  EXPECT_EQ(ok.offer->clickUrl, "https://example.com/full");
  // The address is kept in the form the opener takes.
  ads::OfferParse upper =
      ads::parseOffer(R"({"image": "/v1/img/house.png", "click": "HTTPS://example.com"})");
  ASSERT_TRUE(upper.offer.has_value()) << upper.error;
  EXPECT_EQ(upper.offer->clickUrl, "https://example.com/");

  struct Case {
    const char* body;
    // A fragment the error text must contain, so a body refused on other grounds still fails the
    // test.
    const char* reason;
  };
  // Each body breaks one rule and is otherwise acceptable where it can be. In the last one both
  // addresses are good and unknown keys are allowed, which leaves the nesting depth as the ground
  // for refusal.
  const std::vector<Case> cases = {
      {"", "not JSON"},
      {"{\"image\": ", "not JSON"},
      {"[\"/v1/img/a.png\"]", "not a JSON object"},
      {R"({"click": "https://example.com"})", "\"image\""},
      {R"({"image": 7, "click": "https://example.com"})", "\"image\""},
      {R"({"image": "/v1/img/a.png"})", "\"click\""},
      {R"({"image": "/v1/img/a.png", "click": null})", "\"click\""},
      {R"({"image": "//evil.example/a.png", "click": "https://example.com"})", "image"},
      {R"({"image": "/v1/img/a.png", "click": "http://example.com"})", "click-through"},
      {R"({"image": "/v1/img/a.png", "click": "https://[:41]:8443/"})", "click-through"},
      {R"({"image": "/v1/img/a.png", "click": "https://example.com", "x": [[[[[[[[[[]]]]]]]]]]})",
       "nested deeper"},
  };
  for (const Case& c : cases) {
    ads::OfferParse parsed = ads::parseOffer(c.body);
    EXPECT_FALSE(parsed.offer.has_value()) << c.body;
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.body << ": " << parsed.error;
  }
}

TEST(AdProtocol, PngSizeComesFromTheHeader) {
  // Signature, IHDR of 13 bytes: 300 x 2049, then the rest of the chunk.
  const unsigned char png[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                               0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x01, 0x2C,
                               0,    0,   0x08, 0x01, 8,    6,    0,    0,    0};
  // Width is the big-endian number at offsets 16 to 19, 0x012C = 300, and height the one at 20 to
  // 23, 0x0801 = 2049.
  std::optional<engine::PngSize> size = engine::readPngSize(png, sizeof png);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 300u);
  EXPECT_EQ(size->height, 2049u);

  EXPECT_FALSE(engine::readPngSize(png, 23).has_value());  // cut inside the header
  unsigned char broken[sizeof png];
  // Starts from a fresh copy on every call, so damage does not add up between checks.
  auto damaged = [&](std::size_t at, unsigned char value) {
    std::copy(std::begin(png), std::end(png), broken);
    broken[at] = value;
    return engine::readPngSize(broken, sizeof broken).has_value();
  };
  EXPECT_FALSE(damaged(1, 'Q'));   // signature
  EXPECT_FALSE(damaged(11, 12));   // IHDR length
  EXPECT_FALSE(damaged(12, 'i'));  // chunk type
  // Clearing 300 takes two bytes, 0x01 and 0x2C, which the one-byte helper cannot do.
  unsigned char zeroWidth[sizeof png];
  std::copy(std::begin(png), std::end(png), zeroWidth);
  zeroWidth[18] = zeroWidth[19] = 0;
  EXPECT_FALSE(engine::readPngSize(zeroWidth, sizeof zeroWidth).has_value());
  EXPECT_FALSE(damaged(20, 0x80));  // height above 2^31 - 1
}

TEST(AdProtocol, PngDamageIsFoundWithoutDecoding) {
  const std::string png = adtest::makePng(5, 4);
  ASSERT_FALSE(png.empty());
  const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
  EXPECT_EQ(engine::findPngDamage(bytes, png.size()), std::nullopt);
  // Every proper prefix must count as damaged, from no bytes at all to a file lacking just its
  // last byte.
  for (std::size_t cut = 0; cut < png.size(); ++cut) {
    EXPECT_TRUE(engine::findPngDamage(bytes, cut).has_value()) << "cut at " << cut;
  }
  // Starts after the 8 signature bytes. One flipped bit in a chunk's type, data or checksum breaks
  // the CRC match, and one in a length field moves the place where the checksum is looked for.
  for (std::size_t at = 8; at < png.size(); ++at) {
    std::string damaged = png;
    damaged[at] ^= 0x01;
    const auto* p = reinterpret_cast<const unsigned char*>(damaged.data());
    EXPECT_TRUE(engine::findPngDamage(p, damaged.size()).has_value()) << "byte " << at;
  }
}

}  // namespace
