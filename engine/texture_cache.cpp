#include "engine/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>

namespace engine {

TextureCache::~TextureCache() { setRenderer(nullptr); }

void TextureCache::setRenderer(SDL_Renderer* renderer) {
  for (auto& [name, info] : loaded_) {
    if (info.texture) SDL_DestroyTexture(info.texture);
    info.texture = nullptr;
  }
  loaded_.clear();
  *rendererAlive_ = false;
  rendererAlive_ = std::make_shared<bool>(renderer != nullptr);
  renderer_ = renderer;
}

std::string TextureCache::fullPath(const std::string& file) const {
  if (!file.empty() && file[0] == '/') return file;
  return assetsDir_.empty() ? file : assetsDir_ + "/" + file;
}

std::string TextureCache::hiResName(const std::string& file) {
  auto dot = file.find_last_of('.');
  auto slash = file.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2x";
  return file.substr(0, dot) + "@2x" + file.substr(dot);
}

// Reads the size from a PNG header without decoding the image.
static bool pngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char hdr[24];
  if (!in.read(reinterpret_cast<char*>(hdr), 24)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (hdr[i] != sig[i]) return false;
  w = (hdr[16] << 24) | (hdr[17] << 16) | (hdr[18] << 8) | hdr[19];
  h = (hdr[20] << 24) | (hdr[21] << 16) | (hdr[22] << 8) | hdr[23];
  return w > 0 && h > 0;
}

PixelSize TextureCache::naturalSize(const std::string& file) {
  auto it = loaded_.find(file);
  if (it != loaded_.end()) return {it->second.width, it->second.height};
  PixelSize size;
  if (pngSize(fullPath(file), size.width, size.height)) return size;
  if (TextureInfo* info = load(file)) return {info->width, info->height};
  return {};
}

TextureInfo* TextureCache::load(const std::string& file) {
  auto it = loaded_.find(file);
  if (it != loaded_.end()) return &it->second;
  if (missing_.count(file)) return nullptr;
  SDL_Surface* surface = IMG_Load(fullPath(file).c_str());
  if (!surface) {
    missing_.insert(file);
    return nullptr;
  }
  TextureInfo info;
  info.width = surface->w;
  info.height = surface->h;
  if (renderer_) {
    info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (info.texture)
      SDL_SetTextureScaleMode(info.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_FreeSurface(surface);
  return &loaded_.emplace(file, info).first->second;
}

const TextureInfo* TextureCache::get(const std::string& file, bool hiRes) {
  if (hiRes) {
    std::string hi = hiResName(file);
    if (!missing_.count(hi)) {
      if (TextureInfo* info = load(hi)) return info;
    }
  }
  TextureInfo* info = load(file);
  if (!info) {
    if (reported_.insert(file).second)
      std::fprintf(stderr, "%s: image not found: %s\n", appName_.c_str(), fullPath(file).c_str());
  }
  return info;
}

}  // namespace engine
