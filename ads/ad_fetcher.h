#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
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

// Runs advert exchanges with the house-advert server off the event thread. One worker thread
// drives every exchange of this fetcher; results are only handed over by poll(), which the event
// thread calls, so nothing ever calls back from the worker.
//
// Every failure (no server, a broken or oversized answer, a bad image or click-through address, a
// redirect elsewhere, a timeout) gives a Failed result and exactly one line on standard error.
class AdFetcher {
 public:
  // server: "host:port" of the house-advert server, spoken to over plain http.
  explicit AdFetcher(std::string server, AdFetcherLimits limits = {});
  // Stops the worker at once; exchanges still running are dropped without a result.
  ~AdFetcher();
  AdFetcher(const AdFetcher&) = delete;
  AdFetcher& operator=(const AdFetcher&) = delete;

  // Asks for a full-screen advert for the game's advert identifier and platform. Returns at once
  // with the id that the result will carry.
  std::uint64_t request(const std::string& advertId, const std::string& platform);

  // The results that have arrived since the last call, in the order they finished.
  std::vector<AdResult> poll();

 private:
  struct Exchange;
  struct Pending {
    std::uint64_t id;
    std::string url;
  };

  void run();
  void start(Exchange& exchange);
  bool beginTransfer(Exchange& exchange);
  // Returns true when the exchange has finished (its result is queued).
  bool advance(Exchange& exchange, int curlResult);
  bool redirect(Exchange& exchange);
  void decodeImage(Exchange& exchange);
  void fail(Exchange& exchange, const std::string& reason);
  void finish(AdResult result);

  std::string server_;
  std::string serverHost_;
  long serverPort_ = 0;
  AdFetcherLimits limits_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header

  std::mutex mutex_;  // guards everything below
  bool stopping_ = false;
  std::uint64_t nextId_ = 1;
  std::vector<Pending> pending_;
  std::vector<AdResult> results_;
  std::thread worker_;
};

}  // namespace ads
