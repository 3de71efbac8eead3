#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Every request the game makes of the platform (sound, alert, store page, exit, vibration,
// adverts, saves), in order, with its arguments. Tests and the replay trace read it.
struct PlatformCall {
  double t = 0;  // ms since start
  std::string call;
  nlohmann::json args = nlohmann::json::object();
};

class CallLog {
 public:
  void record(double t, std::string call, nlohmann::json args = nlohmann::json::object()) {
    calls_.push_back({t, std::move(call), std::move(args)});
  }
  const std::vector<PlatformCall>& all() const { return calls_; }
  // Calls recorded since the last take, handed over once.
  std::vector<PlatformCall> takeSince(size_t& cursor) const {
    std::vector<PlatformCall> out(calls_.begin() + static_cast<long>(cursor), calls_.end());
    cursor = calls_.size();
    return out;
  }
  std::vector<PlatformCall> named(const std::string& call) const {
    std::vector<PlatformCall> out;
    for (auto& c : calls_)
      if (c.call == call) out.push_back(c);
    return out;
  }
  void clear() { calls_.clear(); }

 private:
  std::vector<PlatformCall> calls_;
};

}  // namespace engine
