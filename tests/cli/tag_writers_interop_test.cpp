// Files as the tag writers users have leave them (lame, ffmpeg, mutagen), read by `info --json`
// and changed by `set` in the settings' version, as version 3 and as version 4, then read back
// by mutagen and TagLib: the values agree with the peers', every other frame is kept and the
// audio is untouched.
#include "cli_helpers.h"
#include "support/test_home.h"
#include "tag_writers_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tagwriters;

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// "" writes the version the settings name (4 unless "CompatibleMode" is on).
const QStringList kModes = {"", "--v23", "--v24"};

class TagWritersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(pythonWithMutagen().isEmpty()) << "python3 with mutagen is needed";
        ASSERT_FALSE(PlainMp3().isEmpty()) << "ffmpeg and lame are needed";
    }

    // A copy of the plain MP3 tagged by a mutagen script (the file's path is sys.argv[1]).
    QString mutagenFixture(const QString& name, const char* script)
    {
        const QString path = home.path() + name + ".mp3";
        EXPECT_TRUE(QFile::copy(PlainMp3(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(RunMutagen(script, {path})) << name.toStdString();
        return path;
    }

    QJsonObject info(const QString& file)
    {
        ProcessResult r = runCli({"info", "--json", file}, home.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(r.out);
        return doc.isArray() ? doc.array().first().toObject() : doc.object();
    }

    // A copy of the fixture changed by set in the mode.
    QString setCopy(const QString& fixture, const QString& mode, const QStringList& args)
    {
        const QString copy = home.path() + QFileInfo(fixture).completeBaseName() + "_" +
                             (mode.isEmpty() ? QString("plain") : mode.mid(2)) + ".mp3";
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(fixture, copy));
        QStringList command{"set"};
        if (!mode.isEmpty())
            command << mode;
        command << copy << args;
        ProcessResult r = runCli(command, home.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return copy;
    }

    ScopedOrvaneHome home;
};

QStringList textOf(const MutagenView& view, const QString& key)
{
    QStringList out;
    for (const auto& v : view.frames[key].toObject()["text"].toArray())
        out.append(v.toString());
    return out;
}

// The values of the raw frame with the id ("values" of MutagenView::raw).
QStringList rawValues(const MutagenView& view, const QString& id)
{
    for (const auto& f : view.raw)
        if (f.toObject()["id"].toString() == id) {
            QStringList out;
            for (const auto& v : f.toObject()["values"].toArray())
                out.append(v.toString());
            return out;
        }
    return {"<no " + id + ">"};
}

// The frames of before that after does not hold with the same bytes.
QStringList changedOrLost(const MutagenView& before, const MutagenView& after)
{
    const QStringList kept = RawFrames(after);
    QStringList out;
    for (const QString& frame : RawFrames(before))
        if (!kept.contains(frame))
            out.append(frame.section('=', 0, 0));
    return out;
}

std::string str(const QStringList& list)
{
    return list.join(" | ").toStdString();
}

} // namespace

// lame writes an ID3v1 tag without a year or a track number; another field changed, the tag
// still has neither (no year "0", no track 255).
TEST_F(TagWritersTest, AnID3v1TagWithoutYearOrTrackKeepsNeither)
{
    const QString fixture = home.path() + "lame.mp3";
    ASSERT_FALSE(
        Output("lame", {"--quiet", "-b", "64", "--tt", "Lame Title", "--ta", "Lame Artist", "--tl",
                        "Lame Album", "--tc", "Lame comment", "--add-id3v2", ToneWav(), fixture})
            .isNull());
    const QByteArray record = Version1Record(fixture);
    ASSERT_EQ(record.size(), 128);
    ASSERT_EQ(record.mid(93, 4), QByteArray(4, '\0'));

    const QJsonObject before = info(fixture);
    EXPECT_EQ(before["year"].toString(), "");
    EXPECT_EQ(before["track"].toString(), "");
    EXPECT_EQ(before["comment"].toString(), "Lame comment");
    EXPECT_EQ(before["id3v1"].toObject()["year"].toString(), "");
    EXPECT_EQ(before["id3v1"].toObject()["track"].toString(), "");

    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--title", "Changed"});
        const QByteArray written = Version1Record(file);
        ASSERT_EQ(written.size(), 128);
        EXPECT_EQ(written.mid(93, 4), QByteArray(4, '\0'));
        EXPECT_EQ(written[125], '\0');
        EXPECT_EQ(written[126], '\0');

        const MutagenView view = ReadWithMutagen(file);
        ASSERT_TRUE(view.hasV1);
        EXPECT_EQ(view.v1["TIT2"].toString(), "Changed");
        EXPECT_FALSE(view.v1.contains("TDRC")) << view.v1["TDRC"].toString().toStdString();
        EXPECT_FALSE(view.v1.contains("TRCK")) << view.v1["TRCK"].toString().toStdString();
        EXPECT_EQ(view.v1["TPE1"].toString(), "Lame Artist");
        const QStringList v1 = ReadWithTagLib(file, true);
        EXPECT_TRUE(v1.contains("title\tChanged")) << str(v1);
        EXPECT_TRUE(v1.contains("year\t0")) << str(v1);
        EXPECT_TRUE(v1.contains("track\t0")) << str(v1);
        EXPECT_TRUE(v1.contains("comment\tLame comment")) << str(v1);

        EXPECT_EQ(textOf(view, "TIT2"), QStringList{"Changed"});
        EXPECT_EQ(textOf(view, "TPE1"), QStringList{"Lame Artist"});
        EXPECT_EQ(view.comments[""].toString(), "Lame comment");
        EXPECT_TRUE(view.frames.contains("TSSE"));
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
        const QJsonObject after = info(file);
        EXPECT_EQ(after["year"].toString(), "");
        EXPECT_EQ(after["track"].toString(), "");
    }
}

// Encoders put iTunes' normalisation comments before the real one (mutagen writes shorter frames
// first, so the long comment comes last); iTunes and most taggers add TCMP, TSO2 and GRP1; a
// version 3 genre can name two genres by reference.
TEST_F(TagWritersTest, ITunesStyleCommentsGenresAndTextFrames)
{
    const QString fixture = mutagenFixture("itunes", R"py(
import sys
from mutagen.id3 import ID3
from mutagen.id3._frames import *
t = ID3()
t.add(TIT2(encoding=1, text=["Song"]))
t.add(TPE1(encoding=1, text=["Singer"]))
t.add(COMM(encoding=0, lang="eng", desc="iTunNORM", text=[" 00000A1B 00000B2C 00003C4D"]))
t.add(COMM(encoding=0, lang="eng", desc="iTunSMPB", text=[" 00000000 00000210 000007E4"]))
t.add(COMM(encoding=1, lang="eng", desc="", text=["Real comment, longer than the values of iTunes"]))
t.add(TCMP(encoding=0, text=["1"]))
t.add(TSO2(encoding=1, text=["Artists, The"]))
t.add(GRP1(encoding=1, text=["Grouping"]))
t.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="Front",
           data=b"\xff\xd8\xff\xe0" + bytes(range(256)) * 8))
t.update_to_v23()
t.add(TCON(encoding=0, text=["(17)(18)"]))
t.save(sys.argv[1], v2_version=3)
)py");
    const MutagenView theirs = ReadWithMutagen(fixture);
    ASSERT_EQ(theirs.genres, (QStringList{"Rock", "Techno"}));
    QStringList comments;
    for (const auto& f : theirs.raw)
        if (f.toObject()["id"].toString() == "COMM")
            comments.append(f.toObject()["hex"].toString());
    ASSERT_EQ(comments.size(), 3);
    ASSERT_TRUE(comments[0].contains(QByteArray("iTunNORM").toHex())) << comments[0].toStdString();
    const QStringList taglib = ReadWithTagLib(fixture);
    EXPECT_TRUE(taglib.contains("TCON\tRock|Techno") || taglib.contains("TCON\t17|18"))
        << str(taglib);

    const QJsonObject before = info(fixture);
    EXPECT_EQ(before["comment"].toString(), theirs.comments[""].toString());
    EXPECT_EQ(before["genre"].toString(), theirs.genres.join("/"));
    QJsonObject texts;
    for (const auto& f : before["id3v2"].toObject()["frames"].toArray())
        texts[f.toObject()["id"].toString()] = f.toObject()["text"];
    EXPECT_EQ(texts["TCMP"].toString(), "1");
    EXPECT_EQ(texts["TSO2"].toString(), "Artists, The");
    EXPECT_EQ(texts["GRP1"].toString(), "Grouping");

    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--comment", "New comment"});
        const QJsonObject after = info(file);
        EXPECT_EQ(after["comment"].toString(), "New comment");
        EXPECT_EQ(after["genre"].toString(), "Rock/Techno");

        const MutagenView ours = ReadWithMutagen(file);
        EXPECT_EQ(ours.version, mode == "--v23" ? 3 : 4);
        EXPECT_EQ(ours.comments[""].toString(), "New comment");
        EXPECT_EQ(ours.comments["iTunNORM"], theirs.comments["iTunNORM"]);
        EXPECT_EQ(ours.comments["iTunSMPB"], theirs.comments["iTunSMPB"]);
        EXPECT_EQ(ours.genres, theirs.genres);
        EXPECT_EQ(ours.frames["APIC:Front"], theirs.frames["APIC:Front"]);
        // Only the comment changed: every other frame keeps its bytes, in either version.
        EXPECT_EQ(changedOrLost(theirs, ours), QStringList{"COMM"});
        const QStringList lines = ReadWithTagLib(file);
        EXPECT_TRUE(lines.contains("COMM\teng\t\tNew comment")) << str(lines);
        EXPECT_TRUE(lines.contains("TCMP\t1")) << str(lines);
        EXPECT_TRUE(lines.contains("TSO2\tArtists, The")) << str(lines);
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
    }
}

