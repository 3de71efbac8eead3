#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts by the name the game uses, each mapped to a font file of the assets folder and
// opened once per pixel size.
class FontCache {
 public:
  explicit FontCache(std::string assetsDir);
  ~FontCache();
  void mapName(const std::string& name, const std::string& file) { names_[name] = file; }
  // nullptr when the font file cannot be opened (reported once).
  TTF_Font* get(const std::string& name, int pixelSize);

 private:
  std::string assetsDir_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> names_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::set<std::string> reported_;
};

}  // namespace engine
