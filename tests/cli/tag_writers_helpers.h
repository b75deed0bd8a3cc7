#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Files tagged by other tag writers, and how the peers read files back, for the tests that run
// orvane-cli over them.
namespace tagwriters {

// A second of a tone as WAV, and encoded by lame without tags (made once per test program).
QString ToneWav();
QString PlainMp3();
// Runs a mutagen script with the arguments; false when it fails.
bool RunMutagen(const QString& script, const QStringList& args);
// Runs a program; its standard output, or a null array when it fails.
QByteArray Output(const QString& program, const QStringList& args);

// A file as mutagen reads it.
struct MutagenView
{
    int version = 0;    // major version of the ID3v2 tag, 0 without one
    QJsonObject frames; // by mutagen's key, in its version 4 view (ID3v1 not merged)
    // The frames as stored, in file order: {"id", "hex" of the body}, and for text frames
    // (T... but TXXX, and IPLS) "enc", the encoding byte, and "values", the texts between
    // terminators.
    QJsonArray raw;
    QStringList genres;   // TCON as genre names
    QJsonObject comments; // COMM text by description
    QJsonObject v1;       // the ID3v1 tag by mutagen's ID3v1 reader (frame id -> text)
    bool hasV1 = false;
};
MutagenView ReadWithMutagen(const QString& file);
// The frames of TagLib's dump (taglib_dump), one line each; with v1 the ID3v1 fields.
QStringList ReadWithTagLib(const QString& file, bool v1 = false);

// The ID3v1 record of a file (its last 128 bytes when they start with "TAG"), else empty.
QByteArray Version1Record(const QString& file);
// A hash of the bytes between the ID3v2 tag and the ID3v1 tag.
QByteArray AudioHash(const QString& file);

// The raw frames of a view as "ID=hex", to compare what was written back unchanged.
QStringList RawFrames(const MutagenView& view);
// The raw frame ids of a view, in file order.
QStringList RawIds(const MutagenView& view);

} // namespace tagwriters
