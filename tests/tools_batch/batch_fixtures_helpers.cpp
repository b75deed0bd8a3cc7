/*
 * Builds the byte sequences that the batch tool tests run on, and starts the command line program
 * for them. Frame chains come from frameHeader and frameLength, which work from the same
 * StreamSpec, so that each header agrees with the distance to the next one. Tags and Lyrics3
 * blocks are put together separately and joined to a chain with cat, then written out with
 * writeFile. Nothing here checks its arguments: a spec outside the tables or a tag size too small
 * for its content is the caller's mistake. runCli gives each run its own environment and collects
 * what the process left behind.
 */
#include "batch_fixtures.h"

#include "base/files/local_path.h"
#include "tags/file/file_access.h"
#include "tags/toolkit/syncsafe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace batchfixtures {
namespace {

constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// The row is the numeric value of Version, which is why the reserved value 1 needs a row of zeros
// to keep 2 and 3 in place.
constexpr int kRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

} // namespace

ByteVector frameHeader(const StreamSpec& spec, bool padded)
{
    const auto v = static_cast<std::uint8_t>(spec.version);
    const auto layerBits = static_cast<std::uint8_t>(4 - spec.layer);
    return {0xFF, static_cast<std::uint8_t>(0xE0 | (v << 3) | (layerBits << 1) | 0x01),
            static_cast<std::uint8_t>((spec.bitrateIndex << 4) | (spec.sampleIndex << 2) |
                                      (padded ? 0x02 : 0)),
            static_cast<std::uint8_t>(spec.mono ? 0xC4 : 0x44)};
}

int frameLength(const StreamSpec& spec, bool padded)
{
    const bool mpeg1 = spec.version == Version::Mpeg1;
    const int row = mpeg1 ? spec.layer - 1 : (spec.layer == 1 ? 3 : 4);
    const int bps = kBitrates[row][spec.bitrateIndex] * 1000;
    const int rate = kRates[static_cast<int>(spec.version)][spec.sampleIndex];
    if (spec.layer == 1)
        return (12 * bps / rate + (padded ? 1 : 0)) * 4;
    // Layer III of MPEG-2 and 2.5 has half as many samples in a frame, hence half the factor. The
    // default spec gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    const int factor = (spec.layer == 3 && !mpeg1) ? 72 : 144;
    return factor * bps / rate + (padded ? 1 : 0);
}

ByteVector frames(const StreamSpec& spec)
{
    ByteVector out;
    for (int i = 0; i < spec.frames; ++i) {
        // frameOffsets repeats this padding rule; change both together, or the offsets no longer
        // point at headers.
        const bool padded = i % 3 == 2;
        appendBytes(out, frameHeader(spec, padded));
        out.resize(out.size() + static_cast<std::size_t>(frameLength(spec, padded) - 4), 0x55);
    }
    return out;
}

ByteVector framesWithXing(const StreamSpec& spec, std::uint32_t declaredFrames, const char* kind)
{
    ByteVector out = frames(spec);
    const bool mpeg1 = spec.version == Version::Mpeg1;
    // The Xing header stands after the frame header and the Layer III side information, whose size
    // depends on version and channels: offset 36 for MPEG-1 stereo, 21 for MPEG-1 mono. The chain
    // needs at least one frame, long enough to hold the 12 bytes written from here.
    const std::size_t at = 4 + (mpeg1 ? (spec.mono ? 17 : 32) : (spec.mono ? 9 : 17));
    std::memset(out.data() + 4, 0, at - 4);
    std::memcpy(out.data() + at, kind, 4);
    // The flags word 1 announces the frame count as the only field, and the count follows with its
    // high byte first.
    const std::uint8_t fields[8] = {0, 0, 0, 1, std::uint8_t(declaredFrames >> 24),
                                    std::uint8_t(declaredFrames >> 16),
                                    std::uint8_t(declaredFrames >> 8),
                                    std::uint8_t(declaredFrames)};
    std::memcpy(out.data() + at + 4, fields, sizeof fields);
    return out;
}

std::vector<std::int64_t> frameOffsets(const StreamSpec& spec)
{
    std::vector<std::int64_t> offsets;
    std::int64_t at = 0;
    for (int i = 0; i < spec.frames; ++i) {
        offsets.push_back(at);
        at += frameLength(spec, i % 3 == 2);
    }
    return offsets;
}

ByteVector id3v2(std::size_t totalSize, const std::string& title)
{
    ByteVector body{'T', 'I', 'T', '2'};
    // The frame size covers the encoding byte as well as the title, hence the 1. The three zeros
    // after it are two flag bytes and the encoding, Latin-1.
    appendBE32(body, static_cast<std::uint32_t>(title.size() + 1));
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    appendString(body, title);
    // Fills up with padding so that the whole tag, its 10-byte header included, has totalSize
    // bytes. The one-letter title needs 12 of the 54 bytes in a 64-byte tag. A totalSize below 21
    // plus the title length would cut the frame.
    body.resize(totalSize - 10, 0);
    ByteVector tag{'I', 'D', '3', 3, 0, 0};
    syncsafe::append(tag, static_cast<std::uint32_t>(body.size()));
    appendBytes(tag, body);
    return tag;
}

