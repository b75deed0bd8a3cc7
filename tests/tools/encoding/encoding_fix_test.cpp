/*
 * Runs the encoding fix on small MP3 files built in memory, through the EncodingFix class and
 * through the command line. Plan reads the files and lists the changes without writing; Perform
 * then carries out that plan, so the tests look at the steps first, and at the bytes on disk
 * after. The texts are encoded in a known code page and stored where a tag claims Latin-1, which
 * is the damage the fix undoes. The fixture gives each test its own home, folder and cache.
 */
#include "tags/mp3/mp3_object.h"
#include "tools/encoding/encoding_fix.h"
#include "tools_batch/batch_fixtures.h"

#include "base/files/local_path.h"
#include "support/test_home.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace batchfixtures;

namespace {

ByteVector bytesOf(const QByteArray& b)
{
    return ByteVector(b.begin(), b.end());
}

// The result is dereferenced unchecked, so the page must be able to hold the whole text.
QByteArray in(const char* utf8, CodePage page)
{
    return *EncodeText(QString::fromUtf8(utf8), page);
}

// An ID3v1 tag with the title, artist and album as raw bytes.
ByteVector v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album = {})
{
    // The fields add up to the fixed size of the tag: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
    ByteVector r{'T', 'A', 'G'};
    auto field = [&](const QByteArray& text, std::size_t width) {
        // Cuts bytes, not characters, and pads short texts with zeros, so the fields after it keep
        // their offsets.
        ByteVector f = bytesOf(text.left(static_cast<qsizetype>(width)));
        f.resize(width, 0);
        appendBytes(r, f);
    };
    field(title, 30);
    field(artist, 30);
    field(album, 30);
    field("1990", 4);
    field({}, 30);
    // The genre byte; 255 stands for no genre.
    r.push_back(255);
    return r;
}

ByteVector latin1Frame(const char* id, const QByteArray& bytes)
{
    // The leading 0 declares the text as Latin-1, whatever page the bytes were really written in.
    ByteVector body{0};
    appendBytes(body, bytesOf(bytes));
    return frameV23(id, body);
}