// A file whose only comment has a description: the comment set is the one shown afterwards.
TEST_F(TagWritersTest, ACommentWithADescriptionIsTheOneShownAndChanged)
{
    const QString fixture = mutagenFixture("described", R"py(
import sys
from mutagen.id3 import ID3
from mutagen.id3._frames import *
t = ID3()
t.add(TIT2(encoding=3, text=["Song"]))
t.add(COMM(encoding=3, lang="eng", desc="Tagged", text=["Old"]))
t.save(sys.argv[1], v2_version=4)
)py");
    EXPECT_EQ(info(fixture)["comment"].toString(), "Old");
    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--comment", "New"});
        EXPECT_EQ(info(file)["comment"].toString(), "New");
        const MutagenView ours = ReadWithMutagen(file);
        QStringList comments;
        for (const auto& c : ours.comments)
            comments.append(c.toString());
        EXPECT_TRUE(comments.contains("New")) << str(comments);
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
    }
}

// ffmpeg writes the date it is given, time included, into a version 4 TDRC (and no ID3v1 tag
// here, so that the year can only come from it).
TEST_F(TagWritersTest, ARecordingTimeWithATimeOfDay)
{
    const QString fixture = home.path() + "ffmpeg.mp3";
    ASSERT_FALSE(
        Output("ffmpeg", {"-v", "error", "-i", ToneWav(), "-c:a", "libmp3lame", "-b:a", "64k",
                          "-metadata", "title=FF Title", "-metadata", "date=2004-05-06T12:30",
                          "-metadata", "comment=FF comment", fixture})
            .isNull());
    const MutagenView theirs = ReadWithMutagen(fixture);
    ASSERT_FALSE(theirs.hasV1);
    ASSERT_EQ(textOf(theirs, "TDRC"), QStringList{"2004-05-06 12:30"});
    EXPECT_EQ(info(fixture)["year"].toString(), "2004");

    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--title", "Changed"});
        EXPECT_EQ(info(file)["year"].toString(), "2004");
        const MutagenView ours = ReadWithMutagen(file);
        // In version 3 the date and time go to TYER, TDAT and TIME (mutagen joins them again,
        // adding the seconds).
        if (mode == "--v23") {
            EXPECT_EQ(rawValues(ours, "TYER"), QStringList{"2004"});
            EXPECT_EQ(rawValues(ours, "TDAT"), QStringList{"0605"});
            EXPECT_EQ(rawValues(ours, "TIME"), QStringList{"1230"});
            EXPECT_EQ(textOf(ours, "TDRC"), QStringList{"2004-05-06 12:30:00"});
        } else {
            EXPECT_EQ(changedOrLost(theirs, ours), QStringList{"TIT2"});
        }
        EXPECT_EQ(textOf(ours, "TSSE"), textOf(theirs, "TSSE"));
        EXPECT_EQ(ours.frames["TXXX:comment"], theirs.frames["TXXX:comment"]);
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
    }
}

