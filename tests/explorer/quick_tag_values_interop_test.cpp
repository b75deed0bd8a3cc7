// The quick tag editor's writes, read back by mutagen: only the fields the user changed reach
// the file; every other frame, the cover included, and the audio stay byte for byte.
#include "explorer/quick_tag_values.h"
#include "support/peer_tools.h"
#include "support/test_home.h"
#include "tagging/tag_writer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Joined at compile time, so ORVANE_TEST_DATA must be a string literal. The file carries neither
// kind of tag, which the new-tag test asserts before it relies on it.
const QString kPlain = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

// Runs a script passed with -c; args arrive as sys.argv[1] onwards. It waits up to a minute. A
// nonzero exit code is reported together with the script's error output, but through EXPECT, so
// the helper still returns what was printed and the test goes on.
QByteArray python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(pythonWithMutagen(), QStringList{"-c", script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A tagged file: text frames, a custom genre, a cover, a private frame, a user text, a comment,
// and an ID3v1 tag.
void makeTaggedFile(const QString& path)
{
    // The path need not exist: save creates the file, which then holds the two tags and no audio.
    // v1=2 makes an ID3v1 tag even where there was none, and v2_version=3 writes ID3v2.3. The
    // cover's data begins with the PNG signature and goes on through all 256 byte values, so a
    // byte changed in rewriting would show.
    python(R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON, TRCK, APIC, PRIV, TXXX, COMM
t = ID3()
t.add(TIT2(encoding=1, text="Old title"))
t.add(TPE1(encoding=1, text="Artist"))
t.add(TALB(encoding=0, text="Album"))
t.add(TCON(encoding=1, text="Synthwave"))
t.add(TRCK(encoding=0, text="3/12"))
t.add(APIC(encoding=0, mime="image/png", type=3, desc="front", data=b"\x89PNG\r\n\x1a\n" + bytes(range(256))))
t.add(PRIV(owner="org.example", data=b"\x00\x01\x02secret"))
t.add(TXXX(encoding=3, desc="MOOD", text="calm"))
t.add(COMM(encoding=1, lang="eng", desc="", text="a comment"))
t.save(sys.argv[1], v1=2, v2_version=3)
)",
           {path});
}

// Every frame as mutagen sees it (its repr, which holds the bytes of binary frames), the
// ID3v1 fields, and a hash of the audio between the tags.
QJsonObject readBack(const QString& path)
{
    // The tag size is stored as four bytes of seven bits: 0, 0, 2, 1 give 2 << 7 | 1 = 257, so the
    // audio starts at 10 + 257 = 267. An ID3v1 tag is the last 128 bytes, if they begin with TAG,
    // and is left out of the hash. Cover and private frames go in as repr because that includes
    // their bytes; other frames are compared by their text.
    return QJsonDocument::fromJson(python(R"(
import sys, json, hashlib
from mutagen.id3 import ID3, ID3NoHeaderError
path = sys.argv[1]
data = open(path, "rb").read()
start = 0
if data[:3] == b"ID3":
    s = data[6:10]
    start = 10 + (s[0] << 21 | s[1] << 14 | s[2] << 7 | s[3])
end = len(data) - 128 if data[-128:-125] == b"TAG" else len(data)
out = {"audio": hashlib.sha1(data[start:end]).hexdigest(), "frames": {}, "v1": None}
try:
    t = ID3(path)
    for key, frame in t.items():
        out["frames"][key] = repr(frame) if key[:4] in ("APIC", "PRIV") else str(frame)
except ID3NoHeaderError:
    pass
if end != len(data):
    v1 = data[-128:]
    out["v1"] = {"title": v1[3:33].rstrip(b"\0 ").decode("latin-1"),
                 "year": v1[93:97].rstrip(b"\0 ").decode("latin-1"), "genre": v1[127]}
print(json.dumps(out))
)",
                                             {path}))
        .object();
}

TagWriteOptions writeOptions(const ScopedOrvaneHome& home)
{
    TagWriteOptions options;
    // Points the writer's cache at the test's own home folder.
    options.commit.cacheFolder = home.path();
    return options;
}

} // namespace

TEST(QuickTagValues, ReadsTheFieldsTheEditorShows)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "a.mp3";
    makeTaggedFile(file);
    QuickTagFile loaded;
    ASSERT_TRUE(ReadQuickTagFile(file, TMP3Options(), loaded).ok());
    EXPECT_EQ(loaded.values.title, "Old title");
    // A custom genre is read as its name here; it is the editor that cannot show it, as the next
    // test explains.
    EXPECT_EQ(loaded.values.genre, "Synthwave");
    EXPECT_EQ(loaded.values.comment, "a comment");
    EXPECT_EQ(loaded.values.year, "");
    // "3/12" is split into number and total, with the save flag set because the file has a track.
    // There is no disc frame, so the disc's flag is off.
    EXPECT_EQ(loaded.values.track, (NumberPair{3, 12, true}));
    EXPECT_FALSE(loaded.values.disc.save);
    // The hex escape ends after 89 because P is not a hex digit, so the literal needs no
    // splitting.
    EXPECT_TRUE(loaded.cover.startsWith("\x89PNG"));
    EXPECT_TRUE(loaded.hasID3v1 && loaded.hasID3v2);

    // A file that is not there gives a failed result.
    QuickTagFile missing;
    EXPECT_FALSE(ReadQuickTagFile(home.path() + "none.mp3", TMP3Options(), missing).ok());
}

