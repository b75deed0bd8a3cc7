#pragma once

// The start of the desktop program: log, database-layer check, splash, main window, the two
// long-lived dialogs, the catalogue connection and the event loop. Returns the exit code.
int RunOrvane(int argc, char* argv[]);
