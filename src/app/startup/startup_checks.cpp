/*
 * Starts a new log, runs the database test and logs its outcome before handing the result back.
 */
#include "app/startup/startup_checks.h"

#include "base/log/app_log.h"
#include "base/log/log_lines.h"

DatabaseTestResult StartLogAndTestDatabase(const AppLog& log,
                                           const DatabaseEngineDetection& detection)
{
    using namespace log_lines;
    // Has to come before the first write, as recreating the log afterwards would lose that line.
    log.Recreate();
    log.Write(kSourceOrvane, kLogStarted);
    DatabaseTestResult result = TestDatabaseEngines(detection);
    if (result.passed)
        log.Write(kSourceOrvane, kDatabaseTestPassed);
    else
        log.Write(kSourceOrvane,
                  QStringList{kDatabaseTestFailed, kDatabaseErrorReport, result.failureText});
    return result;
}