// QuickTagEdits takes three states: what the file holds, what the form showed and what it holds
// now. An edit is a difference between the last two. The genre is Synthwave in the file but empty
// in both shown and now, so it is not an edit and the frame stays; comparing now with loaded would
// erase it.
TEST(QuickTagValues, ApplyChangesOnlyTheEditedFieldsAndKeepsEverythingElse)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "a.mp3";
    makeTaggedFile(file);
    const QJsonObject before = readBack(file);
    QuickTagFile loaded;
    ASSERT_TRUE(ReadQuickTagFile(file, TMP3Options(), loaded).ok());
    // The genre list has no entry for a custom genre: the editor shows it empty.
    QuickTagValues shown = loaded.values;
    shown.genre.clear();
    // Starting from a copy of shown makes the title the one difference.
    QuickTagValues now = shown;
    now.title = "New title";

    // The braces stand for default targets, which cover both kinds of tag: the title is expected
    // in ID3v2 and ID3v1 below.
    const FileResult written =
        TagWriter(writeOptions(home), nullptr).Write(file, QuickTagEdits(loaded, shown, now, {}));
    ASSERT_TRUE(written.result.ok()) << written.result.text().toStdString();

    const QJsonObject after = readBack(file);
    EXPECT_EQ(after["audio"], before["audio"]);
    const QJsonObject frames = after["frames"].toObject();
    EXPECT_EQ(frames["TIT2"].toString(), "New title");
    EXPECT_EQ(after["v1"].toObject()["title"].toString(), "New title");
    // Untouched: the custom genre, the cover, private and user frames, the comment, no year.
    for (const QString& key : before["frames"].toObject().keys())
        if (key != "TIT2") {
            // The loop goes through the frames from before, so a lost frame fails too: a missing
            // key gives an undefined value, which equals no stored text. Frames that were added
            // would pass unnoticed, hence the separate check for year frames.
            EXPECT_EQ(frames[key], before["frames"].toObject()[key]) << key.toStdString();
        }
    // Both names are checked because mutagen turns the ID3v2.3 year frame, TYER, into TDRC when it
    // loads a tag.
    EXPECT_FALSE(frames.contains("TDRC") || frames.contains("TYER"));
    EXPECT_EQ(after["v1"].toObject()["year"].toString(), "");
}

TEST(QuickTagValues, ANewTagGetsEveryFieldThatHasAValueAndAnEmptyYearStaysEmpty)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "plain.mp3";
    ASSERT_TRUE(QFile::copy(kPlain, file));
    // QFile::copy takes over the permissions of the source, so a copy of read-only test data could
    // not be written to.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QJsonObject before = readBack(file);
    QuickTagFile loaded;
    ASSERT_TRUE(ReadQuickTagFile(file, TMP3Options(), loaded).ok());
    // The test is about making new tags, so it stops here if the file already has one.
    ASSERT_FALSE(loaded.hasID3v1 || loaded.hasID3v2);
    // The loaded values are passed as shown below, so the four fields set here are the edits.
    QuickTagValues now = loaded.values;
    now.artist = "Marta Vell";
    now.genre = "Jazz";
    now.remix = "Club mix";
    now.track = {4, 9, true};

    QuickTagTargets both;
    const FileResult written = TagWriter(writeOptions(home), nullptr)
                                   .Write(file, QuickTagEdits(loaded, loaded.values, now, both));
    ASSERT_TRUE(written.result.ok()) << written.result.text().toStdString();
    const QJsonObject after = readBack(file);
    EXPECT_EQ(after["audio"], before["audio"]);
    const QJsonObject frames = after["frames"].toObject();
    EXPECT_EQ(frames["TPE1"].toString(), "Marta Vell");
    EXPECT_EQ(frames["TCON"].toString(), "Jazz");
    EXPECT_EQ(frames["TPE4"].toString(), "Club mix");
    EXPECT_EQ(frames["TRCK"].toString(), "4/9");
    // The title was left empty, and an empty field gets no frame in a new tag.
    EXPECT_FALSE(frames.contains("TDRC") || frames.contains("TYER") || frames.contains("TIT2"));
    // ID3v1 stores the genre as a one-byte number, so the name has to be looked up in the genre
    // table on writing.
    EXPECT_EQ(after["v1"].toObject()["genre"].toInt(), 8); // Jazz
    EXPECT_EQ(after["v1"].toObject()["year"].toString(), "");
}

// Three fields are changed with the ID3v1 target off. ID3v2 takes the new title and the free genre
// and loses its comment, while the ID3v1 tag keeps its old title.
TEST(QuickTagValues, OnlyTheChosenTagsAreWrittenAndClearedFieldsAreRemoved)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "a.mp3";
    makeTaggedFile(file);
    QuickTagFile loaded;
    ASSERT_TRUE(ReadQuickTagFile(file, TMP3Options(), loaded).ok());
    QuickTagValues now = loaded.values;
    now.title = "Only v2";
    // Clearing a field that had a value is an edit that removes the frame, in contrast to a field
    // that was empty all along.
    now.comment.clear();
    now.genre = "Unknown genre";

    QuickTagTargets v2Only;
    v2Only.id3v1 = false;
    ASSERT_TRUE(TagWriter(writeOptions(home), nullptr)
                    .Write(file, QuickTagEdits(loaded, loaded.values, now, v2Only))
                    .result.ok());
    const QJsonObject after = readBack(file);
    const QJsonObject frames = after["frames"].toObject();
    EXPECT_EQ(frames["TIT2"].toString(), "Only v2");
    EXPECT_EQ(frames["TCON"].toString(), "Unknown genre");
    // mutagen's key for a comment is COMM, description and language joined by colons; the
    // description is empty here, hence the two colons.
    EXPECT_FALSE(frames.contains("COMM::eng"));
    EXPECT_EQ(after["v1"].toObject()["title"].toString(), "Old title");
}
