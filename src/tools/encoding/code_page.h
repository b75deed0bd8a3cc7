#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The single- and double-byte code pages old tags were written in. Latin-1 is what every
// ID3v1 field and Latin-1 ID3v2 frame is read as; the others are what the fix converts from.
enum class CodePage { Latin1, Utf8, Windows1250, Windows1251, Koi8R, Windows1253, ShiftJis, Gbk };

struct CodePageInfo
{
    CodePage page;
    const char* name;  // the name the command line and the settings use
    const char* label; // the name the windows show
};

// Every code page, Latin-1 first.
const std::vector<CodePageInfo>& CodePages();
const CodePageInfo& InfoOf(CodePage page);
// By name or a common alias ("cp1251", "sjis", "latin1"...), without regard to case.
std::optional<CodePage> CodePageByName(const QString& name);

// The bytes read in the code page; none when they are not a valid text in it.
std::optional<QString> DecodeBytes(const QByteArray& bytes, CodePage page);
// The text written in the code page; none when a character has no place in it.
std::optional<QByteArray> EncodeText(const QString& text, CodePage page);

// The bytes a Latin-1 field held, back from the text it was read as (lossless for Latin-1).
QByteArray Latin1BytesOf(const QString& readAsLatin1);
