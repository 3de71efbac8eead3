/*
 * Plays a checked script against a game: inputs, trace lines and screenshots are merged into one
 * sorted list of steps, and the clock is run from step to step. Each step holds a kind and an
 * index back into the script's own list. An input is applied with the clock just short of the work
 * due at its time, while the two output kinds wait until that work is done. After the last step
 * the clock still runs on to the script's end.
 */
#include "app/replay_runner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/replay_clock.h"
#include "app/trace_snapshot.h"
#include "engine/native_services.h"
#include "engine/printable_text.h"
#include "game/game.h"

namespace app {
namespace {

// One moment of the run. At the same time, input comes first, then trace lines, then
// screenshots; each kind keeps the script's order.
struct Step {
  enum Kind { Input = 0, Snapshot = 1, Screenshot = 2 };
  double t;
  Kind kind;
  size_t index;
};

std::vector<Step> timeline(const Script& s) {
  std::vector<Step> steps;
  for (size_t i = 0; i < s.input.size(); ++i) steps.push_back({s.input[i].t, Step::Input, i});
  for (size_t i = 0; i < s.snapshots.size(); ++i)
    steps.push_back({s.snapshots[i], Step::Snapshot, i});
  for (size_t i = 0; i < s.screenshots.size(); ++i)
    steps.push_back({s.screenshots[i].t, Step::Screenshot, i});
  // Times are compared in whole microseconds, as the clock sees them, so that rounding cannot
  // upset the order of kinds. A snapshot at 10.0001 ms and an input at 10.0004 ms both fall on
  // 10000 us, and the input goes first; compared as doubles, it would arrive after the work of
  // that instant had run.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
    auto ta = ReplayClock::toMicros(a.t), tb = ReplayClock::toMicros(b.t);
    return ta != tb ? ta < tb : a.kind < b.kind;
  });
  return steps;
}

std::string ms(double t) {
  auto n = traceNumber(t);
  return n.dump() + " ms";
}

void applyPad(engine::DeviceInput& pad, const ScriptInput& in) {
  switch (in.pad) {
    case ScriptInput::PadAction::Connect:
      return pad.padConnected(true);
    case ScriptInput::PadAction::Disconnect:
      return pad.padConnected(false);
    case ScriptInput::PadAction::Axis:
      return in.vertical ? pad.padAxisY(in.value) : pad.padAxis(in.value);
    case ScriptInput::PadAction::Button:
      return pad.padButton(in.button, in.down);
  }
}

void applyInput(engine::Engine& eng, const ScriptInput& in, size_t index, std::ostream& log) {
  switch (in.kind) {
    case ScriptInput::Kind::Touch:
      return eng.touch(in.phase, in.id, in.x, in.y);
    case ScriptInput::Kind::Key:
      return eng.devices().key(in.key, in.down);
    case ScriptInput::Kind::Pad:
      return applyPad(eng.devices(), in);
    case ScriptInput::Kind::App:
      return eng.reportApp(in.app);
    case ScriptInput::Kind::Text:
      return eng.devices().typed(in.text);
    case ScriptInput::Kind::Alert:
      break;
  }
  // Only an alert answer gets here, as the other kinds return from the switch. An answer that fits
  // no open alert is logged and leaves the exit status alone.
  auto& native = eng.native();
  if (!native.alertOpen()) {
    log << "quarrox: input[" << index << "] at " << ms(in.t)
        << ": no alert is open; the answer is ignored\n";
  } else if (!native.answerAlert(in.alert)) {
    log << "quarrox: input[" << index << "] at " << ms(in.t) << ": the open alert has no button "
        << in.alert << "; the answer is ignored\n";
  }
}

}  // namespace

int runReplay(game::Game& g, const Script& script, std::ostream* trace, std::ostream& log,
              std::function<bool()> stop, std::function<const char*()> stopCause) {
  auto& eng = g.eng();
  ReplayClock clock(eng, std::move(stop));
  TraceWriter writer;
  int status = 0;
  // The clock stopped short of the script's end: by the app asking to end, or by `stop`.
  auto cutShort = [&] {
    // An exit asked for by the app wins over a stop and counts as a normal end. It returns
    // `status` rather than 0 so that an earlier failed screenshot still shows.
    if (eng.exitRequested()) return status;
    log << "quarrox: stopped by " << (stopCause ? stopCause() : "a stop request") << " at "
        << ms(eng.appNow()) << " of app time (the script runs to " << ms(script.until)
        << "); the trace ends there\n";
    return kStoppedStatus;
  };

  g.start();
  for (const Step& step : timeline(script)) {
    engine::Micros at = ReplayClock::toMicros(step.t);
    if (step.kind == Step::Input) {
      // For a second input at the same time the clock has already run up to `at` - 1, so no due
      // work slips in between the two.
      if (!clock.runToJustBefore(at)) return cutShort();
      applyInput(eng, script.input[step.index], step.index, log);
      if (eng.exitRequested()) return status;
      continue;
    }
    if (!clock.runTo(at)) return cutShort();
    if (step.kind == Step::Snapshot) {
      if (trace) {
        *trace << writer.snapshot(g, step.t).dump() << '\n';
        // A broken trace ends the run at once, whereas a failed screenshot further down sets the
        // status to 1 and lets the script go on.
        if (!*trace) {
          log << "quarrox: the trace cannot be written\n";
          return 1;
        }
      }
    } else {
      const auto& shot = script.screenshots[step.index];
      if (!eng.saveScreenshot(shot.file)) {
        log << "quarrox: screenshot at " << ms(shot.t) << ": cannot write "
            << engine::printableText(shot.file) << '\n';
        status = 1;
      }
    }
  }
  if (!clock.runTo(ReplayClock::toMicros(script.until))) return cutShort();
  return status;
}

}  // namespace app
