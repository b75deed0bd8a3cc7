#pragma once

#include <QByteArray>
#include <QString>

// How a text file was stored, so that saving it again keeps its bytes: a file that is not UTF-8
// (an old .nfo or playlist in a single-byte code page) is read as Latin-1, which maps every byte
// to one character and back, and its CR LF line ends and byte-order mark are kept.
struct TextDocumentFormat
{
    bool latin1 = false;
    bool crlf = false;
    bool byteOrderMark = false;
};

struct DecodedTextDocument
{
    QString text; // lines joined by "\n"
    TextDocumentFormat format;
};

DecodedTextDocument DecodeTextDocument(const QByteArray& bytes);

// A text file read whole and decoded: only a regular file of at most kMaxTextDocumentBytes,
// which the viewer still shows quickly. On failure error holds the reason for the user.
struct TextDocumentRead
{
    bool ok = false;
    DecodedTextDocument document;
    QString error;
};

inline constexpr qint64 kMaxTextDocumentBytes = 16 * 1024 * 1024;

TextDocumentRead ReadTextDocument(const QString& path);

// The text in the given format. A Latin-1 document holding characters outside Latin-1 is
// written as UTF-8 instead, so that nothing typed is lost.
QByteArray EncodeTextDocument(const QString& text, const TextDocumentFormat& format);
