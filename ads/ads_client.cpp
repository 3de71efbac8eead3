/*
 * Gives the game its full-screen adverts, from the advert server or from local picture files.
 * start() chooses the source: a usable server creates the fetcher, an empty one leaves the house
 * adverts. Fetched adverts wait in waiting_ until the frame hook runs poll(), which matches
 * results by request id and builds their views; house adverts are loaded as they are created. The
 * game owns each Advert and the client owns its view, so the advert's raw pointer has to be
 * cleared whenever its view is destroyed.
 */
#include "ads/ads_client.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "ads/ad_protocol.h"
#include "ads/advert_view.h"
#include "engine/call_log.h"
#include "engine/engine.h"
#include "engine/printable_text.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace ads {

// iOS and macOS both define __APPLE__, so the narrower iPhone test has to come first.
const char* devicePlatform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return "iOS";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__EMSCRIPTEN__)
  return "Web";
#else
  return "Linux";
#endif
}

bool isValidAdvertId(const std::string& id) {
  return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

AdsClient::AdsClient(engine::Engine& eng, AdsClientOptions options)
    : eng_(eng), options_(std::move(options)) {
  frameHook_ = eng_.addFrameHook([this] { poll(); });
}

AdsClient::~AdsClient() {
  // The hook captures this, so it must be gone before the members it uses.
  eng_.removeFrameHook(frameHook_);
  // Adverts the game still holds outlive the client and must not keep pointers to views about to
  // be destroyed.
  for (auto& slot : views_)
    if (auto a = slot.advert.lock()) a->view_ = nullptr;
  views_.clear();
  fetcher_.reset();  // stops the worker; exchanges still running are dropped
}

void AdsClient::start(const std::map<std::string, std::string>& advertIds) {
  auto entry = advertIds.find(options_.platform);
  if (entry == advertIds.end()) entry = advertIds.find("Android");
  std::string id = entry == advertIds.end() ? std::string() : entry->second;
  eng_.calls().record(eng_.now(), "adsStart", {{"id", id}});
  if (started_) return;
  if (!isValidAdvertId(id)) {
    if (!warned_)
      std::fprintf(stderr,
                   id.empty() ? "adverts: no advert identifier for %s; no adverts\n"
                              : "adverts: the advert identifier for %s is not 24 hexadecimal "
                                "characters; no adverts\n",
                   options_.platform.c_str());
    warned_ = true;
    return;
  }
  // The client counts as started from here, even if the server setting then yields no fetcher; a
  // rejected identifier leaves it unset, so start() can be tried again.
  started_ = true;
  advertId_ = id;
  if (options_.server.empty()) return;  // a build without an advert server shows none
  if (!isServerAddress(options_.server)) {
    std::fprintf(stderr, "adverts: '%s' is not a usable advert server address (host:port)\n",
                 engine::printableText(options_.server).c_str());
    return;
  }
  fetcher_ = std::make_unique<AdFetcher>(options_.server, options_.limits);
}

std::shared_ptr<Advert> AdsClient::createFullScreenAdvert() {
  eng_.calls().record(eng_.now(), "adsCreate");
  auto advert = std::make_shared<Advert>();
  // An unusable server address leaves no fetcher and a non-empty server, so neither branch applies
  // and the advert stays None.
  if (fetcher_) {
    advert->requestId_ = fetcher_->request(advertId_, options_.platform);
    advert->state_ = AdvertState::Requested;
    // Held weakly, so an advert the game lets go of is not kept alive by its request; poll() drops
    // the result.
    waiting_[advert->requestId_] = advert;
  } else if (started_ && options_.server.empty()) {
    serveHouseAdvert(*advert, advert);
  }
  return advert;
}

std::unique_ptr<engine::DecodedPng> AdsClient::houseImage(size_t index) {
  if (brokenHouseImages_.count(index)) return nullptr;
  constexpr std::streamsize kMaxBytes = 16 << 20;
  constexpr std::uint32_t kMaxSide = 2048;
  const std::string& path = options_.houseAdverts[index].imagePath;
  std::unique_ptr<engine::DecodedPng> image;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes;
  if (in) {
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which the size test refuses along with empty files.
    std::streamsize size = in.tellg();
    in.seekg(0);
    if (size > 0 && size <= kMaxBytes) {
      bytes.resize(static_cast<size_t>(size));
      in.read(reinterpret_cast<char*>(bytes.data()), size);
      if (!in) bytes.clear();
    }
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "adverts: cannot read the house advert %s\n", path.c_str());
  } else {
    engine::PngDecode decoded = engine::decodeCheckedPng(bytes.data(), bytes.size(), kMaxSide);
    if (decoded.image)
      image = std::make_unique<engine::DecodedPng>(std::move(*decoded.image));
    else
      std::fprintf(stderr, "adverts: the house advert %s %s\n", path.c_str(),
                   decoded.error.c_str());
  }
  if (!image) brokenHouseImages_.insert(index);
  return image;
}

