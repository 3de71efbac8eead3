#pragma once

// `quarrox --headless ...`: runs the game without a window (replays, soak runs). Gets the
// whole command line; gives the process exit code.
int runHeadless(int argc, char** argv);
