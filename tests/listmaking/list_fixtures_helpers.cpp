/*
 * Builds a tagged MP3 file for a test by copying a shared stream, letting the caller edit the
 * copy's tags and saving it, and throws if a step fails.
 */
#include "list_fixtures.h"

#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString MakeListFixture(const QString& folder, const QString& name,
                        const std::function<void(TMP3Object&)>& edit)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a leftover target would make it fail.
    QFile::remove(target);
    if (!QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", target))
        throw std::runtime_error("cannot copy the fixture stream");
    // The copy takes over the source's permissions; a read-only source would block SaveFile.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TMP3Object file;
    const std::string path = QFile::encodeName(target).toStdString();
    if (!file.LoadFromFile(path, true))
        throw std::runtime_error("cannot load the fixture stream");
    edit(file);
    if (!file.SaveFile(path, true, true, false))
        throw std::runtime_error("cannot write the fixture");
    return target;
}
