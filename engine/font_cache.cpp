/*
 * Opens fonts on demand and keeps each under its name and pixel size until the cache is destroyed,
 * so callers borrow the pointer and must not close it. A failed open is kept too, as null, and is
 * not tried again for that pair.
 */
#include "engine/font_cache.h"

#include <SDL_ttf.h>

#include <cstdio>

#include "engine/printable_text.h"

namespace engine {

FontCache::FontCache(std::string assetsDir, std::map<std::string, std::string> names,
                     std::string appName)
    : assetsDir_(std::move(assetsDir)), appName_(std::move(appName)), names_(std::move(names)) {
  // TTF_Init counts its callers, so every engine can init and quit its own.
  ttfReady_ = TTF_Init() == 0;
}

FontCache::~FontCache() {
  // Fonts have to be closed before TTF_Quit; failed opens left null entries.
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontCache::get(const std::string& name, int pixelSize) {
  if (!ttfReady_) return nullptr;
  auto key = std::make_pair(name, pixelSize);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  auto n = names_.find(name);
  std::string file = n == names_.end() ? name : n->second;
  std::string path = (!file.empty() && file[0] == '/') ? file : assetsDir_ + "/" + file;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize < 1 ? 1 : pixelSize);
  // Reported once per path: a missing font asked for at sizes 12 and 20 gives one message.
  if (!font && reported_.insert(path).second)
    std::fprintf(stderr, "%s: font not found: %s (%s)\n", appName_.c_str(),
                 printableText(path).c_str(), printableText(name).c_str());
  open_[key] = font;
  return font;
}

}  // namespace engine
