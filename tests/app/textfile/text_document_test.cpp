/*
 * Checks that a text file's bytes survive decoding and encoding unchanged, for UTF-8 and Latin-1
 * content with LF or CRLF line ends. Decoding gives text with bare line feeds plus a format
 * record, and encoding needs both, so the tests pass on the decoded format or start from a default
 * one. The last test goes through the disk and also checks the size limit of the reader.
 */
#include "app/textfile/text_document.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct RoundTripCase
{
    const char* name;
    // Built from plain C strings, so a case cannot hold a zero byte: the array would end there.
    QByteArray bytes;
    bool latin1;
    bool crlf;
};

class TextDocumentRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

} // namespace

TEST_P(TextDocumentRoundTrip, SavingUnchangedTextGivesTheSameBytes)
{
    const RoundTripCase& c = GetParam();
    const DecodedTextDocument document = DecodeTextDocument(c.bytes);
    EXPECT_EQ(document.format.latin1, c.latin1);
    EXPECT_EQ(document.format.crlf, c.crlf);
    // The line ends survive only as the crlf flag: "a\r\nb\r\n" has to arrive here as "a\nb\n".
    EXPECT_FALSE(document.text.contains('\r'));
    // The byte order mark of the utf8Bom case has no flag check above; this comparison alone shows
    // that it is written back.
    EXPECT_EQ(EncodeTextDocument(document.text, document.format), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextDocumentRoundTrip,
    testing::Values(RoundTripCase{"utf8", QByteArray("Bj\xC3\xB6rk\n\xE2\x82\xAC 5\n"), false,
                                  false},
                    RoundTripCase{"utf8Crlf", QByteArray("a\r\nb\r\n"), false, true},
                    RoundTripCase{"utf8Bom", QByteArray("\xEF\xBB\xBFtitle\r\n"), false, true},
                    // An .nfo drawn with box characters of an old code page is no UTF-8.
                    RoundTripCase{"codePageNfo",
                                  QByteArray("\xC9\xCD\xCD\xBB\r\n\xBA \xE4 \xBA\r\n"), true, true},
                    RoundTripCase{"latin1Lf", QByteArray("Mot\xF6rhead\n"), true, false}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(TextDocument, EditedLatin1TextKeepsItsEncodingUnlessACharacterDoesNotFit)
{
    DecodedTextDocument document = DecodeTextDocument(QByteArray("Mot\xF6rhead\r\n"));
    EXPECT_EQ(document.text, QString::fromUtf8("Mot\xC3\xB6rhead\n"));
    EXPECT_EQ(EncodeTextDocument(document.text + "Caf\u00e9\n", document.format),
              QByteArray("Mot\xF6rhead\r\nCaf\xE9\r\n"));
    // A euro sign has no Latin-1 byte: the file becomes UTF-8 rather than losing it.
    EXPECT_EQ(
        EncodeTextDocument(document.text + QString::fromUtf8("\xE2\x82\xAC\n"), document.format),
        QByteArray("Mot\xC3\xB6rhead\r\n\xE2\x82\xAC\r\n"));
}

TEST(TextDocument, NewTextIsUtf8WithLineFeeds)
{
    EXPECT_EQ(EncodeTextDocument(QString::fromUtf8("\xC3\xA4\nb\n"), TextDocumentFormat()),
              QByteArray("\xC3\xA4\nb\n"));
}

TEST(TextDocumentFile, ReadsARegularFileAndRefusesOneTooLargeToShow)
{
    QTemporaryDir dir;
    QFile text(dir.path() + "/notes.nfo");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Mot\xF6rhead\r\n");
    // Closing flushes the buffered bytes, which the reader needs since it opens the file by name.
    text.close();
    const TextDocumentRead read = ReadTextDocument(text.fileName());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.document.text, QString::fromLatin1("Mot\xF6rhead\n"));
    EXPECT_TRUE(read.document.format.latin1);

    QFile huge(dir.path() + "/huge.txt");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxTextDocumentBytes + 1)); // holes: no disk space
    huge.close();
    const TextDocumentRead tooLarge = ReadTextDocument(huge.fileName());
    EXPECT_FALSE(tooLarge.ok);
    // The file is one byte past the limit: 16 * 1024 * 1024 = 16777216, plus 1.
    EXPECT_EQ(tooLarge.error, "it is larger than 16 MB (16777217 bytes)");
}
