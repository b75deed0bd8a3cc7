#pragma once

#include <QSqlDatabase>
#include <QString>

struct RecordLocation {
    bool found = false;
    QString filePath;  // mapped folder + folder names (by their disk names) + file name
    QString aliasName;
};

// Resolves a catalogue record to its file on disk.
RecordLocation RecordFilePath(QSqlDatabase& db, int recordId);
