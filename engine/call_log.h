#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// One request the game made of the platform (sound, alert, store page, exit, vibration,
// adverts, saves), as a reader gets it back.
struct PlatformCall {
  double t = 0;  // ms since start
  std::string call;
  nlohmann::json args = nlohmann::json::object();
};

// One argument of a request as it is recorded: a name and a value that it only refers to, so
// that making the list costs nothing when nobody records.
class CallArg {
 public:
  template <class T>
  requires std::is_arithmetic_v<T> CallArg(const char* key, T value) : key_(key) {
    if constexpr (std::is_same_v<T, bool>) {
      kind_ = Kind::Bool;
      whole_ = value;
    } else if constexpr (std::is_integral_v<T>) {
      kind_ = Kind::Whole;
      whole_ = static_cast<int64_t>(value);
    } else {
      kind_ = Kind::Real;
      real_ = static_cast<double>(value);
    }
  }
  CallArg(const char* key, const char* text) : key_(key), kind_(Kind::Text), text_(text) {}
  CallArg(const char* key, const std::string& text) : key_(key), kind_(Kind::Text), text_(text) {}
  CallArg(const char* key, const std::vector<std::string>& list)
      : key_(key), kind_(Kind::List), list_(&list) {}
  CallArg(const char* key, const nlohmann::json& value)
      : key_(key), kind_(Kind::Json), json_(&value) {}

  const char* key() const { return key_; }
  nlohmann::json value() const;

 private:
  enum class Kind { Bool, Whole, Real, Text, List, Json };
  const char* key_;
  Kind kind_;
  int64_t whole_ = 0;
  double real_ = 0;
  std::string_view text_;
  const std::vector<std::string>* list_ = nullptr;
  const nlohmann::json* json_ = nullptr;
};

// The requests the game makes of the platform, in order, kept only when a trace or a test asked
// for them (a window session and an untraced headless run keep nothing). Each is kept compact,
// its arguments as one line of JSON text, until a reader takes it.
class CallLog {
 public:
  explicit CallLog(bool recording = false) : recording_(recording) {}

  bool recording() const { return recording_; }
  void setRecording(bool on) { recording_ = on; }

  void record(double t, std::string_view call, std::initializer_list<CallArg> args = {});
  // For arguments built as JSON already; build them only when recording().
  void record(double t, std::string_view call, const nlohmann::json& args);

  // Hands over every call kept so far and forgets them.
  std::vector<PlatformCall> take();
  // Reads without taking (tests): every kept call, or those of one kind, and their number.
  std::vector<PlatformCall> all() const;
  std::vector<PlatformCall> named(std::string_view call) const;
  size_t size() const { return kept_.size(); }
  void clear() { kept_.clear(); }

 private:
  struct Kept {
    double t;
    std::string call;
    std::string args;  // compact JSON text of the arguments object
  };
  static PlatformCall expand(const Kept& k);

  bool recording_;
  std::deque<Kept> kept_;
};

}  // namespace engine
