/*
 * Checks edited tag values before they are written, and reads pictures and text files meant for a
 * frame. CheckChanges goes through the changed fields and lists and passes rows to CheckRow, which
 * applies a test for each field's type and then tests of the frame as a whole. Problems are
 * gathered into one Result so that the user can see several at once, though a single value reports
 * just its first. PictureFormat recognises a picture by its leading bytes and serves both the row
 * check and ReadPicture. The same size limit, kMaxFrameBytes, applies to frames and to the files
 * read.
 */
#include "explorer/ate_checks.h"

#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/tables/lan_object.h"
#include "tags/toolkit/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <cstring>

namespace atecheck {
namespace {

using id3v2desc::FieldType;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString megabytes()
{
    return QString("%1 MB (%2 bytes)")
        .arg(kMaxFrameBytes / (1024 * 1024))
        .arg(QLocale::c().toString(kMaxFrameBytes));
}

bool holdsZero(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// The length is tested first so that memcmp does not read past a short array. The size is passed
// in because a mark may contain zero bytes, where strlen would stop.
bool startsWith(const QByteArray& bytes, const char* magic, int size)
{
    return bytes.size() >= size && std::memcmp(bytes.constData(), magic, size) == 0;
}

// Entries are in lower case because CheckRow lowers the value before looking it up. The order
// matters as well: the error message there quotes the first five.
const QStringList& knownPictureMimes()
{
    static const QStringList mimes = {"image/png", "image/jpeg",   "image/jpg",
                                      "image/gif", "image/bmp",    "image/bitmap",
                                      "image/ico", "image/x-icon", "-->"};
    return mimes;
}

Result checkField(const std::string& id, const id3v2desc::FieldSpec& spec,
                  const id3v2desc::FieldValue& value)
{
    const QString where = QString("The %1 of the %2 frame").arg(q(spec.label), q(id));
    // Tested ahead of the rules for each type, so a text with a zero byte gets this message and no
    // other.
    if (id3v2desc::IsTextType(spec.type) && holdsZero(value.text))
        return Result::failure(where + " holds a zero byte, which would end it early.");
    switch (spec.type) {
    case FieldType::Latin1:
    case FieldType::MIMEType:
        if (!textcodec::fitsLatin1(value.text))
            return Result::failure(where + " holds characters outside ISO-8859-1, which this "
                                           "field cannot hold.");
        break;
    case FieldType::Url:
        // CheckUrl puts its own "The" in front of the label, so mid(4) drops the one that where
        // begins with.
        return CheckUrl(where.mid(4), q(value.text));
    case FieldType::Language:
        if (TLANObject().NameOfCode(value.text).empty())
            return Result::failure(
                QString("The language code \"%1\" of the %2 frame is not in the language table.")
                    .arg(q(value.text), q(id)));
        break;
    case FieldType::Date:
        // An empty date passes. The test for digits is needed beside the length: "2024-1-5" has
        // eight characters too and fails on its hyphens.
        if (!value.text.empty() &&
            (value.text.size() != 8 ||
             value.text.find_first_not_of("0123456789") != std::string::npos))
            return Result::failure(where + " is not a date of eight digits (YYYYMMDD).");
        break;
    case FieldType::PictureType:
        // Picture types count from 0, so 20 is the last of the 21.
        if (value.number > 20)
            return Result::failure(where + " is not one of the 21 picture types.");
        break;
    case FieldType::ReceivedAs:
        if (value.number > 8)
            return Result::failure(where + " is not one of the nine ways of receiving a file.");
        break;
    default:
        break;
    }
    return {};
}

} // namespace

// Stops at the first character that breaks a rule; an empty address passes. Blanks are tested
// first, so a wide space such as U+3000 is reported as a blank and not as a character outside
// ISO-8859-1.
Result CheckUrl(const QString& label, const QString& url)
{
    for (QChar c : url) {
        if (c.isSpace() || c.unicode() < 0x20)
            return Result::failure(QString("The %1 \"%2\" holds a blank or a control character, "
                                           "which a web address may not hold (a blank is written "
                                           "%20).")
                                       .arg(label, url));
        if (c.unicode() > 0xff)
            return Result::failure(QString("The %1 \"%2\" holds characters outside ISO-8859-1, "
                                           "which a web address in a tag cannot hold.")
                                       .arg(label, url));
    }
    return {};
}

Result CheckRow(const AteRow& row)
{
    const auto& kind = row.Kind();
    if (!kind.editable)
        return {};
    // An estimate that errs on the high side for text. The strings are counted in bytes and
    // doubled, which covers UTF-16, where a one-byte character takes two. A ten-letter description
    // with 1000 bytes of data comes to 16 + 20 + 1000 = 1036.
    qint64 size = 16;
    Result result;
    for (std::size_t i = 0; i < kind.fields.size() && i < row.values.size(); ++i) {
        const auto& spec = kind.fields[i];
        const auto& value = row.values[i];
        size += qint64(value.text.size()) * 2 + qint64(value.bytes.size());
        result.add(checkField(row.id, spec, value));
        if (spec.type == FieldType::MIMEType && row.id == "APIC" &&
            !knownPictureMimes().contains(q(value.text).toLower()))
            result.fail(QString("The MIME type \"%1\" of the picture is not one that readers "
                                "know (%2).")
                            .arg(q(value.text), knownPictureMimes().mid(0, 5).join(", ")));
    }
    if (row.id == "APIC") {
        const auto& data = row.Value("data").bytes;
        const QByteArray bytes(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        // Goes by the data itself, whatever MIME type the row states. Empty data matches no format
        // and fails too.
        if (PictureFormat(bytes).isEmpty())
            result.fail("The attached picture is not a PNG, JPEG, GIF, BMP or ICO picture.");
    }
    if (size > kMaxFrameBytes)
        result.fail(QString("The %1 frame would take %2 bytes; Orvane writes frames of at most %3.")
                        .arg(q(row.id))
                        .arg(QLocale::c().toString(size))
                        .arg(megabytes()));
    return result;
}

Result CheckChanges(const AteValues& now, const AteChanges& changes)
{
    Result result;
    for (AteField field : changes.fields) {
        const AteFieldInfo& info = InfoOf(field);
        const QString text = now[field].text;
        // The tests exclude each other, so a field adds one message at most. An empty address is
        // let through, since that is how a link is cleared.
        if (text.contains(QChar(0)))
            result.fail(QString("The %1 holds a zero byte, which a tag cannot keep in a text.")
                            .arg(info.label));
        else if (info.kind == AteFieldKind::Url && !text.isEmpty())
            result.add(CheckUrl(info.label, text));
    }
    // Rows that were not edited and come from a frame are passed over, because their frames are
    // kept or copied rather than built from the values. An unusual frame already in a file
    // therefore does not block a save until someone edits it.
    for (AteList list : changes.lists)
        for (const AteRow& row : now.List(list))
            if (row.edited || (row.source < 0 && !row.origin))
                result.add(CheckRow(row));
    return result;
}

QString PictureFormat(const QByteArray& bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (startsWith(bytes, "\xff\xd8\xff", 3))
        return "jpeg";
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return "gif";
    // Two letters are a weak mark, so a length is required as well: 26 bytes starting with "BM"
    // are refused, 27 are accepted.
    if (startsWith(bytes, "BM", 2) && bytes.size() > 26)
        return "bmp";
    if (startsWith(bytes, "\0\0\1\0", 4) && bytes.size() > 6)
        return "ico";
    return {};
}

// The size is tested before reading, so an oversized file is not loaded into memory. A missing
// file has size 0 to QFileInfo, passes that test and fails at open. On an unknown format bytes has
// already been filled, while mime is set only on success.
Result ReadPicture(const QString& fileName, QByteArray& bytes, QString& mime)
{
    const QFileInfo info(fileName);
    if (info.size() > kMaxFrameBytes)
        return Result::failure(QString("The picture %1 has %2 bytes; Orvane attaches pictures of "
                                       "at most %3.")
                                   .arg(fileName, QLocale::c().toString(info.size()), megabytes()));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            QString("The picture %1 could not be read: %2").arg(fileName, file.errorString()));
    bytes = file.readAll();
    const QString format = PictureFormat(bytes);
    if (format.isEmpty())
        return Result::failure(QString("%1 is not a PNG, JPEG, GIF, BMP or ICO picture, the "
                                       "formats a tag carries.")
                                   .arg(fileName));
    // The type comes from the content and not from the file extension. The five possible results
    // are all in knownPictureMimes, so CheckRow accepts them.
    mime = "image/" + format;
    return {};
}

Result ReadTextFile(const QString& fileName, QString& text)
{
    const QFileInfo info(fileName);
    if (info.size() > kMaxFrameBytes)
        return Result::failure(QString("The text file %1 has %2 bytes; Orvane writes frames of "
                                       "at most %3.")
                                   .arg(fileName, QLocale::c().toString(info.size()), megabytes()));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            QString("The text file %1 could not be read: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    // The decoder returns a proxy, and the decoding happens in this assignment, so hasError must
    // be asked after it.
    text = utf8(bytes);
    // One invalid sequence makes the whole file Latin-1, in which any byte is a character: a lone
    // 0xE9 followed by a space is no UTF-8 but reads as "é" here.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return {};
}

} // namespace atecheck