// A version 4 tag with frames and forms version 3 does not have, written as version 3 and 4.
TEST_F(TagWritersTest, Version4FramesAndTextsInAVersion3Tag)
{
    const QString fixture = mutagenFixture("v24", R"py(
import sys
from mutagen.id3 import ID3
from mutagen.id3._frames import *
t = ID3()
t.add(TIT2(encoding=3, text=["Ünïcode ✓"]))
t.add(TPE1(encoding=3, text=["Artist A", "Artist B"]))
t.add(TCON(encoding=3, text=["Rock", "Techno"]))
t.add(TDRC(encoding=3, text=["2001-02-03"]))
t.add(TDRL(encoding=3, text=["2005"]))
t.add(TMOO(encoding=3, text=["Calm ☕"]))
t.add(TIPL(encoding=3, people=[["producer", "Bob"]]))
t.add(TMCL(encoding=3, people=[["guitar", "Ann"]]))
t.add(TSOP(encoding=3, text=["Sort"]))
t.add(USLT(encoding=3, lang="eng", desc="", text="line one\r\nline two ✓"))
t.add(COMM(encoding=3, lang="eng", desc="", text=["Comment ✓"]))
t.add(RVA2(desc="track", channel=1, gain=-2.5, peak=0.5))
t.add(APIC(encoding=3, mime="image/png", type=3, desc="Cover ✓", data=b"\x89PNG" + bytes(300)))
t.save(sys.argv[1], v2_version=4)
)py");
    const MutagenView theirs = ReadWithMutagen(fixture);
    const QJsonObject before = info(fixture);
    EXPECT_EQ(before["artist"].toString(), textOf(theirs, "TPE1").join("/"));
    EXPECT_EQ(before["genre"].toString(), theirs.genres.join("/"));
    EXPECT_EQ(before["year"].toString(), "2001");
    EXPECT_EQ(before["comment"].toString(), "Comment ✓");

    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--album", "New Album"});
        const QJsonObject after = info(file);
        EXPECT_EQ(after["artist"].toString(), "Artist A/Artist B");
        EXPECT_EQ(after["genre"].toString(), "Rock/Techno");
        EXPECT_EQ(after["year"].toString(), "2001");
        EXPECT_EQ(after["comment"].toString(), "Comment ✓");
        EXPECT_EQ(after["album"].toString(), "New Album");

        const MutagenView ours = ReadWithMutagen(file);
        // Line ends are never converted, whatever the encoding becomes.
        EXPECT_EQ(ours.frames["USLT::eng"], theirs.frames["USLT::eng"]);
        const QStringList lines = ReadWithTagLib(file);
        EXPECT_TRUE(lines.contains("USLT\teng\t\tline one\\r\\nline two ✓")) << str(lines);
        EXPECT_EQ(ours.frames["APIC:Cover ✓"], theirs.frames["APIC:Cover ✓"]);
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
        if (mode != "--v23") {
            // Nothing but the album changed.
            EXPECT_TRUE(changedOrLost(theirs, ours).isEmpty()) << str(changedOrLost(theirs, ours));
            continue;
        }
        EXPECT_EQ(ours.version, 3);
        const QStringList ids = RawIds(ours);
        for (const char* v4only : {"TDRC", "TDRL", "TMOO", "TIPL", "TMCL", "RVA2"})
            EXPECT_FALSE(ids.contains(v4only)) << v4only << " in " << str(ids);
        // Every text in an encoding of version 3, several values joined with "/".
        for (const auto& f : ours.raw) {
            const QJsonObject frame = f.toObject();
            if (!frame.contains("enc"))
                continue;
            EXPECT_LE(frame["enc"].toInt(), 1) << frame["id"].toString().toStdString();
            if (frame["id"].toString() != "IPLS") {
                EXPECT_EQ(frame["values"].toArray().size(), 1)
                    << frame["id"].toString().toStdString();
            }
        }
        EXPECT_EQ(rawValues(ours, "TPE1"), QStringList{"Artist A/Artist B"});
        EXPECT_EQ(rawValues(ours, "TCON"), QStringList{"Rock/Techno"});
        EXPECT_EQ(rawValues(ours, "TIT2"), QStringList{"Ünïcode ✓"});
        EXPECT_EQ(rawValues(ours, "TSOP"), QStringList{"Sort"});
        EXPECT_EQ(rawValues(ours, "IPLS"), (QStringList{"producer", "Bob", "guitar", "Ann"}));
        EXPECT_EQ(textOf(ours, "TXXX:RELEASETIME"), QStringList{"2005"});
        EXPECT_EQ(textOf(ours, "TXXX:MOOD"), QStringList{"Calm ☕"});
        EXPECT_EQ(textOf(ours, "TDRC"), textOf(theirs, "TDRC"));
        EXPECT_EQ(ours.comments[""], theirs.comments[""]);
        EXPECT_TRUE(lines.contains("TPE1\tArtist A/Artist B")) << str(lines);
    }
}

