#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ads {

enum class AdOutcome { Loaded, NoFill, Failed };

struct AdResult {
  std::uint64_t requestId = 0;
  AdOutcome outcome = AdOutcome::Failed;
  // When loaded: the image as width * height * 4 bytes, rows from the top, bytes R, G, B, A.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::string clickUrl;  // https, checked
  std::string error;     // when failed: the reason, as written to standard error
};

struct AdFetcherLimits {
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds exchangeTimeout{8000};  // the offer and its image together
  std::size_t maxAnswerBytes = 2 * 1024 * 1024;     // for each answer body
  std::uint32_t maxImageSide = 2048;
  int maxRedirects = 3;  // only to the same server
};

}  // namespace ads
