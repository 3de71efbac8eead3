#include "app/stop_signals.h"

#include <csignal>

namespace app {

namespace {
// Process-wide by nature: a signal handler can reach nothing else.
volatile std::sig_atomic_t stopRaised = 0;

extern "C" void onStopSignal(int) { stopRaised = 1; }
}  // namespace

void StopSignals::install() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopSignals::raised() { return stopRaised != 0; }

}  // namespace app
