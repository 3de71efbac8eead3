// The advert server's answer and the click-through rule: an offer that is accepted holds a
// plain image path and an address the opener takes as it stands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/ad_protocol.h"
#include "engine/safe_url.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  ads::OfferParse parsed = ads::parseOffer(text);
  if (parsed.offer) {
    FUZZ_CHECK(ads::isServerRelativePath(parsed.offer->imagePath));
    std::optional<std::string> again = engine::safeHttpsUrl(parsed.offer->clickUrl);
    FUZZ_CHECK(again.has_value() && *again == parsed.offer->clickUrl);
  } else {
    FUZZ_CHECK(!parsed.error.empty());
  }

  // The same bytes as an address: what the rule gives back, it accepts unchanged.
  if (std::optional<std::string> url = engine::safeHttpsUrl(text)) {
    FUZZ_CHECK(url->size() <= engine::kMaxUrlLength);
    FUZZ_CHECK(url->rfind("https://", 0) == 0);
    std::optional<std::string> again = engine::safeHttpsUrl(*url);
    FUZZ_CHECK(again.has_value() && *again == *url);
  }
  return 0;
}
