#pragma once

#include <QStringList>

struct DatabaseEngineDetection;

// The start of the desktop program in a running QApplication: log, database-layer check, splash,
// main window, the two long-lived dialogs, the catalogue connection and the event loop. Returns
// the exit code. Files, folders and playlists in paths open in a file list window at start.
int RunOrvane(const DatabaseEngineDetection& detection, const QStringList& paths = {});

// The program's command-line arguments after its name as absolute paths (file:// addresses
// accepted); options (starting with "-") are left out.
QStringList StartupPathsFromArguments(const QStringList& arguments);
