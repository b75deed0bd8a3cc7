/*
 * Lets the settings tests look at an INI file as it is on disk, and seed or read it as raw bytes.
 * StoredOnDisk and CountStoredValues both go through freshCopy, parse the copy and delete it
 * again.
 */
#include "reg_object_test_helpers.h"

#include <QFile>
#include <QSettings>

namespace {

// QSettings shares parsed files within a process by path, so each check reads a copy of its own.
QString freshCopy(const QString& settingsFile)
{
    static int counter = 0;
    const QString copy = settingsFile + ".check" + QString::number(++counter);
    // QFile::copy does not overwrite, so a leftover of the same name has to go first.
    QFile::remove(copy);
    QFile::copy(settingsFile, copy);
    return copy;
}

} // namespace

QVariant StoredOnDisk(const QString& settingsFile, const QString& key)
{
    // If the settings file does not exist yet, the copy is missing too and the value stays
    // invalid.
    const QString copy = freshCopy(settingsFile);
    QVariant value;
    {
        QSettings reader(copy, QSettings::IniFormat);
        value = reader.value(key);
    }
    QFile::remove(copy);
    return value;
}

int CountStoredValues(const QString& settingsFile, const QString& group)
{
    const QString copy = freshCopy(settingsFile);
    int count = 0;
    {
        QSettings reader(copy, QSettings::IniFormat);
        reader.beginGroup(group);
        // childKeys lists the direct values only, so those in subgroups are not counted.
        count = static_cast<int>(reader.childKeys().size());
    }
    QFile::remove(copy);
    return count;
}

void WriteTextFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QByteArray ReadTextFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
