#pragma once

#include "app/startup/database_check.h"

class AppLog;

// The first steps of a start: recreates the log with "Log started.", tests the database layer and
// logs the outcome ("Database test passed.", or the failure lines with the failure text). On
// failure the caller shows the failure text and ends the program without opening a window.
DatabaseTestResult StartLogAndTestDatabase(const AppLog& log,
                                           const DatabaseEngineDetection& detection);
