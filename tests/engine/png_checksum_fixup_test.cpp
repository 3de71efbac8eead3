// The advert-image fuzz target mends chunk checksums so that mutated images reach the decoder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/png_decode.h"
#include "fuzz/png_checksums.h"

namespace {

TEST(PngChecksumFixup, AMutatedChunkReachesTheDecoderOnceItsChecksumIsMended) {
  std::ifstream in(std::string(QUARROX_TEST_ASSETS) + "/images/interface/pause.png",
                   std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 100u);
  ASSERT_TRUE(engine::decodeCheckedPng(png.data(), png.size(), 2048).image);
  // A mutation inside the image data, as a fuzzer makes them: the checksum stops it first.
  png[png.size() - 20] ^= 0x5A;
  auto stopped = engine::decodeCheckedPng(png.data(), png.size(), 2048);
  EXPECT_EQ(stopped.error.rfind("is damaged (checksum wrong", 0), 0u) << stopped.error;
  fuzz::fixPngChecksums(png);
  auto reached = engine::decodeCheckedPng(png.data(), png.size(), 2048);
  EXPECT_EQ(reached.error.find("is damaged"), std::string::npos) << reached.error;
}

}  // namespace
