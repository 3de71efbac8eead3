#pragma once

namespace app {

// SIGTERM and SIGINT end a headless run the way its own end does (the trace closed, the saved
// record written) instead of killing the process. The handler only raises a flag that the run
// polls between two instants of its clock. A window run needs none of this: SDL turns both
// signals into a quit event, which ends the loop as closing the window does.
class StopSignals {
 public:
  // Installs the handler for both signals (once per process; a signal is process-wide).
  static void install();
  // True once either signal has arrived since install.
  static bool raised();
};

}  // namespace app
