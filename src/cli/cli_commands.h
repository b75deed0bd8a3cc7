#pragma once

#include <QStringList>

// One function per verb; each takes the arguments after the verb and returns the exit status.
namespace cli {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(QStringList args);
};

int runCatalogue(QStringList args);
int runInfo(QStringList args);
int runSet(QStringList args);

// Files named by paths; folders are walked for "*.mp3" when recursive, else reported in errors.
QStringList expandPaths(const QStringList& paths, bool recursive, QStringList& errors);
int runPlaylist(QStringList args);

} // namespace cli
