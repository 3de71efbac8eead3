/*
 * Carries out advert exchanges on one worker thread that drives a libcurl multi handle. request()
 * queues an address under the mutex and wakes the worker; run() takes the queue, gives each
 * request an Exchange through start(), and hands finished transfers to advance(). That either
 * queues a result for poll() or begins another transfer on the same easy handle, for the image or
 * a redirect. Exchanges belong to the worker alone, while the queues, id counter and stop flag are
 * shared and guarded. The destructor must join the worker before it frees the multi handle.
 */
#include "ads/ad_fetcher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "ads/ad_answer.h"
#include "ads/ad_protocol.h"
#include "engine/curl_library.h"
#include "engine/printable_text.h"

namespace ads {
namespace {

// libcurl is set up once per process, before any worker runs. This is library set-up, not game
// state.
void initialiseLibrariesOnce() {
  static std::once_flag once;
  std::call_once(once, [] { engine::curl().global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The parts of an absolute URL that decide which server it reaches.
struct UrlOrigin {
  std::string scheme;
  std::string host;
  long port = 0;
};

// Uses the URL parser of libcurl, the library that will also fetch the address. Gives nothing when
// the URL does not parse or lacks a scheme, host or port.
std::optional<UrlOrigin> originOf(const char* url) {
  CURLU* parsed = engine::curl().url();
  if (parsed == nullptr) return std::nullopt;
  std::optional<UrlOrigin> origin;
  if (engine::curl().url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in a port the URL leaves out, so an http URL without one yields 80
    // and can match a server configured with port 80.
    if (engine::curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        engine::curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        engine::curl().url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      origin = UrlOrigin{scheme, host, std::strtol(port, nullptr, 10)};
    }
    // Each part is allocated by libcurl and must go back to it; those never fetched are still
    // null, which curl_free accepts.
    engine::curl().free(scheme);
    engine::curl().free(host);
    engine::curl().free(port);
  }
  engine::curl().url_cleanup(parsed);
  return origin;
}

}  // namespace

struct AdFetcher::Exchange : AdExchangeState {
  CURL* easy = nullptr;
  std::string url;
  int redirects = 0;
  std::chrono::steady_clock::time_point deadline;
  std::size_t cap = 0;
  std::string body;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Exchange() {
    if (easy != nullptr) engine::curl().easy_cleanup(easy);
  }

  // Counts the bytes as they come: libcurl's own size limit does not stop a body sent without a
  // declared length.
  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Exchange*>(user);
    std::size_t bytes = size * count;
    // The body may reach the cap exactly: with 2097152, that many bytes pass and one more stops
    // the transfer. Nothing of the block that crosses it is stored.
    if (self->body.size() + bytes > self->cap) {
      self->overCap = true;
      return 0;  // makes libcurl stop the transfer
    }
    self->body.append(data, bytes);
    return bytes;
  }
};

AdFetcher::AdFetcher(std::string server, AdFetcherLimits limits)
    : server_(std::move(server)), limits_(limits) {
  initialiseLibrariesOnce();
  // An unusable address leaves multi_ null, which request() takes as the sign to answer with a
  // failure and not start the worker.
  if (isServerAddress(server_)) {
    std::size_t colon = server_.rfind(':');
    serverHost_ = server_.substr(0, colon);
    serverPort_ = std::strtol(server_.c_str() + colon + 1, nullptr, 10);
    multi_ = engine::curl().multi_init();
  }
}

AdFetcher::~AdFetcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The wakeup ends a multi_poll in progress or makes the next one return at once, so the join
  // need not wait out the one-second poll.
  if (multi_ != nullptr) engine::curl().multi_wakeup(asMulti(multi_));
  if (worker_.joinable()) worker_.join();
  if (multi_ != nullptr) engine::curl().multi_cleanup(asMulti(multi_));
}

std::uint64_t AdFetcher::request(const std::string& advertId, const std::string& platform) {
  std::unique_lock lock(mutex_);
  const std::uint64_t id = nextId_++;
  if (multi_ == nullptr) {
    // finish() locks the same mutex, which is not recursive, so holding it here would deadlock.
    lock.unlock();
    finish(unusableServerResult(id, server_));
    return id;
  }
  pending_.push_back({id, "http://" + server_ + fullscreenRequestTarget(advertId, platform)});
  // The thread starts with the first request; it waits at the mutex until this call lets go, by
  // which time the request is queued.
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  lock.unlock();
  engine::curl().multi_wakeup(asMulti(multi_));
  return id;
}

std::vector<AdResult> AdFetcher::poll() {
  std::lock_guard lock(mutex_);
  return std::exchange(results_, {});
}

void AdFetcher::finish(AdResult result) {
  std::lock_guard lock(mutex_);
  results_.push_back(std::move(result));
}

void AdFetcher::fail(Exchange& exchange, const std::string& reason) {
  finish(failedResult(exchange.id, reason));
}

void AdFetcher::run() {
  CURLM* multi = asMulti(multi_);
  std::vector<std::unique_ptr<Exchange>> active;
  for (;;) {
    std::vector<Pending> arrived;
    {
      std::lock_guard lock(mutex_);
      // Requests still pending at a stop are left in the queue and get no result.
      if (stopping_) break;
      arrived.swap(pending_);
    }
    for (Pending& request : arrived) {
      // On the heap, since libcurl keeps pointers to the exchange and its error buffer that must
      // stay valid while the vector grows or erases.
      auto exchange = std::make_unique<Exchange>();
      exchange->id = request.id;
      exchange->url = std::move(request.url);
      exchange->deadline = std::chrono::steady_clock::now() + limits_.exchangeTimeout;
      exchange->cap = limits_.maxAnswerBytes;
      start(*exchange);
      // A null handle means start() failed and has already queued the result.
      if (exchange->easy != nullptr) active.push_back(std::move(exchange));
    }

    int running = 0;
    engine::curl().multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = engine::curl().multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied out first: removing the handle invalidates the message.
      CURL* easy = message->easy_handle;
      int code = message->data.result;
      auto found = std::find_if(active.begin(), active.end(),
                                [easy](const auto& exchange) { return exchange->easy == easy; });
      if (found == active.end()) continue;
      // advance() may add this handle to the multi handle again, which libcurl refuses while it is
      // still attached.
      engine::curl().multi_remove_handle(multi, easy);
      if (advance(**found, code)) active.erase(found);
    }

    if (engine::curl().multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      for (auto& exchange : active) {
        engine::curl().multi_remove_handle(multi, exchange->easy);
        fail(*exchange, "the network could not be watched");
      }
      active.clear();
    }
  }
  for (auto& exchange : active) engine::curl().multi_remove_handle(multi, exchange->easy);
}

void AdFetcher::start(Exchange& exchange) {
  exchange.easy = engine::curl().easy_init();
  if (exchange.easy == nullptr) {
    fail(exchange, "could not set up a network request");
    return;
  }
  CURL* easy = exchange.easy;
  engine::curl().easy_setopt(easy, CURLOPT_PRIVATE, &exchange);
  engine::curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::onData);
  engine::curl().easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
  engine::curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange.errorText);
  engine::curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Plain http to the configured server only. Redirects are not followed by libcurl: each one
  // is checked here to lead to the same server before it is taken.
  engine::curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  engine::curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  engine::curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  engine::curl().easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
  engine::curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(limits_.connectTimeout.count()));
  engine::curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(exchange.cap));
  engine::curl().easy_setopt(easy, CURLOPT_USERAGENT, "QuarroxLite-adverts/1");
  if (!beginTransfer(exchange)) {
    engine::curl().easy_cleanup(exchange.easy);
    exchange.easy = nullptr;
  }
}

