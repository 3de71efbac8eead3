#include "engine/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/png_decode.h"
#include "engine/png_header.h"
#include "engine/printable_text.h"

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

namespace {

// Image files are ours, but a side this long is no game image and would cost gigabytes.
constexpr std::uint32_t kMaxImageSide = 8192;

// Reads the size from a PNG header without decoding the image.
bool pngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char hdr[24];
  if (!in.read(reinterpret_cast<char*>(hdr), 24)) return false;
  std::optional<PngSize> size = readPngSize(hdr, sizeof hdr);
  if (!size || size->width > kMaxImageSide || size->height > kMaxImageSide) return false;
  w = static_cast<int>(size->width);
  h = static_cast<int>(size->height);
  return true;
}

// The whole file; nothing (with errno set) when it cannot be opened.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool startsLikePng(const std::string& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

}  // namespace

SDL_Surface* TextureCache::decode(const std::string& file) {
  const std::string path = fullPath(file);
  errno = 0;
  std::optional<std::string> bytes = readWhole(path);
  if (!bytes) {
    problems_[file] =
        errno == ENOENT || errno == ENOTDIR
            ? "image not found: " + printableText(path)
            : "image " + printableText(path) + " cannot be read: " + std::strerror(errno);
    return nullptr;
  }
  if (!startsLikePng(*bytes)) {
    // Another format: SDL_image reads it.
    SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!surface)
      problems_[file] =
          "image " + printableText(path) + " cannot be read: " + printableText(IMG_GetError());
    return surface;
  }
  // PNGs go through libpng's simplified reader, which hands its complaint back instead of
  // printing it the way the reader inside SDL_image does.
  PngDecode png = decodeCheckedPng(reinterpret_cast<const unsigned char*>(bytes->data()),
                                   bytes->size(), kMaxImageSide);
  if (!png.image) {
    problems_[file] = "image " + printableText(path) + " " + png.error;
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, png.image->width, png.image->height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    problems_[file] = "image " + printableText(path) + ": " + printableText(SDL_GetError());
    return nullptr;
  }
  const auto rowBytes = static_cast<std::size_t>(png.image->width) * 4;
  for (int y = 0; y < png.image->height; ++y)
    std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                png.image->rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return surface;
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
  SDL_Surface* surface = decode(file);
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
      std::fprintf(stderr, "%s: %s\n", appName_.c_str(), problems_[file].c_str());
  }
  return info;
}

}  // namespace engine
