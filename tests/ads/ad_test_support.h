#pragma once

// Helpers for the advert tests: a real HTTP server on 127.0.0.1 run in-process, PNG files made
// on the spot, and waiting for a fetcher's result.

#include <SDL.h>
#include <SDL_image.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_fetcher.h"

namespace adtest {

// An HTTP server on a free port of 127.0.0.1. Register the routes on http(), then start().
class TestServer {
 public:
  TestServer() { http_.set_keep_alive_timeout(1); }
  ~TestServer() {
    stopping_ = true;
    if (thread_.joinable()) {
      http_.stop();
      thread_.join();
    }
  }

  httplib::Server& http() { return http_; }

  bool start() {
    port_ = http_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !http_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return http_.is_running();
  }

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Set when the server shuts down: handlers that drip or stream stop early.
  bool stopping() const { return stopping_; }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};

// A port on 127.0.0.1 that is bound but not listening: connections to it are refused.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

inline std::uint32_t crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The pixel at (x, y) of the test pictures: every pixel differs, alpha included.
inline std::uint32_t testPixel(int x, int y) {
  auto r = static_cast<std::uint32_t>(40 * x + 7);
  auto g = static_cast<std::uint32_t>(60 * y + 3);
  auto b = static_cast<std::uint32_t>((x * 31 + y * 17) & 0xFF);
  auto a = static_cast<std::uint32_t>(255 - 20 * (x + y));
  return r | (g << 8) | (b << 16) | (a << 24);  // bytes R, G, B, A in memory order
}

// A PNG of width x height made of testPixel, encoded by SDL_image.
inline std::string makePng(int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return {};
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = testPixel(x, y);
      std::uint8_t bytes[4] = {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16),
                               std::uint8_t(p >> 24)};
      std::memcpy(&row[x], bytes, 4);
    }
  }
  std::vector<char> buffer(64 * 1024 + static_cast<std::size_t>(width * height * 8));
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  std::string png;
  if (out != nullptr && IMG_SavePNG_RW(surface, out, 0) == 0) {
    png.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(out)));
  }
  if (out != nullptr) SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return png;
}

// The same PNG with its header claiming another size, its checksum set right, so that only the
// claimed size is wrong.
inline std::string withClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
  auto put = [&png](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17));
  return png;
}

// A PNG put together by hand with every checksum right: a header of the given fields, one IDAT
// chunk holding `imageData` as it stands, and the end chunk. For images whose chunks are whole
// but whose content the decoder refuses.
inline std::string handMadePng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                               std::uint8_t colourType, const std::string& imageData) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto chunk = [&be32](const char* type, const std::string& body) {
    std::string typed = std::string(type, 4) + body;
    return be32(static_cast<std::uint32_t>(body.size())) + typed +
           be32(crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
  };
  std::string header =
      be32(width) + be32(height) +
      std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", imageData) +
         chunk("IEND", "");
}

// `data` as a zlib stream of one stored (uncompressed) block, so a test can say exactly what
// the image data inflates to. At most 65535 bytes.
inline std::string storedZlib(const std::string& data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const auto n = static_cast<std::uint16_t>(data.size());
  const auto notN = static_cast<std::uint16_t>(~n);
  std::string out = {'\x78',
                     '\x01',
                     '\x01',
                     static_cast<char>(n & 0xFF),
                     static_cast<char>(n >> 8),
                     static_cast<char>(notN & 0xFF),
                     static_cast<char>(notN >> 8)};
  const std::uint32_t adler = (b << 16) | a;
  return out + data +
         std::string{static_cast<char>(adler >> 24), static_cast<char>(adler >> 16),
                     static_cast<char>(adler >> 8), static_cast<char>(adler)};
}

// Polls the fetcher the way the event thread does, until one result arrives or a generous limit
// passes (the fetcher's own timeouts are much shorter in these tests).
inline std::optional<ads::AdResult> waitForResult(
    ads::AdFetcher& fetcher, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    std::vector<ads::AdResult> results = fetcher.poll();
    if (!results.empty()) return std::move(results.front());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

// Short limits so that the timeout tests take about a second.
inline ads::AdFetcherLimits quickLimits() {
  ads::AdFetcherLimits limits;
  limits.connectTimeout = std::chrono::milliseconds(300);
  limits.exchangeTimeout = std::chrono::milliseconds(1000);
  return limits;
}

}  // namespace adtest
