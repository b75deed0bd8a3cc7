#pragma once

#include <QString>
#include <functional>

class TMP3Object;

// Small audio files for the list tests: a short CBR stream from the shared fixtures with the
// tags a test asks for, written through the audio file object.
namespace explorerfixtures {

enum TagKinds { NoTags = 0, WithID3v1 = 1, WithID3v2 = 4, WithLyrics3 = 8 };

// Writes folder/name with the tag kinds of the bit set `kinds`; edit sets the values first.
// Returns the full file name; fails the running test when the file cannot be written.
QString MakeFile(const QString& folder, const QString& name, int kinds,
                 const std::function<void(TMP3Object&)>& edit = {});

// A file of exactly audioBytes bytes of MPEG frames and no tags.
QString MakeSizedFile(const QString& folder, const QString& name, qint64 audioBytes);

} // namespace explorerfixtures
