#pragma once

struct DatabaseEngineDetection;

// The start of the desktop program in a running QApplication: log, database-layer check, splash,
// main window, the two long-lived dialogs, the catalogue connection and the event loop. Returns
// the exit code.
int RunOrvane(const DatabaseEngineDetection& detection);
