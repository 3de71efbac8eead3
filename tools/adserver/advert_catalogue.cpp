/*
 * Reads a folder's ads.json and the PNG files it names into memory, then hands the adverts out in
 * rotation or by image name. Loading is all or nothing: the first entry that fails a check ends it
 * with a reason in the error text and no catalogue. Afterwards lookups use only the bytes held in
 * memory, so a later change on disk needs a new load to show.
 */
#include "tools/adserver/advert_catalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ad_protocol.h"
#include "engine/png_header.h"
#include "engine/safe_url.h"

namespace adserver {
namespace {

// The client's caps: what it would refuse is refused here first.
constexpr std::size_t kMaxImageBytes = 2 * 1024 * 1024;
constexpr std::uint32_t kMaxImageSide = 2048;

// Gives nothing only when the file can't be opened; an empty file gives an empty string, which the
// callers' JSON or PNG checks then refuse.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

bool isPlainPngName(const std::string& name) {
  // The lower bound comes first because it keeps size() - 4 from wrapping round; it also asks for
  // a character before the ending, so "a.png" passes and ".png" doesn't.
  if (name.size() < 5 || name.size() > 100 || name.compare(name.size() - 4, 4, ".png") != 0) {
    return false;
  }
  if (name.find("..") != std::string::npos || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<AdvertCatalogue> AdvertCatalogue::load(const std::string& folder,
                                                     std::string& error) {
  const std::string listPath = folder + "/ads.json";
  std::optional<std::string> text = readFile(listPath);
  if (!text) {
    error = "cannot read " + listPath;
    return std::nullopt;
  }
  // With exceptions off, broken JSON gives a discarded value that is not an object, so the shape
  // check below reports it too.
  nlohmann::json list = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_object() || !list.contains("adverts") || !list["adverts"].is_array()) {
    error = listPath + " must be {\"adverts\": [{\"image\": ..., \"click\": ...}, ...]}";
    return std::nullopt;
  }
  AdvertCatalogue catalogue;
  int index = 0;
  for (const nlohmann::json& entry : list["adverts"]) {
    // Adverts are counted from 0 in messages: the second entry is "advert 1".
    const std::string where = listPath + ", advert " + std::to_string(index++) + ": ";
    if (!entry.is_object() || !entry.contains("image") || !entry["image"].is_string() ||
        !entry.contains("click") || !entry["click"].is_string()) {
      error = where + "needs \"image\" and \"click\" texts";
      return std::nullopt;
    }
    HouseAdvert advert{entry["image"].get<std::string>(), entry["click"].get<std::string>(), {}};
    // Must come before the name is joined to the folder path below.
    if (!isPlainPngName(advert.imageName)) {
      error = where + "\"" + advert.imageName + "\" is not a plain .png file name";
      return std::nullopt;
    }
    if (!engine::safeHttpsUrl(advert.clickUrl)) {
      error = where + "the click address must be https with a host, at most " +
              std::to_string(engine::kMaxUrlLength) + " characters";
      return std::nullopt;
    }
    std::optional<std::string> png = readFile(folder + "/" + advert.imageName);
    if (!png) {
      error = where + "cannot read " + advert.imageName;
      return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(png->data());
    std::optional<engine::PngSize> size = engine::readPngSize(bytes, png->size());
    if (!size || engine::findPngDamage(bytes, png->size())) {
      error = where + advert.imageName + " is not a whole PNG file";
      return std::nullopt;
    }
    if (png->size() > kMaxImageBytes || size->width > kMaxImageSide ||
        size->height > kMaxImageSide) {
      error = where + advert.imageName + " is over 2 MB or 2048 x 2048 pixels";
      return std::nullopt;
    }
    // Moved only after the checks, since bytes points into this string.
    advert.png = std::move(*png);
    catalogue.adverts_.push_back(std::move(advert));
  }
  return catalogue;
}

// Needs a non-empty catalogue, as the remainder by zero is undefined, and load accepts an empty
// list. With three adverts the calls give 0, 1, 2, 0.
const HouseAdvert& AdvertCatalogue::next() {
  const HouseAdvert& advert = adverts_[turn_ % adverts_.size()];
  ++turn_;
  return advert;
}

// If two entries share an image name, the first is returned. The pointer is into the catalogue's
// own list.
const HouseAdvert* AdvertCatalogue::findImage(const std::string& imageName) const {
  for (const HouseAdvert& advert : adverts_) {
    if (advert.imageName == imageName) return &advert;
  }
  return nullptr;
}

}  // namespace adserver