// A UTF-16 text frame: its bytes must survive any fix untouched.
ByteVector utf16Frame(const char* id, const QString& text)
{
    // Encoding byte 1 means UTF-16 with a byte order mark; FF FE announces the low byte first, the
    // order in which the loop writes.
    ByteVector body{1, 0xFF, 0xFE};
    for (const QChar c : text) {
        body.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
        body.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
    return frameV23(id, body);
}

std::unique_ptr<TMP3Object> load(const QString& file, bool audio = false)
{
    auto m = std::make_unique<TMP3Object>();
    // A failed load marks the test as failed but still returns the object, so callers need no null
    // check.
    EXPECT_TRUE(m->LoadFromFile(LocalPath(file), audio));
    return m;
}

class EncodingFixTest : public ::testing::Test
{
protected:
    // Numbers the files 1.mp3, 2.mp3 and so on, so a test can write several without replacing an
    // earlier one.
    QString write(const ByteVector& bytes)
    {
        const QString file = dir.path() + QString("/%1.mp3").arg(++count);
        EXPECT_TRUE(writeFile(file, bytes));
        return file;
    }
    EncodingFix plan(const QStringList& files, const EncodingFixOptions& options = {})
    {
        SilentProgress progress;
        return EncodingFix::Plan(files, options, TMP3Options{}, progress);
    }
    // Takes the plan as it was made, which lets a test change the file in between.
    std::vector<FileResult> perform(const EncodingFix& fix)
    {
        SilentProgress progress;
        TagWriteOptions write;
        write.commit.cacheFolder = dir.path() + "/cache/";
        return fix.Perform(write, nullptr, progress);
    }

    ScopedOrvaneHome home; // tag writes keep their undo journal there
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(EncodingFixTest, Id3v1TextsBecomeUnicodeFramesAndTheId3v1TagStays)
{
    const ByteVector audio = frames(StreamSpec{});
    // There is no ID3v2 tag, so the fix has to create the frames from the ID3v1 fields.
    const ByteVector tag =
        v1(in("Группа крови", CodePage::Windows1251), in("Кино", CodePage::Windows1251));
    const QString file = write(cat({audio, tag}));

    const EncodingFix fix = plan({file});
    ASSERT_EQ(fix.steps().size(), 1u);
    const EncodingFix::Step& step = fix.steps()[0];
    EXPECT_EQ(step.page, CodePage::Windows1251);
    // The album field is empty and yields no change, hence two and not three.
    ASSERT_EQ(step.changes.size(), 2u);
    EXPECT_EQ(step.changes[0].field, "TIT2");
    EXPECT_EQ(step.changes[0].to, QString::fromUtf8("Группа крови"));
    EXPECT_EQ(step.changes[1].field, "TPE1");
    // The preview changed nothing.
    EXPECT_EQ(readFile(file), cat({audio, tag}));

    const auto results = perform(fix);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
    const auto m = load(file);
    EXPECT_EQ(m->GetFrameText("TIT2"), "Группа крови");
    EXPECT_EQ(m->GetFrameText("TPE1"), "Кино");
    EXPECT_TRUE(m->GetFrameText("TALB").empty());
    const ByteVector after = readFile(file);
    ASSERT_GE(after.size(), audio.size() + 128);
    // An ID3v1 tag is the last 128 bytes of a file; it must still be there, byte for byte, in the
    // old code page.
    EXPECT_EQ(ByteVector(after.end() - 128, after.end()), tag);
    EXPECT_TRUE(contains(after, audio));
    // Fixed once, nothing is left to fix.
    EXPECT_TRUE(plan({file}).steps()[0].changes.empty());
}

TEST_F(EncodingFixTest, OnlyLatin1FramesAreReadAgainAndOthersKeepTheirBytes)
{
    const ByteVector title = latin1Frame("TIT2", in("Звезда по имени Солнце", CodePage::Koi8R));
    const ByteVector artist = utf16Frame("TPE1", QString::fromUtf8("Кино"));
    // ASCII bytes mean the same in KOI8-R and Latin-1, so this frame is expected to stay as it is
    // although it is declared Latin-1.
    const ByteVector album = latin1Frame("TALB", "Plain ASCII");
    const ByteVector audio = frames(StreamSpec{});
    // The ID3v1 title is the frame's text cut short: the frame is the one read again.
    const QString file = write(cat({tagV23({title, artist, album}, 64), audio,
                                    v1(in("Звезда по имени Солнце", CodePage::Koi8R), "")}));

    const EncodingFix fix = plan({file});
    const EncodingFix::Step& step = fix.steps()[0];
    EXPECT_EQ(step.page, CodePage::Koi8R);
    ASSERT_EQ(step.changes.size(), 1u);
    EXPECT_EQ(step.changes[0].field, "TIT2");
    ASSERT_TRUE(perform(fix)[0].result.ok());

    const ByteVector after = readFile(file);
    EXPECT_TRUE(contains(after, artist));
    EXPECT_TRUE(contains(after, album));
    EXPECT_TRUE(contains(after, audio));
    // The old bytes must be gone, not merely followed by a second title frame.
    EXPECT_FALSE(contains(after, title));
    EXPECT_EQ(load(file)->GetFrameText("TIT2"), "Звезда по имени Солнце");
}

// The same bytes go through three sets of options. In Windows-1250 the name ends in F8 E1 6B,
// which is řák; read as Windows-1251 those bytes are шбk, the result expected when the user names
// that page. Refreshing ID3v1 writes real Latin-1, where ř has no place and becomes a question
// mark while á stays E1.
TEST_F(EncodingFixTest, TheChoicesOfCodePageAndId3v1)
{
    const QByteArray cp1250 = in("Dvořák", CodePage::Windows1250);
    struct Case
    {
        const char* name;
        EncodingFixOptions options;
        const char* title;  // TIT2 after the fix
        QByteArray v1Title; // the ID3v1 title's bytes after it
    };
    EncodingFixOptions refresh;
    refresh.id3v1 = EncodingFixOptions::ID3v1::Refresh;
    EncodingFixOptions given;
    given.source = EncodingFixOptions::Source::Given;
    given.page = CodePage::Windows1251;
    const Case cases[] = {
        {"auto, ID3v1 kept", {}, "Dvořák", cp1250},
        {"auto, ID3v1 refreshed", refresh, "Dvořák", "Dvo?\xe1k"},
        {"the code page the user names", given, "Dvoшбk", cp1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, as the fix changes the one it works on.
        const QString file = write(cat({frames(StreamSpec{}), v1(cp1250, "")}));
        ASSERT_TRUE(perform(plan({file}, c.options))[0].result.ok());
        const auto m = load(file);
        EXPECT_EQ(QString::fromStdString(m->GetFrameText("TIT2")), QString::fromUtf8(c.title));
        // The title comes back as UTF-8 text with one character per stored byte; turning it into
        // Latin-1 recovers the bytes for the comparison.
        EXPECT_EQ(Latin1BytesOf(QString::fromStdString(m->GetV1Title())), c.v1Title);
    }
}

TEST_F(EncodingFixTest, Latin1TextsAndUnreadableFilesAreLeftAlone)
{
    const ByteVector western = cat({frames(StreamSpec{}), v1("Caf\xe9 cr\xe8me", "Bj\xf6rk")});
    const QString plainFile = write(western);
    const QString missing = dir.path() + "/missing.mp3";
    const EncodingFix fix = plan({plainFile, missing});
    // The unreadable file keeps its place in the plan as a step with an error, so steps and
    // results line up with the list of files.
    ASSERT_EQ(fix.steps().size(), 2u);
    EXPECT_EQ(fix.steps()[0].page, CodePage::Latin1);
    EXPECT_TRUE(fix.steps()[0].changes.empty());
    EXPECT_FALSE(fix.steps()[1].error.isEmpty());
    const auto results = perform(fix);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].result.ok());
    // One failing file must not stop or spoil the other.
    EXPECT_FALSE(results[1].result.ok());
    EXPECT_EQ(readFile(plainFile), western);
}

// The plan holds two changes. The title on disk no longer matches what was previewed, so that
// change is dropped while the artist is still fixed, and the file counts as a success.
TEST_F(EncodingFixTest, AFrameChangedSinceThePreviewIsNotOverwritten)
{
    const QString file = write(cat({tagV23({latin1Frame("TIT2", in("Ночь", CodePage::Windows1251)),
                                            latin1Frame("TPE1", in("Кино", CodePage::Windows1251))},
                                           64),
                                    frames(StreamSpec{})}));
    const EncodingFix fix = plan({file});
    ASSERT_EQ(fix.steps()[0].changes.size(), 2u);
    // Someone retitles the file between the preview and the fix.
    {
        const auto m = load(file, true);
        m->SetFrameText("TIT2", "New title");
        ASSERT_TRUE(m->SaveFile(LocalPath(file), true, false, false));
    }
    ASSERT_TRUE(perform(fix)[0].result.ok());
    // Loaded again from disk, since the object that set the new title was released with its block.
    const auto m = load(file);
    EXPECT_EQ(m->GetFrameText("TIT2"), "New title");
    EXPECT_EQ(m->GetFrameText("TPE1"), "Кино");
}

TEST_F(EncodingFixTest, CommandPreviewsAndFixes)
{
    const ByteVector original =
        cat({frames(StreamSpec{}), v1(in("Μίκης Θεοδωράκης", CodePage::Windows1253), "")});
    const QString file = write(original);
    const CliRun preview = runCli({"fix-encoding", "--preview", file});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    // The old value is printed as Latin-1 reads it, so the user sees the garbled text beside the
    // proposed one. The note in brackets says that the frame does not exist yet.
    EXPECT_EQ(preview.out, file + ": windows-1253\n  TIT2: (new, from ID3v1 \"" +
                               QString::fromLatin1(in("Μίκης Θεοδωράκης", CodePage::Windows1253)) +
                               "\") \"" + QString::fromUtf8("Μίκης Θεοδωράκης") + "\"\n");
    EXPECT_EQ(readFile(file), original);

    const CliRun run = runCli({"fix-encoding", "--codepage", "cp1253", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(load(file)->GetFrameText("TIT2"), "Μίκης Θεοδωράκης");
    // A second preview finds the Unicode frame and has nothing to offer.
    EXPECT_EQ(runCli({"fix-encoding", "--preview", file}).out, file + ": unchanged\n");
}

TEST_F(EncodingFixTest, CommandRefusesBadOptions)
{
    // The name latin1 is known to CodePageByName, yet the command refuses it as a source, since
    // reading Latin-1 as Latin-1 would change nothing.
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"fix-encoding", "--codepage", "ebcdic", "a.mp3"}, "Unknown code page \"ebcdic\""},
        {{"fix-encoding", "--codepage", "latin1", "a.mp3"}, "Unknown code page"},
        {{"fix-encoding", "--codepage", "koi8-r", "--auto", "a.mp3"}, "not both"},
        {{"fix-encoding", "--preview"}, "needs at least one file"},
        {{"fix-encoding", "--bogus", "a.mp3"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        // Wrong usage exits with 2, which keeps it apart from the 1 for a file that failed.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // A file that cannot be read fails the run.
    EXPECT_EQ(runCli({"fix-encoding", dir.path() + "/none.mp3"}).exitCode, 1);
}

} // namespace