// A version 3 tag with frames version 4 does not have, and new recording years over its date.
TEST_F(TagWritersTest, Version3FramesInAVersion4TagAndNewRecordingYears)
{
    const QString fixture = mutagenFixture("v23", R"py(
import sys
from mutagen.id3 import ID3
from mutagen.id3._frames import *
t = ID3()
t.add(TIT2(encoding=1, text=["Old Song"]))
t.add(TDRC(encoding=1, text=["1999-05-06T12:30"]))
t.add(TDOR(encoding=1, text=["1990"]))
t.add(TIPL(encoding=1, people=[["producer", "Bob"]]))
t.update_to_v23()
t.add(TRDA(encoding=1, text=["June 5th"]))
t.save(sys.argv[1], v2_version=3)
)py");
    const MutagenView theirs = ReadWithMutagen(fixture);
    QStringList stored = RawIds(theirs);
    stored.sort();
    ASSERT_EQ(stored, (QStringList{"IPLS", "TDAT", "TIME", "TIT2", "TORY", "TRDA", "TYER"}));
    EXPECT_EQ(info(fixture)["year"].toString(), "1999");

    for (const QString& mode : kModes) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = setCopy(fixture, mode, {"--title", "Changed"});
        const MutagenView ours = ReadWithMutagen(file);
        EXPECT_EQ(info(file)["year"].toString(), "1999");
        // Mutagen adds seconds to a time it joins from TYER, TDAT and TIME.
        EXPECT_EQ(textOf(ours, "TDRC").join("").left(16), textOf(theirs, "TDRC").join("").left(16));
        EXPECT_EQ(textOf(ours, "TDOR"), textOf(theirs, "TDOR"));
        EXPECT_EQ(ours.frames["TIPL"], theirs.frames["TIPL"]);
        EXPECT_EQ(AudioHash(file), AudioHash(fixture));
        if (mode == "--v23") {
            EXPECT_EQ(changedOrLost(theirs, ours), QStringList{"TIT2"});
            continue;
        }
        const QStringList ids = RawIds(ours);
        for (const char* v3only : {"IPLS", "TDAT", "TIME", "TORY", "TRDA", "TYER"})
            EXPECT_FALSE(ids.contains(v3only)) << v3only << " in " << str(ids);
        EXPECT_EQ(rawValues(ours, "TDRC"), QStringList{"1999-05-06T12:30"});
        EXPECT_EQ(rawValues(ours, "TDOR"), QStringList{"1990"});
        EXPECT_EQ(rawValues(ours, "TIPL"), (QStringList{"producer", "Bob"}));
        EXPECT_EQ(textOf(ours, "TXXX:RECORDINGDATES"), QStringList{"June 5th"});
    }

    // A new year replaces the whole recording date: no day or time of the old one is left.
    for (const QString& mode : kModes) {
        SCOPED_TRACE(("year " + mode).toStdString());
        const QString file = setCopy(fixture, mode, {"--year", "2010"});
        EXPECT_EQ(info(file)["year"].toString(), "2010");
        const MutagenView ours = ReadWithMutagen(file);
        EXPECT_EQ(textOf(ours, "TDRC"), QStringList{"2010"});
        const QStringList ids = RawIds(ours);
        EXPECT_FALSE(ids.contains("TDAT")) << str(ids);
        EXPECT_FALSE(ids.contains("TIME")) << str(ids);
        EXPECT_TRUE(ReadWithTagLib(file).contains("TDRC\t2010")) << str(ReadWithTagLib(file));
    }
}
