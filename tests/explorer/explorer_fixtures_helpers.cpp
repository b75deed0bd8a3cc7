/*
 * Builds the audio files the list tests work on by copying or repeating one MPEG stream from the
 * test data folder. MakeFile copies the stream, loads it, sets the wanted tags and saves it in
 * place, while MakeSizedFile writes plain bytes and never touches the tag code. Failures are
 * thrown as exceptions, so a test does not go on with a half-made file.
 */
#include "explorer_fixtures.h"

#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace explorerfixtures {

namespace {

QString sourceStream()
{
    return QString(ORVANE_TEST_DATA) + "/mpeg/cbr128_plain.mp3";
}

} // namespace

QString MakeFile(const QString& folder, const QString& name, int kinds,
                 const std::function<void(TMP3Object&)>& edit)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a file left from an earlier call with the same name has
    // to go first.
    QFile::remove(target);
    if (!QFile::copy(sourceStream(), target))
        throw std::runtime_error("cannot copy the fixture stream");
    // The copy takes over the permissions of the source, which may be read-only, and saving tags
    // needs write access.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (kinds == NoTags && !edit)
        return target;
    TMP3Object file;
    const std::string path = QFile::encodeName(target).toStdString();
    if (!file.LoadFromFile(path, true))
        throw std::runtime_error("cannot load the fixture stream");
    if (kinds & WithID3v2)
        file.SetFrameText("TENC", "fixture");
    if (kinds & WithID3v1)
        file.SetV1Comment("fixture");
    if (kinds & WithLyrics3)
        file.SetLyrics3Author("fixture");
    // Runs after the default values are set, so a test can replace them, and before the save that
    // writes them.
    if (edit)
        edit(file);
    const Status saved =
        file.SaveFile(path, kinds & WithID3v2, kinds & WithID3v1, kinds & WithLyrics3);
    if (!saved)
        throw std::runtime_error("cannot write the fixture: " + saved.message());
    return target;
}

QString MakeSizedFile(const QString& folder, const QString& name, qint64 audioBytes)
{
    QFile source(sourceStream());
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the fixture stream");
    const QByteArray stream = source.readAll();
    QByteArray data;
    // Whole copies are appended until there is enough and the rest is cut off: a stream of 1000
    // bytes and a request for 2500 gives three copies cut to 2500.
    while (data.size() < audioBytes)
        data += stream;
    data.truncate(audioBytes);
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        throw std::runtime_error("cannot write the sized fixture");
    return target;
}

} // namespace explorerfixtures
