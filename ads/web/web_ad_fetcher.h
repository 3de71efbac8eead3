#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_result.h"

struct emscripten_fetch_t;

namespace ads {

// The browser build's advert exchanges, on the browser's own requests (emscripten_fetch, no
// threads). Only the transport differs from the desktop client: each whole answer is read by the
// same step (ad_answer.h), the whole exchange runs within the time limit and a transfer that
// passes the byte cap is aborted as its bytes arrive. The browser follows redirects itself; an
// answer that ends up on another server is refused. The browser calls back between frames;
// results are only handed over by poll().
//
// Every failure gives a Failed result and exactly one line on standard error.
class AdFetcher {
 public:
  // server: "host:port" of the house-advert server, spoken to over plain http.
  explicit AdFetcher(std::string server, AdFetcherLimits limits = {});
  // Aborts the exchanges still running; they give no result.
  ~AdFetcher();
  AdFetcher(const AdFetcher&) = delete;
  AdFetcher& operator=(const AdFetcher&) = delete;

  std::uint64_t request(const std::string& advertId, const std::string& platform);
  std::vector<AdResult> poll();

 private:
  struct Exchange;

  bool begin(Exchange& exchange, const std::string& url);
  void abort(Exchange& exchange);
  void answered(Exchange& exchange, emscripten_fetch_t* fetch, bool ok);
  void progressed(Exchange& exchange, emscripten_fetch_t* fetch);
  void fail(Exchange& exchange, const std::string& reason);
  void finish(Exchange& exchange, AdResult result);
  void forget(Exchange& exchange);

  static void onSuccess(emscripten_fetch_t* fetch);
  static void onError(emscripten_fetch_t* fetch);
  static void onProgress(emscripten_fetch_t* fetch);

  std::string server_;
  bool usable_ = false;
  AdFetcherLimits limits_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Exchange>> active_;
  std::vector<AdResult> results_;
};

}  // namespace ads