bool AdFetcher::beginTransfer(Exchange& exchange) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  // The deadline is fixed when the exchange begins, so redirects and the image share what is left:
  // with 8000 ms allowed and 3000 ms spent, the next transfer gets 5000 ms.
  auto remaining =
      duration_cast<milliseconds>(exchange.deadline - std::chrono::steady_clock::now());
  // Less than a millisecond truncates to 0, which libcurl would take as no time limit at all, so
  // it fails here.
  if (remaining.count() <= 0) {
    fail(exchange,
         "no whole answer within " + std::to_string(limits_.exchangeTimeout.count()) + " ms");
    return false;
  }
  exchange.body.clear();
  exchange.overCap = false;
  exchange.errorText[0] = '\0';
  engine::curl().easy_setopt(exchange.easy, CURLOPT_URL, exchange.url.c_str());
  engine::curl().easy_setopt(exchange.easy, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(remaining.count()));
  if (engine::curl().multi_add_handle(asMulti(multi_), exchange.easy) != CURLM_OK) {
    fail(exchange, "could not start a network request");
    return false;
  }
  return true;
}

bool AdFetcher::advance(Exchange& exchange, int curlResult) {
  const std::string what = exchange.what();
  auto code = static_cast<CURLcode>(curlResult);
  // Tested before the other codes, because a transfer stopped by onData reports a write error that
  // would hide the real reason.
  if (exchange.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    fail(exchange, what + " is larger than " + byteSize(exchange.cap));
    return true;
  }
  if (code != CURLE_OK) {
    std::string detail =
        exchange.errorText[0] != '\0' ? exchange.errorText : engine::curl().easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) {
      fail(exchange, "timed out waiting for " + what + " (" + detail + ")");
    } else {
      fail(exchange, "could not get " + what + " from " + server_ + " (" + detail + ")");
    }
    return true;
  }
  long status = 0;
  engine::curl().easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
    // redirect() returns true when a further transfer is under way, the opposite of what advance()
    // reports.
    return !redirect(exchange);
  }
  if (std::optional<AdResult> result = takeAnswer(exchange, status, exchange.body, limits_)) {
    finish(std::move(*result));
    return true;
  }
  exchange.url = "http://" + server_ + exchange.offer.imagePath;
  return !beginTransfer(exchange);
}

// Takes a redirect when it leads to the same server; returns false when the exchange has failed.
bool AdFetcher::redirect(Exchange& exchange) {
  // libcurl owns this text; it is copied into exchange.url before the handle is used again.
  char* target = nullptr;
  engine::curl().easy_getinfo(exchange.easy, CURLINFO_REDIRECT_URL, &target);
  if (target == nullptr) {
    fail(exchange, "the advert server redirected without saying where");
    return false;
  }
  std::optional<UrlOrigin> origin = originOf(target);
  if (!origin || origin->scheme != "http" || !equalNoCase(origin->host, serverHost_) ||
      origin->port != serverPort_) {
    fail(exchange,
         "refused a redirect away from the advert server, to " + engine::printableText(target));
    return false;
  }
  // The count runs across offer and image: with a limit of 3, two redirects on the offer leave one
  // for the image.
  if (exchange.redirects >= limits_.maxRedirects) {
    fail(exchange, "more than " + std::to_string(limits_.maxRedirects) + " redirects");
    return false;
  }
  ++exchange.redirects;
  exchange.url = target;
  return beginTransfer(exchange);
}

}  // namespace ads