void AdsClient::serveHouseAdvert(Advert& advert, const std::shared_ptr<Advert>& shared) {
  const size_t n = options_.houseAdverts.size();
  for (size_t tried = 0; tried < n; ++tried) {
    // The turn advances before the picture is tried, so a broken one also uses it up. With three
    // adverts and houseNext_ at 2, a broken third leads to index 0, and the next call begins at 1.
    // An empty list never reaches the modulo.
    const size_t index = houseNext_;
    houseNext_ = (houseNext_ + 1) % n;
    std::unique_ptr<engine::DecodedPng> image = houseImage(index);
    if (!image) continue;
    // The view's callback must not hold the advert strongly: a loaded advert the game had dropped
    // would then stay alive and purgeClosedViews() would keep its view.
    std::weak_ptr<Advert> weak = shared;
    auto view = std::make_unique<AdvertView>(
        eng_, image->width, image->height, std::move(image->rgba),
        options_.houseAdverts[index].clickUrl, [weak] {
          if (auto a = weak.lock(); a && a->state_ == AdvertState::Shown)
            a->state_ = AdvertState::Closed;
        });
    advert.view_ = view.get();
    views_.push_back({weak, std::move(view)});
    advert.state_ = AdvertState::Loaded;
    return;
  }
}

void AdsClient::show(const std::shared_ptr<Advert>& advert) {
  eng_.calls().record(eng_.now(), "adsShow");
  if (!advert) return;
  if (advert->state_ == AdvertState::Hidden || advert->state_ == AdvertState::Closed) return;
  // Remembered for an advert still in flight; poll() displays it on arrival.
  advert->showWanted_ = true;
  if (advert->state_ == AdvertState::Loaded) display(*advert);
}

void AdsClient::hide(const std::shared_ptr<Advert>& advert) {
  eng_.calls().record(eng_.now(), "adsHide");
  if (!advert) return;
  if (advert->view_) advert->view_->takeDown();
  // Set after takeDown(), so Hidden stands even if the view's callback has just marked the advert
  // Closed.
  advert->state_ = AdvertState::Hidden;
  advert->showWanted_ = false;
  waiting_.erase(advert->requestId_);  // a late arrival is dropped
}

AdvertView* AdsClient::viewOnScreen() const {
  for (auto& slot : views_)
    if (slot.view->onScreen()) return slot.view.get();
  return nullptr;
}

void AdsClient::display(Advert& advert) {
  if (!advert.view_) return;
  advert.view_->present();
  advert.state_ = AdvertState::Shown;
  advert.wasShown_ = true;
  eng_.calls().record(eng_.now(), "adsShown");
}

void AdsClient::purgeClosedViews() {
  // A view stays while it is up, or while its advert has loaded and may still be shown.
  std::erase_if(views_, [](Slot& slot) {
    // The view on screen is kept even when the game has dropped its advert. Views are removed
    // here, from the frame hook, so the close callback only changes state and does not destroy the
    // view it belongs to.
    if (slot.view->onScreen()) return false;
    auto a = slot.advert.lock();
    if (a && a->state_ == AdvertState::Loaded) return false;
    if (a) a->view_ = nullptr;
    return true;
  });
}

void AdsClient::poll() {
  purgeClosedViews();
  if (!fetcher_) return;
  for (AdResult& result : fetcher_->poll()) {
    auto found = waiting_.find(result.requestId);
    if (found == waiting_.end()) continue;  // hidden before it arrived
    auto advert = found->second.lock();
    waiting_.erase(found);
    if (!advert || advert->state_ != AdvertState::Requested) continue;
    if (result.outcome != AdOutcome::Loaded) {
      // A failure and an empty answer look the same to the game.
      advert->state_ = AdvertState::None;
      continue;
    }
    std::weak_ptr<Advert> weak = advert;
    auto view = std::make_unique<AdvertView>(
        eng_, result.width, result.height, std::move(result.rgba), std::move(result.clickUrl),
        [weak] {
          if (auto a = weak.lock(); a && a->state_ == AdvertState::Shown)
            a->state_ = AdvertState::Closed;
        });
    advert->view_ = view.get();
    views_.push_back({weak, std::move(view)});
    advert->state_ = AdvertState::Loaded;
    if (advert->showWanted_) display(*advert);
  }
}

}  // namespace ads
