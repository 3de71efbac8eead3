#pragma once

namespace app {

// SIGTERM, SIGINT and SIGHUP end a headless run the way its own end does (the trace closed, the
// saved record written) instead of killing the process. The handler only raises a flag that the
// run polls between two instants of its clock. A window run needs none of this: SDL turns these
// signals into a quit event, which ends the loop as closing the window does.
class StopSignals {
 public:
  // Installs the handler for the signals (once per process; a signal is process-wide).
  static void install();
  // True once one of them has arrived since install.
  static bool raised();
  // The first that arrived, as "SIGTERM"; "a stop request" when none has.
  static const char* name();
  // The exit status that says the run was ended by it: 128 plus the signal's number, as a shell
  // reports a process the signal ended; 1 when none has arrived.
  static int exitStatus();
};

}  // namespace app
