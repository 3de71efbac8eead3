/*
 * Fetches an advert over the browser's requests: first the answer that describes it, then the
 * image at the path that answer gave. request() puts an Exchange in active_ and starts it; the
 * static callbacks find it again through userData and pass it to answered() or progressed().
 * takeAnswer() either gives the final result or leaves the exchange ready for its image request.
 * An exchange that succeeds or fails ends in finish(), which queues the result for poll() and
 * destroys the exchange, so code that may have reached it must not touch the exchange again.
 */
#include "ads/web/web_ad_fetcher.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "ads/ad_answer.h"
#include "ads/ad_protocol.h"
#include "engine/printable_text.h"

namespace ads {
namespace {

// clang-format off
// Stops the browser's request for good: emscripten_fetch_close alone frees the C side but lets
// the request run on and report into freed memory.
EM_JS(void, quarroxAbortRequest, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  xhr.abort();
});

// Whether the answer came from the given origin after any redirects the browser took.
EM_JS(int, quarroxAnsweredFrom, (unsigned id, const char* origin), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr || !xhr.responseURL) return 0;
  try {
    return new URL(xhr.responseURL).origin === new URL(UTF8ToString(origin)).origin ? 1 : 0;
  } catch (e) {
    // An address that does not parse counts as another server's.
    return 0;
  }
});

// The address the answer came from, malloc'ed (the caller frees it).
EM_JS(char*, quarroxAnswerUrl, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  var url = (xhr && xhr.responseURL) || "(unknown)";
  var size = lengthBytesUTF8(url) + 1;
  var out = _malloc(size);
  stringToUTF8(url, out, size);
  return out;
});
// clang-format on

}  // namespace

// Each request carries this object's address as userData, so it lives behind a unique_ptr and
// stays put when active_ grows or shrinks.
struct AdFetcher::Exchange : AdExchangeState {
  AdFetcher* owner = nullptr;
  emscripten_fetch_t* fetch = nullptr;
  // On the emscripten_get_now() clock; set once, so the image request gets only the time the first
  // one left.
  double deadlineMs = 0;
  bool closing = false;  // the callbacks of a request being closed are ignored
};

AdFetcher::AdFetcher(std::string server, AdFetcherLimits limits)
    : server_(std::move(server)), usable_(isServerAddress(server_)), limits_(limits) {}

AdFetcher::~AdFetcher() {
  // The requests are stopped before their exchanges are freed, since the callbacks would follow
  // userData into them.
  for (auto& exchange : active_) abort(*exchange);
  active_.clear();
}

std::uint64_t AdFetcher::request(const std::string& advertId, const std::string& platform) {
  const std::uint64_t id = nextId_++;
  // A bad server address still uses up an id and queues a result, so the caller learns of it
  // through poll() as with other failures.
  if (!usable_) {
    results_.push_back(unusableServerResult(id, server_));
    return id;
  }
  auto exchange = std::make_unique<Exchange>();
  exchange->owner = this;
  exchange->id = id;
  exchange->deadlineMs =
      emscripten_get_now() + static_cast<double>(limits_.exchangeTimeout.count());
  Exchange& started = *exchange;
  active_.push_back(std::move(exchange));
  // begin() may fail at once and destroy the exchange, which is why the id is returned from a
  // local copy.
  begin(started, "http://" + server_ + fullscreenRequestTarget(advertId, platform));
  return id;
}

std::vector<AdResult> AdFetcher::poll() { return std::exchange(results_, {}); }

