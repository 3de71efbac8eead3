/*
 * Keeps platform requests as compact JSON text and turns them back into PlatformCall values when
 * read. Both record() forms end in the same queue, in call order; take() empties it, while all()
 * and named() leave it as it was.
 */
#include "engine/call_log.h"

namespace engine {

nlohmann::json CallArg::value() const {
  switch (kind_) {
    case Kind::Bool:
      return whole_ != 0;
    case Kind::Whole:
      return whole_;
    case Kind::Real:
      return real_;
    case Kind::Text:
      return std::string(text_);
    case Kind::List:
      return *list_;
    case Kind::Json:
      return *json_;
  }
  return nullptr;
}

void CallLog::record(double t, std::string_view call, std::initializer_list<CallArg> args) {
  // Tested before any JSON is built, so an unrecorded call costs next to nothing.
  if (!recording_) return;
  nlohmann::json object = nlohmann::json::object();
  // A key given twice keeps its last value.
  for (const CallArg& a : args) object[a.key()] = a.value();
  record(t, call, object);
}

void CallLog::record(double t, std::string_view call, const nlohmann::json& args) {
  if (!recording_) return;
  // Text a caller passed in may hold anything; the log never throws over it.
  kept_.push_back(
      {t, std::string(call), args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

// Readers get what the text preserved: invalid UTF-8 comes back as replacement characters, and a
// NaN or infinite number as null.
PlatformCall CallLog::expand(const Kept& k) { return {k.t, k.call, nlohmann::json::parse(k.args)}; }

std::vector<PlatformCall> CallLog::take() {
  std::vector<PlatformCall> out;
  out.reserve(kept_.size());
  for (const Kept& k : kept_) out.push_back(expand(k));
  kept_.clear();
  return out;
}

std::vector<PlatformCall> CallLog::all() const {
  std::vector<PlatformCall> out;
  out.reserve(kept_.size());
  for (const Kept& k : kept_) out.push_back(expand(k));
  return out;
}

std::vector<PlatformCall> CallLog::named(std::string_view call) const {
  std::vector<PlatformCall> out;
  for (const Kept& k : kept_)
    if (k.call == call) out.push_back(expand(k));
  return out;
}

}  // namespace engine
