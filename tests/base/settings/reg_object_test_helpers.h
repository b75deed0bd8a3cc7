#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The value at key as a fresh reader of the file sees it (not the in-process cache of QSettings):
// an invalid QVariant when the file does not hold it.
QVariant StoredOnDisk(const QString& settingsFile, const QString& key);
// Number of values in the group as a fresh reader of the file sees them.
int CountStoredValues(const QString& settingsFile, const QString& group);
void WriteTextFile(const QString& path, const QByteArray& content);
QByteArray ReadTextFile(const QString& path);