ByteVector id3v1(const std::string& title)
{
    ByteVector r{'T', 'A', 'G'};
    appendString(r, title);
    // Cuts or zero-fills to the fixed size. A title over 30 bytes would run on into the artist
    // field.
    r.resize(128, 0);
    // Genre 255 means that none is set.
    r[127] = 255;
    return r;
}

ByteVector lyrics3(const std::string& lyrics)
{
    std::string body = "LYRICSBEGININD00003110";
    char size[6];
    std::snprintf(size, sizeof size, "%05zu", lyrics.size());
    body += "LYR" + std::string(size) + lyrics;
    char total[8];
    // The six digits count everything from LYRICSBEGIN up to themselves. For "la la" that is 22
    // bytes of opening and IND field plus 13 of LYR field, so "000035".
    std::snprintf(total, sizeof total, "%06zu", body.size());
    body += std::string(total) + "LYRICS200";
    return ByteVector(body.begin(), body.end());
}

ByteVector frameV23(const char* id, const ByteVector& body)
{
    // Takes exactly four characters, so id must have at least that many.
    ByteVector f(id, id + 4);
    appendBE32(f, static_cast<std::uint32_t>(body.size()));
    f.push_back(0);
    f.push_back(0);
    appendBytes(f, body);
    return f;
}

ByteVector textBody(const std::string& text)
{
    ByteVector b{0};
    appendString(b, text);
    return b;
}

ByteVector tagV23(std::initializer_list<ByteVector> frames, std::size_t padding)
{
    ByteVector body;
    for (const auto& f : frames)
        appendBytes(body, f);
    body.resize(body.size() + padding, 0);
    ByteVector tag{'I', 'D', '3', 3, 0, 0};
    // The size includes the padding but not the 10-byte tag header.
    syncsafe::append(tag, static_cast<std::uint32_t>(body.size()));
    appendBytes(tag, body);
    return tag;
}

ByteVector lyrics3Fields(const std::string& lyrics, const std::string& album,
                         const std::string& author)
{
    // A field is its id, five digits of length and the content, for example "EAL00006Record".
    auto field = [](const char* id, const std::string& content) {
        char size[8];
        std::snprintf(size, sizeof size, "%05zu", content.size());
        return std::string(id) + size + content;
    };
    std::string body = "LYRICSBEGIN" + field("IND", "100") + field("LYR", lyrics) +
                       field("EAL", album) + field("AUT", author);
    char total[8];
    std::snprintf(total, sizeof total, "%06zu", body.size());
    body += std::string(total) + "LYRICS200";
    return ByteVector(body.begin(), body.end());
}

bool contains(const ByteVector& haystack, const ByteVector& needle)
{
    // An empty needle is found in any haystack that is not empty itself.
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

ByteVector cat(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const auto& p : parts)
        appendBytes(out, p);
    return out;
}

ByteVector insertAt(const ByteVector& bytes, std::int64_t offset, const ByteVector& what)
{
    // The offset must lie between 0 and the size of bytes; at the size, what is appended.
    ByteVector out(bytes.begin(), bytes.begin() + offset);
    appendBytes(out, what);
    out.insert(out.end(), bytes.begin() + offset, bytes.end());
    return out;
}

ByteVector junk(std::size_t n)
{
    ByteVector out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>("garbage!"[i % 8]);
    return out;
}

bool writeFile(const QString& path, const ByteVector& bytes)
{
    return writeWholeFile(LocalPath(path), bytes).ok();
}

ByteVector readFile(const QString& path)
{
    FileReader r(LocalPath(path));
    // A negative length is raised to 0, since the cast would turn it into a huge read size.
    return r.read(0, static_cast<std::size_t>(std::max<std::int64_t>(r.length(), 0)));
}

} // namespace batchfixtures

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace batchfixtures {

CliRun runCli(const QStringList& args, const QString& orvaneHome, const QStringList& environment)
{
    // Declared before the process, so it is destroyed after it: the folder still exists while a
    // process that ran too long is being ended.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", orvaneHome.isEmpty() ? home.path() : orvaneHome);
    // Splits at the first equals sign only, so "A=b=c" sets A to "b=c". These entries come last
    // and can therefore replace ORVANE_HOME too.
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(QString(ORVANE_BINARY_DIR) + "/orvane-cli", args);
    CliRun run;
    // A program that does not start or does not end within two minutes leaves exitCode at -1 and
    // killed at false.
    if (!p.waitForFinished(120000))
        return run;
    if (p.exitStatus() != QProcess::NormalExit) {
        run.killed = true;
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace batchfixtures
