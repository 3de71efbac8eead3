/*
 * Turns whole server answers into the next step or the final result of an advert exchange. The
 * caller keeps one AdExchangeState and passes it to takeAnswer for the offer and then for the
 * image: a good offer moves the state to the image stage and returns nothing, while any other
 * outcome returns a result that ends the exchange. Failures pass through failedResult, so the
 * reported line and the result come from the same reason.
 */
#include "ads/ad_answer.h"

#include <cstdio>
#include <utility>

#include "engine/png_decode.h"
#include "engine/printable_text.h"

namespace ads {

std::string AdExchangeState::what() const {
  return stage == AdStage::Image ? "the image" : "the advert answer";
}

std::string byteSize(std::size_t bytes) {
  // 2097152 gives "2 MB", while 1572864, one and a half megabytes, is not a whole multiple and
  // gives "1572864 bytes".
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  return std::to_string(bytes) + " bytes";
}

AdResult failedResult(std::uint64_t requestId, const std::string& reason) {
  std::string line = "adverts: request " + std::to_string(requestId) +
                     " failed: " + engine::printableText(reason, 512) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  AdResult result;
  result.requestId = requestId;
  result.outcome = AdOutcome::Failed;
  result.error = reason;
  return result;
}

AdResult unusableServerResult(std::uint64_t requestId, const std::string& server) {
  return failedResult(requestId,
                      "'" + server + "' is not a usable advert server address (host:port)");
}

std::optional<AdResult> takeAnswer(AdExchangeState& exchange, long status, std::string_view body,
                                   const AdFetcherLimits& limits) {
  const std::string what = exchange.what();
  if (body.size() > limits.maxAnswerBytes) {
    return failedResult(exchange.id, what + " is larger than " + byteSize(limits.maxAnswerBytes));
  }
  // 204 counts as no advert just for the offer; for the image it falls through to the status check
  // and fails.
  if (exchange.stage == AdStage::Offer && status == 204) {
    AdResult result;
    result.requestId = exchange.id;
    result.outcome = AdOutcome::NoFill;
    return result;
  }
  if (status != 200) {
    return failedResult(exchange.id,
                        "the advert server answered " + std::to_string(status) + " for " + what);
  }
  if (exchange.stage == AdStage::Offer) {
    OfferParse parsed = parseOffer(body);
    if (!parsed.offer) return failedResult(exchange.id, parsed.error);
    // The offer stays in the exchange because its click address is needed when the image arrives.
    exchange.offer = std::move(*parsed.offer);
    exchange.stage = AdStage::Image;
    return std::nullopt;
  }
  engine::PngDecode decoded = engine::decodeCheckedPng(
      reinterpret_cast<const unsigned char*>(body.data()), body.size(), limits.maxImageSide);
  if (!decoded.image) return failedResult(exchange.id, "the image " + decoded.error);
  AdResult result;
  result.requestId = exchange.id;
  result.outcome = AdOutcome::Loaded;
  result.width = decoded.image->width;
  result.height = decoded.image->height;
  result.rgba = std::move(decoded.image->rgba);
  result.clickUrl = std::move(exchange.offer.clickUrl);
  return result;
}

}  // namespace ads
