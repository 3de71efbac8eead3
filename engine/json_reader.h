#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonReadOptions {
  // Objects and arrays inside one another; a document nested deeper is refused before any of
  // it is built, since copying, comparing or writing a value recurses once per level.
  int maxDepth = 32;
  bool allowComments = false;
};

struct JsonRead {
  std::optional<nlohmann::json> value;
  // Why there is no value, in one line: "not valid JSON at line 2, column 13", "a number out
  // of range at line 1, column 11", "nested deeper than 32 levels". "" when read.
  std::string error;
};

// Reads outside JSON (a saved record, a script, a network answer) without throwing and
// without recursing on its nesting.
JsonRead readJson(std::string_view text, const JsonReadOptions& options = {});

}  // namespace engine
