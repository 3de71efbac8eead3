#include "engine/json_reader.h"

namespace engine {
namespace {

using nlohmann::json;

// A first pass over the text that builds nothing: it counts the nesting and keeps where the
// parser stopped, which the exceptions of a building parse do not all carry.
class JsonCheck {
 public:
  explicit JsonCheck(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return enter(); }
  bool key(json::string_t&) { return true; }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t byte, const std::string& token, const json::exception& e) {
    outOfRange_ = e.id == 406;  // a number too large for a double
    // A number out of range is placed at its first character, other errors where they stop.
    failedAt_ = outOfRange_ && byte >= token.size() ? byte - token.size() + 1 : byte;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool outOfRange() const { return outOfRange_; }
  std::size_t failedAt() const { return failedAt_; }

 private:
  bool enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool outOfRange_ = false;
  std::size_t failedAt_ = 0;
};

// Line and column (1 based) of the character the parser stopped at (`read` characters read).
std::string place(std::string_view text, std::size_t read) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < read && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

JsonRead readJson(std::string_view text, const JsonReadOptions& options) {
  JsonRead r;
  JsonCheck check(options.maxDepth);
  bool whole = false;
  try {
    whole = json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true,
                            options.allowComments);
  } catch (const json::exception&) {
    whole = false;
  }
  if (!whole) {
    if (check.tooDeep())
      r.error = "nested deeper than " + std::to_string(options.maxDepth) + " levels";
    else if (check.outOfRange())
      r.error = "a number out of range " + place(text, check.failedAt());
    else
      r.error = "not valid JSON " + place(text, check.failedAt());
    return r;
  }
  try {
    r.value = json::parse(text, nullptr, /*allow_exceptions=*/true, options.allowComments);
  } catch (const json::exception&) {
    r.error = "not valid JSON";
  }
  return r;
}

}  // namespace engine
