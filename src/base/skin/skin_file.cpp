/*
 * Turns the bytes of a skin file into a name and a list of BMP pictures, and builds such bytes
 * from the same parts. ReadSkinFile loads the file under a size limit and hands it to
 * ParseSkinFile, which moves one offset forward from the name through the pictures. A failure
 * returns a fresh result, so no partly read content reaches the caller.
 */
#include "base/skin/skin_file.h"

#include "base/files/bounded_file_read.h"

namespace {

constexpr qsizetype kUnusedHeaderBytes = 6;
constexpr qsizetype kBmpHeaderBytes = 14;
// Seventeen pictures of a generous size fit many times over.
constexpr qint64 kMaxSkinFileBytes = 64 * kMegabyte;

// The caller must make sure that four bytes follow at. Reading through unsigned char keeps a byte
// of 0x80 or more from being sign-extended: 36 10 00 00 gives 0x1036.
quint32 littleEndian32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

SkinFileResult failed(const QString& error)
{
    SkinFileResult result;
    result.error = error;
    return result;
}

} // namespace

SkinFileResult ParseSkinFile(const QByteArray& bytes)
{
    if (bytes.size() < kUnusedHeaderBytes)
        return failed("The skin file is too short to hold a skin.");
    const qsizetype nameEnd = bytes.indexOf('\0', kUnusedHeaderBytes);
    if (nameEnd < 0)
        return failed("The skin file holds no skin name.");

    SkinFileResult result;
    result.content.name =
        QString::fromLatin1(bytes.mid(kUnusedHeaderBytes, nameEnd - kUnusedHeaderBytes));
    qsizetype at = nameEnd + 1;
    for (int picture = 1; picture <= kSkinPictureCount; ++picture) {
        while (at < bytes.size() && bytes[at] == '\0')
            ++at;
        // The whole header must be present before the length at offset 2 is read.
        if (bytes.size() - at < kBmpHeaderBytes || bytes[at] != 'B' || bytes[at + 1] != 'M')
            return failed(QString("The skin file is damaged: picture %1 of %2 is missing.")
                              .arg(picture)
                              .arg(kSkinPictureCount));
        const quint32 length = littleEndian32(bytes, at + 2);
        // A length of 0 would leave the offset where it is, and one past the end would make mid()
        // return a shortened picture.
        if (length < kBmpHeaderBytes || length > quint64(bytes.size() - at))
            return failed(QString("The skin file is damaged: picture %1 of %2 is incomplete.")
                              .arg(picture)
                              .arg(kSkinPictureCount));
        result.content.pictures.append(bytes.mid(at, length));
        at += length;
    }
    result.ok = true;
    return result;
}

SkinFileResult ReadSkinFile(const QString& path)
{
    const BoundedFileRead read = ReadRegularFile(path, kMaxSkinFileBytes);
    if (!read.ok)
        return failed(QString("The skin file %1 could not be read: %2").arg(path, read.error));
    return ParseSkinFile(read.bytes);
}

QByteArray RenderSkinFile(const QString& name, const QList<QByteArray>& pictures)
{
    // The name must hold no 0 character, since parsing ends it at the first one.
    QByteArray bytes(kUnusedHeaderBytes, '\0');
    bytes += name.toLatin1();
    bytes += '\0';
    for (const QByteArray& picture : pictures)
        bytes += picture;
    return bytes;
}
