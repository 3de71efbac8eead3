// The replay script reader: any bytes give a script or one line naming the problem.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay_script.h"
#include "fuzz_check.h"

// The bytes go in with their length, so a zero byte in the middle doesn't cut the text short.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::ScriptResult r = app::parseScriptText(text, "fuzz.json");
  if (!r.script) {
    FUZZ_CHECK(!r.error.empty());
    // The error has to fit on one line, and a carriage return breaks it just as a newline does.
    FUZZ_CHECK(r.error.find('\n') == std::string::npos);
    FUZZ_CHECK(r.error.find('\r') == std::string::npos);
    return 0;
  }
  const app::Script& s = *r.script;
  for (size_t i = 0; i < s.input.size(); ++i) {
    FUZZ_CHECK(s.input[i].t >= 0 && s.input[i].t <= s.until);
    // Equal times may follow each other: 0, 5, 5 passes, while 5, 0 stops the run.
    FUZZ_CHECK(i == 0 || s.input[i - 1].t <= s.input[i].t);
  }
  for (size_t i = 0; i < s.snapshots.size(); ++i)
    FUZZ_CHECK(i == 0 || s.snapshots[i - 1] <= s.snapshots[i]);
  for (const auto& shot : s.screenshots) FUZZ_CHECK(!shot.file.empty() && shot.t <= s.until);
  return 0;
}
