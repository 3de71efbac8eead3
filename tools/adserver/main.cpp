// A small house-advert server for trying real adverts locally. It serves the game's advert
// protocol from a folder that holds "ads.json" and the PNG files it names:
//   GET /v1/fullscreen?app=<advert id>&platform=<platform>   204, or 200 {"image", "click"}
//   GET /v1/img/<name>.png                                    the picture
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/adserver/advert_catalogue.h"
#include "tools/adserver/sample_advert.h"

namespace {

// Reads the command line, optionally writes a sample advert, then loads the catalogue from the
// folder and answers HTTP requests until stopped. The two request handlers share that one
// catalogue: the first takes the next advert and answers with its picture's path and click
// address, the second looks a picture up by name. A bad command line ends with exit code 2, a
// failure to write, load or bind with 1.
const char* kUsage =
    "usage: quarrox_adserver --root DIR [--host 127.0.0.1] [--port 8642]\n"
    "                        [--make-sample [--font FILE.ttf] [--click https://...]]\n"
    "Serves the house adverts listed in DIR/ads.json. --make-sample first writes a sample\n"
    "advert into DIR (it refuses to replace an existing ads.json). The game finds the server\n"
    "through its build setting QUARROX_AD_SERVER=host:port.\n";

struct Options {
  std::string root;
  std::string host = "127.0.0.1";
  int port = 8642;
  bool makeSample = false;
  std::string font;
  std::string click = "https://play.google.com/store/apps/details?id=com.quarroxgames.quarrox";
};

// Fills options on top of their defaults, so a repeated option keeps its last value. False for an
// unknown word, an option without its value, a bad port or an empty root.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string port;
    if (arg == "--root") {
      if (!value(options.root)) return false;
    } else if (arg == "--host") {
      if (!value(options.host)) return false;
    } else if (arg == "--port") {
      if (!value(port)) return false;
      char* end = nullptr;
      long number = std::strtol(port.c_str(), &end, 10);
      // The whole text has to be a number in range: "80x" stops at the x and is refused, and an
      // empty text gives 0, which is below 1.
      if (*end != '\0' || number < 1 || number > 65535) return false;
      options.port = static_cast<int>(number);
    } else if (arg == "--make-sample") {
      options.makeSample = true;
    } else if (arg == "--font") {
      if (!value(options.font)) return false;
    } else if (arg == "--click") {
      if (!value(options.click)) return false;
    } else {
      return false;
    }
  }
  return !options.root.empty();
}

// Accepts 1 to 64 hex digits in either case. An absent parameter arrives as an empty string, so
// the length test refuses it too.
bool isAdvertId(const std::string& value) {
  if (value.empty() || value.size() > 64) return false;
  for (char c : value) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (options.makeSample) {
    if (!adserver::writeSampleAdvert(options.root, options.font, options.click, error)) {
      std::fprintf(stderr, "quarrox_adserver: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote a sample advert into %s\n", options.root.c_str());
  }
  // Declared before the server because the handlers hold it by reference, so it has to outlive
  // them.
  std::optional<adserver::AdvertCatalogue> catalogue =
      adserver::AdvertCatalogue::load(options.root, error);
  if (!catalogue) {
    std::fprintf(stderr, "quarrox_adserver: %s\n", error.c_str());
    return 1;
  }

  httplib::Server server;
  // The browser build of the game asks from its own page's origin; adverts are public and sent
  // without credentials, so any page may read them.
  server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  server.Get("/v1/fullscreen", [&catalogue](const httplib::Request& req, httplib::Response& res) {
    const std::string app = req.get_param_value("app");
    const std::string platform = req.get_param_value("platform");
    if (!isAdvertId(app) || platform.empty() || platform.size() > 32) {
      res.status = 400;
      std::printf("fullscreen: refused a request without a proper app and platform\n");
      return;
    }
    res.set_header("Cache-Control", "no-store");
    // Having no adverts is a normal answer, not an error. The check also keeps next() from being
    // called with nothing to return.
    if (catalogue->empty()) {
      res.status = 204;
      std::printf("fullscreen app=%s platform=%s: no fill\n", app.c_str(), platform.c_str());
      return;
    }
    const adserver::HouseAdvert& advert = catalogue->next();
    // The path uses the prefix that the second route matches, so the two have to change together.
    nlohmann::json offer = {{"image", "/v1/img/" + advert.imageName}, {"click", advert.clickUrl}};
    res.set_content(offer.dump(), "application/json");
    std::printf("fullscreen app=%s platform=%s: %s\n", app.c_str(), platform.c_str(),
                advert.imageName.c_str());
  });
  server.Get(R"(/v1/img/([^/]+))",
             [&catalogue](const httplib::Request& req, httplib::Response& res) {
               // The name is compared with the catalogue's adverts and the bytes come from the one
               // found; no file path is built from the request here.
               const adserver::HouseAdvert* advert = catalogue->findImage(req.matches[1].str());
               if (advert == nullptr) {
                 res.status = 404;
                 return;
               }
               res.set_header("Cache-Control", "no-store");
               res.set_content(advert->png, "image/png");
             });

  // Binding apart from listening lets a port that is taken be reported before the line that says
  // the server is up.
  if (!server.bind_to_port(options.host, options.port)) {
    std::fprintf(stderr, "quarrox_adserver: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("serving %zu advert(s) from %s on http://%s:%d/\n", catalogue->size(),
              options.root.c_str(), options.host.c_str(), options.port);
  server.listen_after_bind();  // until the process is stopped (Ctrl-C)
  return 0;
}
