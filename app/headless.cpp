/*
 * Runs the game without a window in one of three modes: a replay script, a recording or a soak
 * run. runHeadless() reads the options, installs the stop signals and hands over to the function
 * of the chosen mode. That function checks its input, prepares what the run needs and turns the
 * runner's status into an exit code. Input that cannot be used gives 2 before a run starts, and a
 * run ended by a signal takes its code from StopSignals.
 */
#include "app/headless.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/recording_runner.h"
#include "app/replay_runner.h"
#include "app/replay_script.h"
#include "app/replay_session.h"
#include "app/soak_runner.h"
#include "app/stop_signals.h"
#include "engine/printable_text.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/score.h"

namespace {

const char* kUsage =
    "usage: quarrox --headless --replay SCRIPT.json [--trace OUT.jsonl] [--data-dir DIR]\n"
    "                          [--assets DIR]\n"
    "       quarrox --headless --soak SEED --minutes N [--data-dir DIR] [--assets DIR]\n"
    "       quarrox --headless --play-recording FILE [--trace OUT.jsonl] [--data-dir DIR]\n"
    "                          [--assets DIR]\n"
    "exit status: 0 done, 1 a failure or an output that could not be written, 2 unusable\n"
    "options or files, 128+N ended early by signal N (SIGTERM, SIGINT, SIGHUP)\n";

// The values are kept as typed, and an empty string means the option was not given.
struct HeadlessArgs {
  bool help = false;
  std::string replay, trace, dataDir, assetsDir, soak, minutes, recording;
};

// Reads the headless options; "" when they can be used, else the problem in one line.
std::string parseArgs(int argc, char** argv, HeadlessArgs& a) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") continue;
    if (arg == "--help" || arg == "-h") {
      a.help = true;
      continue;
    }
    // Picks the field the next argument goes into; an option given twice keeps its last value.
    std::string* value = arg == "--replay"           ? &a.replay
                         : arg == "--trace"          ? &a.trace
                         : arg == "--data-dir"       ? &a.dataDir
                         : arg == "--assets"         ? &a.assetsDir
                         : arg == "--soak"           ? &a.soak
                         : arg == "--minutes"        ? &a.minutes
                         : arg == "--play-recording" ? &a.recording
                                                     : nullptr;
    if (!value) return "unknown option " + engine::printableText(arg);
    // An empty value is refused because it would look like an option not given. The next argument
    // is taken whatever it looks like: "--replay --trace" names a script called "--trace".
    if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return arg + " needs a value";
    *value = argv[++i];
  }
  // Help skips the checks on combinations, but an unknown option or a missing value has already
  // been reported by the loop, even after --help.
  if (a.help) return "";
  // Each test adds 0 or 1, so the sum counts the chosen modes: --replay with --soak gives 2 and no
  // mode gives 0, and both are refused.
  if (!a.replay.empty() + !a.soak.empty() + !a.recording.empty() != 1)
    return "give one of --replay SCRIPT.json, --soak SEED or --play-recording FILE";
  if (!a.recording.empty() && !a.minutes.empty()) return "--minutes belongs to --soak";
  if (!a.replay.empty() && !a.minutes.empty()) return "--minutes belongs to --soak";
  if (!a.soak.empty() && !a.trace.empty()) return "--trace belongs to --replay";
  if (!a.soak.empty() && a.minutes.empty()) return "--soak needs --minutes N";
  return "";
}

