#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_result.h"

namespace ads {

// Runs advert exchanges with the house-advert server off the event thread. One worker thread
// drives every exchange of this fetcher; results are only handed over by poll(), which the event
// thread calls, so nothing ever calls back from the worker. libcurl is the transport; what each
// whole answer means is read by the step the browser build shares (ad_answer.h).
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
