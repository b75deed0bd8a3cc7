/*
 * Starts each candidate interpreter with a bare import and returns the first that exits with code
 * 0. The static keeps the answer, so the probes run once per process.
 */
#include "peer_tools.h"

#include <QProcess>

QString pythonWithMutagen()
{
    static const QString found = [] {
        for (const QString& candidate :
             {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess probe;
            probe.start(candidate, {"-c", "import mutagen"});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}
