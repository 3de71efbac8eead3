// The saved record's path through a game: load it, read the high score, save it again, load
// it again. Whatever the file held, the second load gives back exactly what was saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz_check.h"
#include "kit/table_store.h"

namespace {

constexpr const char* kRecord = "savedData.txt";

// One folder for the whole fuzzing process, in memory where there is a tmpfs (saves flush).
const std::filesystem::path& folder() {
  static const std::filesystem::path path = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quarrox-fuzz-record-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = folder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  {
    std::ofstream out(dir / kRecord, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  kit::TableStore store(dir.string());
  std::optional<nlohmann::json> table = store.load(kRecord);
  nlohmann::json record = table ? std::move(*table) : nlohmann::json::object();
  FUZZ_CHECK(record.is_object());
  // As the game does: a usable high score is kept, anything else starts again from 0.
  auto high = record.find("lastHighScore");
  double best = high != record.end() && high->is_number() ? high->get<double>() : 0;
  if (!(best >= 0)) best = 0;
  record["lastHighScore"] = best + 20;

  FUZZ_CHECK(store.save(kRecord, record));
  std::optional<nlohmann::json> again = store.load(kRecord);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == record);
  return 0;
}
