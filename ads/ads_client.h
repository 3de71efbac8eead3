#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "ads/web/web_ad_fetcher.h"
#else
#include "ads/ad_fetcher.h"
#endif
#include "engine/display_object.h"
#include "engine/png_decode.h"

namespace engine {
class Engine;
}

namespace ads {

class AdvertView;

// The platform this build runs on, as named in the advert identifier table ("Android",
// "iOS", "Linux", "Windows", "macOS", "Web").
const char* devicePlatform();

// An advert identifier the network accepts: 24 hexadecimal characters.
bool isValidAdvertId(const std::string& id);

enum class AdvertState {
  Requested,  // asked for, not arrived yet
  Loaded,     // arrived, not asked to show
  Shown,      // on screen
  Closed,     // taken down by its own close control
  Hidden,     // hidden by the game; never shown after this
  None,       // nothing to show: client not started, no server, no fill or a failure
};

// One full-screen advert, as the game holds it. Only the client changes it.
class Advert {
 public:
  AdvertState state() const { return state_; }
  // Whether it has been on screen at any time.
  bool wasShown() const { return wasShown_; }

 private:
  friend class AdsClient;
  AdvertState state_ = AdvertState::None;
  bool showWanted_ = false;
  bool wasShown_ = false;
  std::uint64_t requestId_ = 0;
  AdvertView* view_ = nullptr;  // owned by the client
};

// One of the game's own adverts: a PNG file and where a tap on it leads ("" = nowhere; else an
// https address).
struct HouseAdvert {
  std::string imagePath;
  std::string clickUrl;
};

struct AdsClientOptions {
  std::string server;  // advert server "host:port"; "" = the house adverts below, if any
  std::string platform = devicePlatform();
  AdFetcherLimits limits;
  // Served in turn, one per advert created, when no server is configured; a picture that
  // cannot be read is named once on stderr and skipped.
  std::vector<HouseAdvert> houseAdverts;
};

// The game's advertising client: start it with the advert identifier table, create a
// full-screen advert, show it, hide it. The network runs in the background; its results are
// taken on the event thread by a frame hook, so the game is never called back. Every
// request is recorded in the engine's call log ("adsStart", "adsCreate", "adsShow",
// "adsHide"; and "adsShown", "adsClosed" for what the advert itself does; a tap on it is the
// engine's "openUrl").
class AdsClient {
 public:
  AdsClient(engine::Engine& eng, AdsClientOptions options);
  ~AdsClient();
  AdsClient(const AdsClient&) = delete;
  AdsClient& operator=(const AdsClient&) = delete;

  // Takes the entry for this platform, else the "Android" one. An identifier that is not 24
  // hexadecimal characters starts nothing. Once started, a further start does nothing.
  void start(const std::map<std::string, std::string>& advertIds);
  bool started() const { return started_; }

  // A new advert object, requested at once in the background when the client is started.
  std::shared_ptr<Advert> createFullScreenAdvert();
  // Up over everything as soon as it has loaded; at once when it has loaded already.
  void show(const std::shared_ptr<Advert>& advert);
  // Takes it down if it is up; one that has not arrived yet will never be shown.
  void hide(const std::shared_ptr<Advert>& advert);

  // The advert view on screen now, if any (for tests and the replay trace).
  AdvertView* viewOnScreen() const;

 private:
  struct Slot {
    std::weak_ptr<Advert> advert;
    std::unique_ptr<AdvertView> view;
  };
  void poll();
  void display(Advert& advert);
  void dropViewOf(Advert& advert);
  void purgeClosedViews();
  // Gives the advert the next house advert that can be shown: loaded, at once.
  void serveHouseAdvert(Advert& advert, const std::shared_ptr<Advert>& shared);
  // The house picture read afresh (a break comes every few minutes; keeping every picture
  // decoded would hold megabytes for nothing between breaks); nullptr for one that cannot be
  // read, which is named once and skipped from then on.
  std::unique_ptr<engine::DecodedPng> houseImage(size_t index);

  engine::Engine& eng_;
  AdsClientOptions options_;
  engine::ListenerId frameHook_ = 0;
  bool started_ = false;
  bool warned_ = false;  // about an unusable identifier, once
  std::string advertId_;
  std::unique_ptr<AdFetcher> fetcher_;
  std::map<std::uint64_t, std::weak_ptr<Advert>> waiting_;  // by request id
  std::vector<Slot> views_;
  size_t houseNext_ = 0;
  // House pictures that could not be read, by index.
  std::set<size_t> brokenHouseImages_;
};

}  // namespace ads
