/*
 * Creates the QApplication first, since the arguments are read through it, then returns
 * RunOrvane's exit code.
 */
#include "app/startup/database_check.h"
#include "app/ui/orvane_startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return RunOrvane(SystemDatabaseEngineDetection(),
                     StartupPathsFromArguments(QCoreApplication::arguments()));
}
