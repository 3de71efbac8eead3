#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_protocol.h"
#include "ads/ad_result.h"

namespace ads {

// What an advert answer means, read the same way by the desktop fetcher (libcurl) and the
// browser's (the page's own requests). The transport gets a whole answer, follows or refuses
// redirects and stops a body that passes the byte cap as it arrives; everything after that is
// here.

enum class AdStage { Offer, Image };

// One exchange with the server: the offer, then its image.
struct AdExchangeState {
  std::uint64_t id = 0;
  AdStage stage = AdStage::Offer;
  AdOffer offer;  // once the offer has been read

  // "the advert answer" or "the image", as the lines on standard error name them.
  std::string what() const;
};

// "2 MB" for whole megabytes, else the bytes.
std::string byteSize(std::size_t bytes);

// A Failed result for the request, and its one line on standard error (the reason may quote the
// server or the network library: the line keeps it printable and short).
AdResult failedResult(std::uint64_t requestId, const std::string& reason);

// The result of a request when the configured server is not "host:port".
AdResult unusableServerResult(std::uint64_t requestId, const std::string& server);

// Takes one whole answer of the exchange: a 204 to the offer is no advert, a 200 offer is checked
// and its image asked for next, a 200 image is checked and decoded; any other status, a body over
// the byte cap, a bad offer or a bad image fails. Returns the exchange's result when it is over;
// nothing when the image is to be fetched next (`exchange.offer.imagePath`, on the same server).
std::optional<AdResult> takeAnswer(AdExchangeState& exchange, long status, std::string_view body,
                                   const AdFetcherLimits& limits);

}  // namespace ads
