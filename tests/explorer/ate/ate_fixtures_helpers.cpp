/*
 * Builds the input files of the editor's tests and reads their tags back. Frame bodies are wrapped
 * into a tag, and the tag is written in front of a real MPEG stream with an optional tail behind
 * it. After the code under test has run, the leading tag is cut out of the file again and searched
 * for the original frame bytes. Nothing is shared between the functions but the files on disk.
 */
#include "ate_fixtures.h"

#include "tags/toolkit/syncsafe.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace atefix {

ByteVector Text(std::string_view text)
{
    return Cat({{0}, B(text)});
}

ByteVector Tag(int version, const ByteVector& frames, std::size_t padding)
{
    ByteVector out{'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0};
    // The size covers frames and padding but not the ten header bytes, and carries seven bits per
    // byte: 200 is stored as 0, 0, 1, 72.
    syncsafe::append(out, static_cast<std::uint32_t>(frames.size() + padding));
    appendBytes(out, frames);
    out.resize(out.size() + padding, 0);
    return out;
}

ByteVector V1(const std::string& title, const std::string& artist, std::uint8_t track)
{
    // Starting from zeros pads short texts. Title and artist take 30 bytes each, at offsets 3 and
    // 33, and longer ones are cut. Byte 125 stays zero, which is what marks byte 126 as an ID3v1.1
    // track number.
    ByteVector out(128, 0);
    std::copy_n("TAG", 3, out.begin());
    std::copy(title.begin(), title.begin() + std::min<std::size_t>(title.size(), 30),
              out.begin() + 3);
    std::copy(artist.begin(), artist.begin() + std::min<std::size_t>(artist.size(), 30),
              out.begin() + 33);
    out[126] = track;
    out[127] = 255;
    return out;
}

QString MakeFile(const QString& folder, const QString& name, const ByteVector& tag,
                 const ByteVector& tail)
{
    QFile source(QString(ORVANE_TEST_DATA) + "/mpeg/cbr128_plain.mp3");
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the fixture stream");
    // QFile does not create missing folders, so this has to come before the open.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the fixture");
    out.write(reinterpret_cast<const char*>(tag.data()), qint64(tag.size()));
    out.write(source.readAll());
    out.write(reinterpret_cast<const char*>(tail.data()), qint64(tail.size()));
    return target;
}

QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ByteVector TagOf(const QString& fileName)
{
    const QByteArray all = ReadAll(fileName);
    // The length test protects the reads of bytes 6 to 9 below.
    if (!all.startsWith("ID3") || all.size() < 10)
        return {};
    const auto b = [&](int i) { return std::uint32_t(std::uint8_t(all[i]) & 0x7f); };
    // Reverses the seven-bit packing: 0, 0, 1, 72 gives 128 + 72 = 200. The minimum in the next
    // line keeps a size larger than the file from reading past its end.
    const std::uint32_t size = b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9);
    return ByteVector(all.begin(), all.begin() + std::min<qsizetype>(all.size(), 10 + size));
}

bool HoldsBytes(const QString& fileName, const ByteVector& bytes)
{
    const ByteVector tag = TagOf(fileName);
    // Empty bytes are found in any tag that is not empty; a file without a tag gives false for
    // every search.
    return std::search(tag.begin(), tag.end(), bytes.begin(), bytes.end()) != tag.end();
}

QByteArray Picture(const char* format, int n)
{
    const std::string kind(format);
    // The lengths are explicit because the TIFF signature ends in a zero byte. Any format name
    // other than the first three falls through to TIFF.
    QByteArray out = kind == "png"    ? QByteArray("\x89PNG\r\n\x1a\n", 8)
                     : kind == "jpeg" ? QByteArray("\xff\xd8\xff\xe0", 4)
                     : kind == "gif"  ? QByteArray("GIF89a")
                                      : QByteArray("II*\0", 4); // TIFF: no tag picture
    // The pattern runs 3, 10, 17 and so on, and depends on i alone, so a second call with the same
    // arguments yields equal bytes to compare with.
    for (int i = 0; i < n; ++i)
        out.append(char((i * 7 + 3) & 0xff));
    return out;
}

AteOptions Options(const QString& cacheFolder)
{
    AteOptions options;
    options.cacheFolder = cacheFolder.endsWith('/') ? cacheFolder : cacheFolder + "/";
    QDir().mkpath(options.cacheFolder);
    return options;
}

std::vector<ByteVector> UntouchedFrames(int v)
{
    // The compressed TXXX stops short of a complete zlib stream, so it can survive only by being
    // carried over as raw bytes.
    return {
        Frame(v, "PRIV", Cat({B("owner.example"), {0}, {1, 2, 3, 0, 4}})),
        Frame(v, "UFID", Cat({B("http://id.example"), {0}, B("1234")})),
        Frame(v, "GEOB",
              Cat({{0}, B("text/plain"), {0}, B("a.txt"), {0}, B("object"), {0}, B("payload")})),
        Frame(v, "SYLT", Cat({{0}, B("eng"), {2, 1}, B("la"), {0}, {0, 0, 0, 10}})),
        Frame(v, "MCDI", {1, 2, 3, 4, 5, 6, 7, 8}),
        // Compressed (version 3: 0x80 in the format byte; version 4: 0x08 with 0x01).
        Frame(v, "TXXX", Cat({{0, 0, 0, 9}, {0x78, 0x9c, 1, 2, 3}}), 0, v == 4 ? 0x09 : 0x80),
        Frame(v, "XYZW", B("unknown kind"))};
}

} // namespace atefix
