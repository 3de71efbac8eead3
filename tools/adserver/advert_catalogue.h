#pragma once

#include <optional>
#include <string>
#include <vector>

namespace adserver {

struct HouseAdvert {
  std::string imageName;  // a plain file name in the catalogue's folder, "*.png"
  std::string clickUrl;   // https
  std::string png;        // the file's bytes
};

// The adverts a folder offers, read from its "ads.json":
//   {"adverts": [{"image": "house.png", "click": "https://..."}, ...]}
// Every entry is checked as the game's client will check it (plain PNG name, https click
// address, size caps), so a mistake shows here and not as a silent advert failure in the game.
class AdvertCatalogue {
 public:
  // Nothing, with the reason in error, when the folder's catalogue is unusable.
  static std::optional<AdvertCatalogue> load(const std::string& folder, std::string& error);

  bool empty() const { return adverts_.empty(); }
  std::size_t size() const { return adverts_.size(); }
  // The adverts in turn, one per call.
  const HouseAdvert& next();
  const HouseAdvert* findImage(const std::string& imageName) const;

 private:
  std::vector<HouseAdvert> adverts_;
  std::size_t turn_ = 0;
};

// A file name that stays in its folder: letters, digits, "-", "_" and ".", ending in ".png".
bool isPlainPngName(const std::string& name);

}  // namespace adserver
