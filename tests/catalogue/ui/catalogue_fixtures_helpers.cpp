/*
 * Builds a small tagged MP3 for a test by copying a plain fixture stream and writing the given
 * texts into the copy's tag, throwing when a step fails.
 */
#include "catalogue_window_fakes.h"

#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString MakeTaggedFile(const QString& folder, const QString& name, const QString& artist,
                       const QString& title, const QString& album, const QString& year)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a file left under this name would make the copy fail.
    QFile::remove(target);
    if (!QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", target))
        throw std::runtime_error("cannot copy the fixture stream");
    // The copy takes over the source's permissions, and a read-only source would make the save
    // below fail.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                 QFile::ReadGroup);
    TMP3Object file;
    const std::string path = QFile::encodeName(target).toStdString();
    if (!file.LoadFromFile(path, true))
        throw std::runtime_error("cannot load the fixture stream");
    file.SetFrameText("TPE1", artist.toStdString());
    file.SetFrameText("TIT2", title.toStdString());
    if (!album.isEmpty())
        file.SetFrameText("TALB", album.toStdString());
    if (!year.isEmpty())
        file.SetFrameText("TYER", year.toStdString());
    if (!file.SaveFile(path, true, false, false))
        throw std::runtime_error("cannot write the fixture");
    return target;
}