bool parseSeed(const std::string& s, uint64_t& seed) {
  // strtoull would take leading spaces and signs, and turn "-1" into 18446744073709551615, so only
  // digits go on to it.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoull sets errno on overflow but does not clear it on success. 18446744073709551616, one
  // past the largest seed, sets ERANGE and is refused.
  errno = 0;
  char* end = nullptr;
  seed = std::strtoull(s.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool parseMinutes(const std::string& s, double& minutes) {
  char* end = nullptr;
  minutes = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan", which isfinite stops, while "1e3" passes as 1000. "5x"
  // leaves end at the x. An empty text leaves end at its terminator and needs its own test.
  return !s.empty() && *end == '\0' && std::isfinite(minutes) && minutes > 0 && minutes <= 1e6;
}

// The trace asked for with --trace, begun afresh; false when it cannot be written. Nothing to
// open (true) when none was asked for.
bool openTrace(const std::string& path, std::ofstream& trace) {
  if (path.empty()) return true;
  trace.open(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(trace);
}

// Closes an open trace; false when what was written did not all reach the file.
bool closeTrace(std::ofstream& trace) {
  if (!trace.is_open()) return true;
  // Closing writes out what is still buffered, so a full disk may show only here; a write that
  // failed earlier has left its mark on the stream as well.
  trace.close();
  return static_cast<bool>(trace);
}

void sayTraceUnwritable(const std::string& path) {
  std::fprintf(stderr, "quarrox: cannot write the trace %s\n", engine::printableText(path).c_str());
}

int replay(const HeadlessArgs& a) {
  auto read = app::readScript(a.replay);
  if (!read.script) {
    std::fprintf(stderr, "quarrox: %s\n", read.error.c_str());
    return 2;
  }
  std::string error;
  // The session takes its clock and screen size from the script, so the script has to be read
  // first. Calls are recorded only when a trace will hold them.
  auto session = app::HeadlessSession::create({.assetsDir = a.assetsDir,
                                               .dataDir = a.dataDir,
                                               .clock = read.script->clock,
                                               .recordCalls = !a.trace.empty(),
                                               .screenWidth = read.script->screenWidth,
                                               .screenHeight = read.script->screenHeight},
                                              error);
  if (!session) {
    std::fprintf(stderr, "quarrox: %s\n", error.c_str());
    return 2;
  }
  std::ofstream trace;
  // Opening empties an existing file, so it waits until the session stands: a failed setup leaves
  // an old trace as it was.
  if (!openTrace(a.trace, trace)) {
    sayTraceUnwritable(a.trace);
    return 2;
  }
  int status = app::runReplay(session->game(), *read.script, a.trace.empty() ? nullptr : &trace,
                              std::cerr, app::StopSignals::raised, app::StopSignals::name);
  // An incomplete trace replaces the runner's status with 1, also after a stopped run, because
  // this comes before the comparison with kStoppedStatus.
  if (!closeTrace(trace)) {
    sayTraceUnwritable(a.trace);
    status = 1;
  }
  return status == app::kStoppedStatus ? app::StopSignals::exitStatus() : status;
}

int playRecording(const HeadlessArgs& a) {
  game::LoadedRecording loaded = game::readRecordingFile(a.recording);
  if (!loaded.recording) {
    std::fprintf(stderr, "quarrox: %s cannot be played: %s\n",
                 engine::printableText(a.recording).c_str(), loaded.problem.c_str());
    return 2;
  }
  std::string error;
  auto session = app::HeadlessSession::create(
      {.assetsDir = a.assetsDir, .dataDir = a.dataDir, .recordCalls = !a.trace.empty()}, error);
  if (!session) {
    std::fprintf(stderr, "quarrox: %s\n", error.c_str());
    return 2;
  }
  std::ofstream trace;
  if (!openTrace(a.trace, trace)) {
    sayTraceUnwritable(a.trace);
    return 2;
  }
  double score = 0;
  int status =
      app::runRecording(session->game(), *loaded.recording, a.trace.empty() ? nullptr : &trace,
                        std::cerr, score, app::StopSignals::raised);
  // closeTrace stands first so that the file is closed whatever the status. The trace failure is
  // reported only after a run that gave 0; another status is kept.
  if (!closeTrace(trace) && status == 0) {
    sayTraceUnwritable(a.trace);
    status = 1;
  }
  if (status == app::kStoppedStatus) return app::StopSignals::exitStatus();
  // The score goes to standard output, apart from the messages on standard error, and is left out
  // when the status is 2.
  if (status != 2) std::printf("recording: score %s\n", game::scoreText(score).c_str());
  return status;
}

int soak(const HeadlessArgs& a) {
  uint64_t seed = 0;
  double minutes = 0;
  if (!parseSeed(a.soak, seed)) {
    std::fprintf(stderr, "quarrox: --soak needs a whole number seed, not \"%s\"\n",
                 engine::printableText(a.soak).c_str());
    return 2;
  }
  if (!parseMinutes(a.minutes, minutes)) {
    std::fprintf(stderr, "quarrox: --minutes needs a number of minutes above 0, not \"%s\"\n",
                 engine::printableText(a.minutes).c_str());
    return 2;
  }
  // The runner gets the stop check as a function, so it can ask during the run whether a signal
  // has come.
  int status = app::runSoakCommand({.seed = seed,
                                    .minutes = minutes,
                                    .assetsDir = a.assetsDir,
                                    .dataDir = a.dataDir,
                                    .stop = app::StopSignals::raised,
                                    .stopCause = app::StopSignals::name},
                                   std::cout, std::cerr);
  return status == app::kStoppedStatus ? app::StopSignals::exitStatus() : status;
}

}  // namespace

int runHeadless(int argc, char** argv) {
  HeadlessArgs a;
  std::string problem = parseArgs(argc, argv, a);
  if (!problem.empty()) {
    std::fprintf(stderr, "quarrox: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  if (a.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  app::StopSignals::install();
  if (!a.recording.empty()) return playRecording(a);
  // parseArgs let exactly one mode through, so with no recording and no replay it must be a soak
  // run.
  return a.replay.empty() ? soak(a) : replay(a);
}
