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
int runCatalogueMakelist(QStringList args);
int runInfo(QStringList args);
int runSet(QStringList args);
int runTransform(QStringList args);
int runMakelist(QStringList args);

int runPlaylist(QStringList args);
int runCheck(QStringList args);
int runWipe(QStringList args);
int runSync(QStringList args);
int runFixEncoding(QStringList args);
int runOrganize(QStringList args);
int runRename(QStringList args);
int runFn2tag(QStringList args);
int runLookup(QStringList args);
int runUndo(QStringList args);

} // namespace cli
