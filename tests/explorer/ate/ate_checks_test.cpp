// Bad input to the advanced tag editor: a clear message, nothing cached.
#include "ate_fixtures.h"

#include "explorer/ate_checks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace atefix;
using id3v2desc::FieldValue;

namespace {

// With size left at -1 the file is exactly as long as bytes. A size of 0 or more sets the length
// afterwards, so the test can put a real beginning in front of a long run of filler. The QFile
// closes as it goes out of scope, so the content is written out before the caller gets the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes,
                  qint64 size = -1)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    if (size >= 0)
        f.resize(size); // sparse: no 20 MB written
    return path;
}

// Sets just the keys passed in. A case can therefore leave out fields that its check does not
// depend on.
AteRow row(const std::string& id, std::initializer_list<std::pair<const char*, FieldValue>> values)
{
    AteRow r = AteRow::New(id);
    for (const auto& [key, value] : values)
        r.SetValue(key, value);
    return r;
}

// Takes a std::string rather than a C string so that a value with a zero byte inside keeps its
// full length.
FieldValue text(const std::string& t)
{
    return FieldValue::Text(t);
}

} // namespace

TEST(AteChecks, PicturesThatATagCannotCarryAreRefusedWithTheirReason)
{
    // Must outlive the table below, because the directory and the files in it are deleted when it
    // is destroyed.
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QString file;
        const char* says;
    };
    // Each file isolates one reason. notes.png has the right extension but text inside, so the
    // name alone must not be enough. huge.png begins with a genuine PNG signature, so its 20 MB
    // length is what gets it refused. gone.png is a path that was never written.
    const Case cases[] = {
        {"not a picture", writeFile(dir, "notes.png", "just some text"), "is not a PNG, JPEG"},
        {"a format tags do not carry", writeFile(dir, "scan.tif", Picture("tiff", 64)),
         "is not a PNG, JPEG"},
        {"20 MB", writeFile(dir, "huge.png", Picture("png", 16), 20 * 1024 * 1024),
         "at most 16 MB"},
        {"missing", dir.filePath("gone.png"), "could not be read"},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        QString mime;
        const Result r = atecheck::ReadPicture(c.file, bytes, mime);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.text().contains(c.says)) << c.name << ": " << r.text().toStdString();
    }
    QByteArray bytes;
    QString mime;
    // An assertion, since comparing the MIME type and bytes means nothing after a failed read. The
    // file holds 4 signature bytes and 50 pattern bytes, and all 54 must come back unchanged.
    ASSERT_TRUE(
        atecheck::ReadPicture(writeFile(dir, "cover.jpg", Picture("jpeg", 50)), bytes, mime).ok());
    EXPECT_EQ(mime, "image/jpeg");
    EXPECT_EQ(bytes, Picture("jpeg", 50));
}

TEST(AteChecks, RowsThatWouldBreakTheirFrameAreRefused)
{
    const QByteArray png = Picture("png", 20);
    const FieldValue picture = FieldValue::Bytes(ByteVector(png.begin(), png.end()));
    struct Case
    {
        const char* name;
        AteRow row;
        const char* says;
    };
    // The description with a NUL passes its length, 3, explicitly; built from the bare literal,
    // the string would end at the zero byte and be a plain "a". The bytes 1, 2, 3 match no picture
    // signature although the MIME type beside them is valid. The date "2024-01" has seven
    // characters, one of them a hyphen.
    const Case cases[] = {
        {"description with a NUL",
         row("TXXX", {{"description", text(std::string("a\0b", 3))}, {"text", text("v")}}),
         "zero byte"},
        {"language not in the table",
         row("COMM", {{"language", text("xqz")}, {"description", text("")}, {"text", text("t")}}),
         "not in the language table"},
        {"link with a blank",
         row("WXXX", {{"description", text("home")}, {"url", text("http://a b.example")}}),
         "blank"},
        {"unknown MIME type", row("APIC", {{"mime", text("image/x-unknown")}, {"data", picture}}),
         "MIME type"},
        {"picture data that is no picture",
         row("APIC", {{"mime", text("image/png")}, {"data", FieldValue::Bytes({1, 2, 3})}}),
         "not a PNG"},
        {"e-mail outside Latin-1", row("POPM", {{"email", text("ä@例.jp")}}), "ISO-8859-1"},
        {"date not of eight digits",
         row("OWNE", {{"price", text("EUR1")}, {"date", text("2024-01")}}), "eight digits"},
    };
    // Expectations rather than assertions, so one failing case does not hide the ones after it;
    // c.name tells which row failed.
    for (const Case& c : cases) {
        const Result r = atecheck::CheckRow(c.row);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.text().contains(c.says)) << c.name << ": " << r.text().toStdString();
    }
    // 17 * 1024 * 1024 is 17825792 characters, above the limit of 16 MB even before the other
    // fields are counted.
    AteRow big = row(
        "USLT", {{"language", text("eng")}, {"text", text(std::string(17 * 1024 * 1024, 'x'))}});
    const Result tooBig = atecheck::CheckRow(big);
    EXPECT_FALSE(tooBig.ok());
    EXPECT_TRUE(tooBig.text().contains("at most 16 MB"));
    // The counterpart to the refusals: the same picture value with a known MIME type passes.
    EXPECT_TRUE(atecheck::CheckRow(row("APIC", {{"mime", text("image/png")},
                                                {"type", FieldValue::Number(3)},
                                                {"data", picture}}))
                    .ok());
}

TEST(AteChecks, ChangedLinksAreChecked)
{
    AteValues now;
    AteChanges changes;
    // Names the field as changed; now holds its value. The same changes object serves both calls,
    // so the blank against %20 is the sole difference between refusal and acceptance.
    changes.fields = {AteField::ArtistURL};
    now[AteField::ArtistURL].text = "http://example.org/a b";
    EXPECT_FALSE(atecheck::CheckChanges(now, changes).ok());
    now[AteField::ArtistURL].text = "http://example.org/a%20b";
    EXPECT_TRUE(atecheck::CheckChanges(now, changes).ok());
}

TEST(AteChecks, AnImportedTextOverTheFrameLimitIsRefused)
{
    QTemporaryDir dir;
    QString text;
    const Result r = atecheck::ReadTextFile(writeFile(dir, "big.txt", "x", 17 * 1024 * 1024), text);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.text().contains("at most 16 MB"));
    // The bytes fc and df are ü and ß in Latin-1 and are not valid UTF-8 here. The literal is
    // split before the last "e" because a hex escape takes every hex digit that follows, and \xdfe
    // would not fit in a char.
    ASSERT_TRUE(atecheck::ReadTextFile(writeFile(dir, "latin1.txt",
                                                 "Gr\xfc\xdf"
                                                 "e"),
                                       text)
                    .ok());
    EXPECT_EQ(text, QString::fromUtf8("Grüße"));
}
