#pragma once

#include "tags/toolkit/bytes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// Fixtures of the batch tools' tests: MPEG frame chains built byte by byte, tags and files.
namespace batchfixtures {

// The version bits of byte 1 of a frame header: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5.
enum class Version : std::uint8_t { Mpeg1 = 3, Mpeg2 = 2, Mpeg25 = 0 };

struct StreamSpec {
    Version version = Version::Mpeg1;
    int layer = 3;
    int bitrateIndex = 9; // 128 kbit/s for MPEG-1 Layer III
    int sampleIndex = 0;  // 44100 Hz for MPEG-1
    int frames = 20;
    bool mono = false;
};

// The four header bytes of a frame, with or without the padding slot.
ByteVector frameHeader(const StreamSpec& spec, bool padded);
// The length of such a frame in bytes (header and padding slot included).
int frameLength(const StreamSpec& spec, bool padded);
// A clean chain: every third frame padded, the bodies filled with bytes that are no sync.
ByteVector frames(const StreamSpec& spec);
// The same chain whose first frame carries a Xing ("Xing" or "Info") header counting
// declaredFrames.
ByteVector framesWithXing(const StreamSpec& spec, std::uint32_t declaredFrames,
                          const char* kind = "Xing");
// Offsets of the frames of a chain built by frames(), relative to its start.
std::vector<std::int64_t> frameOffsets(const StreamSpec& spec);

// An ID3v2.3 tag of totalSize bytes holding a title.
ByteVector id3v2(std::size_t totalSize = 64, const std::string& title = "T");
// A 128-byte ID3v1 tag with the title.
ByteVector id3v1(const std::string& title = "T");
// A Lyrics3 version 2 block with a lyrics field.
ByteVector lyrics3(const std::string& lyrics = "la la");

// An ID3v2.3 frame: id, plain 32-bit size, no flags, the body.
ByteVector frameV23(const char* id, const ByteVector& body);
// A text frame body in Latin-1.
ByteVector textBody(const std::string& text);
// An ID3v2.3 tag of the frames followed by padding zero bytes.
ByteVector tagV23(std::initializer_list<ByteVector> frames, std::size_t padding = 0);
// A Lyrics3 version 2 block with lyrics, an album (EAL) and an author (AUT).
ByteVector lyrics3Fields(const std::string& lyrics, const std::string& album,
                         const std::string& author);
// Whether needle stands in haystack.
bool contains(const ByteVector& haystack, const ByteVector& needle);

ByteVector cat(std::initializer_list<ByteVector> parts);
ByteVector insertAt(const ByteVector& bytes, std::int64_t offset, const ByteVector& what);
ByteVector junk(std::size_t n);

// Writes the bytes to path; false when it cannot.
bool writeFile(const QString& path, const ByteVector& bytes);
ByteVector readFile(const QString& path);

} // namespace batchfixtures

namespace batchfixtures {

// orvane-cli run with the arguments, in a fresh Orvane home unless one is given.
struct CliRun {
    int exitCode = -1;
    bool killed = false; // ended by a signal
    QString out;
    QString err;
};
CliRun runCli(const QStringList& args, const QString& orvaneHome = QString(),
              const QStringList& environment = {});

} // namespace batchfixtures
