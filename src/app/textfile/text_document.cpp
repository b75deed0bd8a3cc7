/*
 * Reads text files into strings with "\n" line ends and turns them back into bytes.
 * DecodeTextDocument records the encoding, line ends and byte-order mark in a format, which the
 * caller keeps and passes to EncodeTextDocument when saving.
 */
#include "app/textfile/text_document.h"

#include "base/files/bounded_file_read.h"

#include <QStringDecoder>

namespace {

bool fitsLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

DecodedTextDocument DecodeTextDocument(const QByteArray& bytes)
{
    DecodedTextDocument document;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        document.format.byteOrderMark = true;
        body.remove(0, 3);
    }
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    document.text = utf8.decode(body);
    // One invalid sequence switches the whole text to Latin-1: a lone byte E9 is not UTF-8 but
    // reads as "é".
    if (utf8.hasError()) {
        document.format.latin1 = true;
        document.text = QString::fromLatin1(body);
    }
    document.format.crlf = document.text.contains("\r\n");
    document.text.replace("\r\n", "\n");
    return document;
}

QByteArray EncodeTextDocument(const QString& text, const TextDocumentFormat& format)
{
    QString lines = text;
    if (format.crlf)
        lines.replace('\n', "\r\n");
    if (format.latin1 && fitsLatin1(lines))
        return lines.toLatin1();
    QByteArray bytes = lines.toUtf8();
    if (format.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

TextDocumentRead ReadTextDocument(const QString& path)
{
    TextDocumentRead result;
    const BoundedFileRead read = ReadRegularFile(path, kMaxTextDocumentBytes);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    result.document = DecodeTextDocument(read.bytes);
    result.ok = true;
    return result;
}
