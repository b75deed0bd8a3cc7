#pragma once

#include <QString>

#include <functional>
#include <optional>

// The four numbers of a dotted version text; only major and minor (and, for the SQLite library,
// the release) decide.
struct VersionNumbers
{
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// Reads the numbers of text: major before the first ".", minor up to the second one, and so on;
// a part that is no number reads as 0. An empty text leaves start as it is.
VersionNumbers SplitVersion(const QString& text, VersionNumbers start = {});

// How the database layer is found and what it must at least be. The two detections return the
// version text of what they found, or nothing when it is not there (an empty text counts as
// found, with version 0). The first stands for the SQL driver of the catalogue, the second for
// the SQLite library behind it.
struct DatabaseEngineDetection
{
    std::function<std::optional<QString>()> detectAdo;
    std::function<std::optional<QString>()> detectJet;
    VersionNumbers minimumAdo;
    QString minimumAdoText;
    VersionNumbers minimumJet;
    QString minimumJetText;
    QString downloadAddress;
};

// Qt's SQLite driver (its version is the Qt version) and the SQLite library it reports. SQLite
// 3.6.19 is the first with foreign keys, which the catalogue's cascading deletes need.
DatabaseEngineDetection SystemDatabaseEngineDetection();

struct DatabaseTestResult
{
    bool passed = false;
    // The text shown to the user (caption kDatabaseTestCaption) when the test failed.
    QString failureText;
    QString adoVersion = "UNDEFINED";
    QString jetVersion = "UNDEFINED";
    VersionNumbers ado;
    VersionNumbers jet;
};

inline constexpr char kDatabaseTestCaption[] = "Orvane - ADO Detector v1.0";

// Checks in order: the driver is there, it is recent enough, the library is there, it is recent
// enough; the first failure ends the test with its text.
DatabaseTestResult TestDatabaseEngines(const DatabaseEngineDetection& detection);
