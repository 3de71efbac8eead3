/*
 * Turns termination signals into a flag that ordinary code can poll, and derives a name and exit
 * status from it.
 */
#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {
// Process-wide by nature: a signal handler can reach nothing else. Holds the first signal.
volatile std::sig_atomic_t stopRaised = 0;

// Later signals leave the value alone, so name and exit status keep describing the first.
extern "C" void onStopSignal(int signal) {
  if (stopRaised == 0) stopRaised = signal;
}
}  // namespace

void StopSignals::install() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // System calls that support it resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignals::raised() { return stopRaised != 0; }

const char* StopSignals::name() {
  switch (stopRaised) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a stop request";
  }
}

// SIGTERM is 15, so it gives 143.
int StopSignals::exitStatus() { return stopRaised != 0 ? 128 + stopRaised : 1; }

}  // namespace app
