#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts by the name the game uses, each mapped to a font file of the assets folder and
// opened once per pixel size. A name that is not mapped is taken as a file name.
class FontCache {
 public:
  // names: font name -> file (EngineOptions::fonts); appName heads the messages.
  FontCache(std::string assetsDir, std::map<std::string, std::string> names, std::string appName);
  ~FontCache();
  void mapName(const std::string& name, const std::string& file) { names_[name] = file; }
  // nullptr when the font file cannot be opened (reported once).
  TTF_Font* get(const std::string& name, int pixelSize);

 private:
  std::string assetsDir_;
  std::string appName_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> names_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::set<std::string> reported_;
};

}  // namespace engine