bool AdFetcher::begin(Exchange& exchange, const std::string& url) {
  const double remaining = exchange.deadlineMs - emscripten_get_now();
  // With a 10000 ms limit and 4000 ms spent, the request gets 6000. Less than 1 ms would be cut to
  // 0 below, which stands for no timeout at all.
  if (remaining < 1) {
    fail(exchange,
         "no whole answer within " + std::to_string(limits_.exchangeTimeout.count()) + " ms");
    return false;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned>(remaining);
  attr.userData = &exchange;
  attr.onsuccess = &AdFetcher::onSuccess;
  attr.onerror = &AdFetcher::onError;
  attr.onprogress = &AdFetcher::onProgress;
  // answered() leaves this set after the previous request; without the reset the callbacks of the
  // new one would be ignored.
  exchange.closing = false;
  exchange.fetch = emscripten_fetch(&attr, url.c_str());
  if (exchange.fetch == nullptr) {
    fail(exchange, "could not start a network request");
    return false;
  }
  return true;
}

void AdFetcher::abort(Exchange& exchange) {
  if (exchange.fetch == nullptr) return;
  // Set before the close, which can call onError on the spot for an unfinished request.
  exchange.closing = true;
  quarroxAbortRequest(exchange.fetch->id);
  emscripten_fetch_close(exchange.fetch);
  exchange.fetch = nullptr;
}

void AdFetcher::onSuccess(emscripten_fetch_t* fetch) {
  auto* exchange = static_cast<Exchange*>(fetch->userData);
  if (!exchange->closing) exchange->owner->answered(*exchange, fetch, true);
}

void AdFetcher::onError(emscripten_fetch_t* fetch) {
  auto* exchange = static_cast<Exchange*>(fetch->userData);
  if (!exchange->closing) exchange->owner->answered(*exchange, fetch, false);
}

void AdFetcher::onProgress(emscripten_fetch_t* fetch) {
  auto* exchange = static_cast<Exchange*>(fetch->userData);
  if (!exchange->closing) exchange->owner->progressed(*exchange, fetch);
}

// The byte cap, checked as the bytes arrive: a body sent without a declared length is counted.
void AdFetcher::progressed(Exchange& exchange, emscripten_fetch_t* fetch) {
  const std::uint64_t arrived = fetch->dataOffset + fetch->numBytes;
  // A declared length over the cap ends the transfer at the first report, before that many bytes
  // have come in.
  if (arrived <= limits_.maxAnswerBytes && fetch->totalBytes <= limits_.maxAnswerBytes) return;
  abort(exchange);
  fail(exchange, exchange.what() + " is larger than " + byteSize(limits_.maxAnswerBytes));
}

void AdFetcher::answered(Exchange& exchange, emscripten_fetch_t* fetch, bool ok) {
  const std::string what = exchange.what();
  const unsigned status = fetch->status;
  const bool cameFromServer = ok && quarroxAnsweredFrom(fetch->id, ("http://" + server_).c_str());
  std::string landedOn;
  if (ok && !cameFromServer) {
    char* url = quarroxAnswerUrl(fetch->id);
    landedOn = engine::printableText(url);
    std::free(url);
  }
  // Copied now because closing the fetch frees its data.
  std::string body(fetch->data != nullptr ? fetch->data : "",
                   fetch->data != nullptr ? static_cast<std::size_t>(fetch->numBytes) : 0);
  exchange.closing = true;
  emscripten_fetch_close(fetch);
  exchange.fetch = nullptr;

  if (!ok && status == 0) {
    // The timeout was cut down to whole milliseconds and can fire up to 1 ms before the deadline,
    // hence the margin.
    if (emscripten_get_now() >= exchange.deadlineMs - 1) {
      fail(exchange, "timed out waiting for " + what);
    } else {
      fail(exchange, "could not get " + what + " from " + server_ + " (no answer)");
    }
    return;
  }
  if (ok && !cameFromServer) {
    fail(exchange, "refused a redirect away from the advert server, to " + landedOn);
    return;
  }
  // An HTTP error such as 404 comes with ok false but a status, so it is read here like a whole
  // answer.
  if (std::optional<AdResult> result = takeAnswer(exchange, status, body, limits_)) {
    finish(exchange, std::move(*result));
    return;
  }
  begin(exchange, "http://" + server_ + exchange.offer.imagePath);
}

void AdFetcher::fail(Exchange& exchange, const std::string& reason) {
  finish(exchange, failedResult(exchange.id, reason));
}

void AdFetcher::finish(Exchange& exchange, AdResult result) {
  results_.push_back(std::move(result));
  forget(exchange);
}

// Drops a finished exchange; nothing may touch it after this.
void AdFetcher::forget(Exchange& exchange) {
  for (auto it = active_.begin(); it != active_.end(); ++it) {
    if (it->get() == &exchange) {
      active_.erase(it);
      return;
    }
  }
}

}  // namespace ads
