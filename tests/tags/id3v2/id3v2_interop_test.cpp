/*
 * Checks ID3v2 tags against two other implementations, mutagen and TagLib. For writing, fillTag
 * fills a tag, Render turns it into bytes, and these are put in front of silent MPEG frames for a
 * peer program to read and print. For reading, mutagen writes the files and TID32Object loads
 * them. Peers are started through run(), and their printed output is what gets compared. The tests
 * are run once for version 2.3 and once for 2.4, given by the test parameter.
 */
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "support/peer_tools.h"

#include <gtest/gtest.h>

using namespace id3v2test;

namespace {

const QString kPython = pythonWithMutagen();

// Every frame as mutagen sees it, without its translation to version 4 names.
const char* kMutagenDump = R"(
import sys, json
from mutagen.id3 import ID3
t = ID3(sys.argv[1], translate=False)
out = {"version": t.version[1], "frames": []}
for f in t.values():
    d = {"id": f.FrameID}
    for attr in ("lang", "desc", "text", "url", "mime", "type", "email", "rating", "count", "data"):
        if not hasattr(f, attr):
            continue
        v = getattr(f, attr)
        if attr == "data":
            v = len(v)
        elif attr == "text":
            v = [str(x) for x in v] if isinstance(v, list) else str(v)
        elif attr == "type":
            v = int(v)
        d[attr] = v
    out["frames"].append(d)
print(json.dumps(out, ensure_ascii=False))
)";

// The text frames use different encodings (0 is Latin-1, 1 is UTF-16, 3 is UTF-8), so our reader
// meets more than one. For version 3 the frames are converted before saving, because TDRC belongs
// to version 4 and its date has to be split into the older frames. The picture is two marker bytes
// and 2000 more, which gives the 2002 expected by the reading test.
const char* kMutagenWrite = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TRCK, TCON, TDRC, COMM, USLT, TXXX, WXXX, APIC, POPM, PCNT
t = ID3()
t.add(TIT2(encoding=3, text=["Café 日本"]))
t.add(TPE1(encoding=1, text=["Björk"]))
t.add(TRCK(encoding=0, text=["3/12"]))
t.add(TCON(encoding=0, text=["(17)Live"]))
t.add(TDRC(encoding=0, text=["2001-05-03"]))
t.add(COMM(encoding=1, lang="deu", desc="Notiz", text=["Grüße"]))
t.add(USLT(encoding=3, lang="eng", desc="", text="a\nb"))
t.add(TXXX(encoding=3, desc="MOOD", text=["calm ☕"]))
t.add(WXXX(encoding=1, desc="Home ✓", url="http://example.org/x"))
t.add(APIC(encoding=3, mime="image/jpeg", type=3, desc="Front", data=b"\xff\xd8" + b"x" * 2000))
t.add(POPM(email="me@example.org", rating=196, count=7))
t.add(PCNT(count=42))
if sys.argv[2] == "3":
    t.update_to_v23()
t.save(sys.argv[1], v2_version=int(sys.argv[2]))
)";

// Writes tags in the shapes other writers produce into files of silence, one file per shape.
const char* kMutagenOddShapes = R"(
import os, struct, sys, zlib
from mutagen.id3 import ID3
from mutagen.id3._frames import *
out = sys.argv[1]
silence = (b"\xff\xfb\x90\x00" + bytes(413)) * 10
def ss(n): return bytes([(n >> 21) & 0x7f, (n >> 14) & 0x7f, (n >> 7) & 0x7f, n & 0x7f])
def unsync(b):
    r = bytearray()
    for i, c in enumerate(b):
        r.append(c)
        if c == 0xff and (i + 1 == len(b) or b[i + 1] == 0 or b[i + 1] >= 0xe0): r.append(0)
    return bytes(r)
def f3(i, body, fl=b"\0\0"): return i.encode() + struct.pack(">I", len(body)) + fl + body
def f4(i, body, fl=b"\0\0"): return i.encode() + ss(len(body)) + fl + body
def tag(ver, body, flags=0, footer=False):
    t = b"ID3" + bytes([ver, 0, flags]) + ss(len(body)) + body
    return t + (b"3DI" + bytes([ver, 0, flags]) + ss(len(body)) if footer else b"")
def write(name, data): open(os.path.join(out, name), "wb").write(data + silence)
def rich(enc):
    t = ID3()
    t.add(TIT2(encoding=enc, text=["Tïtle 日本"]))
    t.add(TPE1(encoding=enc, text=["One", "Two"]))
    t.add(TRCK(encoding=0, text=["03/12"]))
    t.add(TDRC(encoding=0, text=["2001-05-03T10:20"]))
    t.add(COMM(encoding=enc, lang="eng", desc="", text=["plain"]))
    t.add(COMM(encoding=enc, lang="deu", desc="Notiz", text=["Grüße"]))
    t.add(TXXX(encoding=enc, desc="MOOD", text=["calm"]))
    t.add(TXXX(encoding=enc, desc="Ключ", text=["значение"]))
    t.add(USLT(encoding=enc, lang="eng", desc="v1", text="a\nb"))
    t.add(USLT(encoding=enc, lang="fra", desc="v2", text="x\ny"))
    jpeg, png = b"\xff\xd8" + bytes(range(256)) * 4, b"\x89PNG" + b"\xff\x00" * 300
    t.add(APIC(encoding=enc, mime="image/jpeg", type=3, desc="Front", data=jpeg))
    t.add(APIC(encoding=enc, mime="image/png", type=4, desc="Back ü", data=png))
    t.add(WXXX(encoding=enc, desc="shop", url="http://e.org/s"))
    t.add(WOAR(url="http://e.org/a"))
    t.add(WOAR(url="http://e.org/b"))
    t.add(POPM(email="a@b", rating=128, count=3))
    t.add(TCMP(encoding=0, text=["1"]))
    t.add(TSO2(encoding=enc, text=["Sort"]))
    t.add(GRP1(encoding=enc, text=["Group"]))
    t.add(TIPL(encoding=enc, people=[["producer", "Bob"], ["mix", "Ann"]]))
    t.add(UFID(owner="http://musicbrainz.org", data=b"abc-123"))
    t.add(PRIV(owner="WM/Provider", data=b"\x00\x01\x02"))
    t.add(GEOB(encoding=enc, mime="text/plain", filename="f.txt", desc="d", data=b"hello"))
    return t
for name, enc, ver in (("rich_v23_utf16", 1, 3), ("rich_v24_utf8", 3, 4),
                       ("rich_v24_utf16be", 2, 4)):
    path = os.path.join(out, name + ".mp3")
    open(path, "wb").write(silence)
    t = rich(enc)
    if ver == 3: t.update_to_v23()
    t.save(path, v2_version=ver)
apic = b"\0image/jpeg\0\x03cover\0" + b"\xff\xd8\xff\xe0" + bytes(range(256)) * 2 + b"\xff"
title = b"\0Hello"
write("unsynchronised_v23.mp3", tag(3, unsync(f3("TIT2", title) + f3("APIC", apic)), 0x80))
unsynced = f4("APIC", ss(len(apic)) + unsync(apic), b"\0\x03")
write("frame_unsync_v24.mp3", tag(4, f4("TIT2", title) + unsynced))
frames3 = f3("TIT2", title) + f3("TALB", b"\0Alb")
ext3 = struct.pack(">IHI", 10, 0x8000, 20) + struct.pack(">I", zlib.crc32(frames3))
write("extended_crc_v23.mp3", tag(3, ext3 + frames3 + bytes(20), 0x40))
frames4 = f4("TIT2", title) + f4("TALB", b"\0Alb")
crc = zlib.crc32(frames4)
ext4 = ss(12) + b"\x01\x20\x05" + ss(crc >> 7) + bytes([crc & 0x7f])
write("extended_footer_v24.mp3", tag(4, ext4 + frames4, 0x50, footer=True))
packed = zlib.compress(b"\0Compressed title")
album3, album4 = f3("TALB", b"\0Alb"), f4("TALB", b"\0Alb")
write("compressed_v23.mp3", tag(3, f3("TIT2", struct.pack(">I", 18) + packed, b"\0\x80") + album3))
write("compressed_v24.mp3", tag(4, f4("TIT2", ss(18) + packed, b"\0\x09") + album4))
)";

// Prints every frame in which two files differ, as mutagen reads them in one version, the text
// encoding aside (we may choose another one), and the zero seconds mutagen adds to a time it
// joins from a version 3 date. A version 3 tag holds several values joined with "/", as mutagen
// writes them there too.
const char* kMutagenCompare = R"(
import re, sys
from mutagen.id3 import ID3, TextFrame
def frames(path):
    t = ID3(path)
    if sys.argv[3] == "3": t.update_to_v23()
    d = {}
    for k, f in t.items():
        if hasattr(f, "encoding"): f.encoding = 0
        if sys.argv[3] == "3" and isinstance(f, TextFrame) and k[:4] != "TCON":
            f.text = ["/".join(str(x) for x in f.text)]
        d[k] = re.sub(r"( \d\d:\d\d):00'", r"\1'", repr(f))
    return d
a, b = frames(sys.argv[1]), frames(sys.argv[2])
for k in sorted(set(a) | set(b)):
    if a.get(k) != b.get(k): print(k, "theirs:", a.get(k), "ours:", b.get(k))
)";

// Failures are recorded without ending the test, so a caller can get output that is empty or
// incomplete. The exit code check matters most for the comparing script: no output means no
// differences there, and a script that crashed would otherwise look like a perfect match.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A few frames of MPEG-1 Layer III silence so that every peer takes the file for an MP3.
ByteVector silence()
{
    ByteVector out;
    for (int i = 0; i < 10; ++i) {
        // The header bytes below mean 128 kbit/s at 44.1 kHz without padding, and such a frame is
        // 144 * 128000 / 44100 = 417 bytes long, rounded down. With another length the next header
        // would not be where a reader looks for it.
        ByteVector frame(417, 0);
        frame[0] = 0xff;
        frame[1] = 0xfb;
        frame[2] = 0x90;
        frame[3] = 0x00;
        appendBytes(out, frame);
    }
    return out;
}

// The file is closed when the QFile goes out of scope, so its content is on disk before the caller
// hands the path to another program.
QString writeFile(const QTemporaryDir& dir, const QString& name, const ByteVector& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Marks a frame as present and hands back the same frame, so that the setters can follow in one
// expression.
template <class T> T& present(T& frame)
{
    frame.SetPresent(true);
    return frame;
}

// Sets the values that both writing tests expect to get back, so a change here has to be made in
// both. Single is used for frames a tag holds once, Append for those that may occur several times.
// "Café" fits into Latin-1 while "Björk 日本" does not, so the writer has to deal with both kinds of
// text.
void fillTag(TID32Object& tag)
{
    present(tag.Single<TTxtFrame>("TIT2")).SetText("Café");
    present(tag.Single<TTxtFrame>("TPE1")).SetText("Björk 日本");
    present(tag.Single<TTxtFrame>("TALB")).SetText("Album ✓");
    auto& track = present(tag.Single<TTxtTrackFrame>("TRCK"));
    track.SetNumber(3);
    track.SetTotal(12);
    auto& disc = present(tag.Single<TTxtTrackFrame>("TPOS"));
    disc.SetNumber(1);
    disc.SetTotal(2);
    // This frame does not go through present(), yet both writing tests look for it, so Single and
    // SetGenre have to be enough to get it written.
    tag.Single<TTCONFrame>("TCON").SetGenre("Rock", "Live");
    present(tag.Single<TTxtDateFrame2>("TDRC")).SetDate("2001", "05", "03");
    auto& comm = present(tag.Append<TCOMMFrame>("COMM"));
    comm.SetLanguage("deu");
    comm.SetDescription("Notiz");
    comm.SetText("Grüße 日本");
    auto& uslt = present(tag.Append<TUSLTFrame>("USLT"));
    uslt.SetLanguage("eng");
    // Lyrics are given with "\r\n" line ends; the peers must find plain "\n" in the file.
    uslt.SetLyrics("line one\r\nline two ü");
    auto& txxx = present(tag.Append<TTXXXFrame>("TXXX"));
    txxx.SetDescription("MOOD");
    txxx.SetValue("calm ☕");
    auto& wxxx = present(tag.Append<TWXXXFrame>("WXXX"));
    wxxx.SetDescription("Home ✓");
    wxxx.SetURL("http://example.org/x");
    present(tag.Single<TWebFrame>("WOAR")).SetText("http://example.org/artist");
    auto& popm = present(tag.Append<TPOPMFrame>("POPM"));
    popm.SetEmail("me@example.org");
    popm.SetRating(196);
    present(tag.Single<TPCNTFrame>("PCNT")).SetCounter(42);
    auto& apic = present(tag.Append<TAPICFrame>("APIC"));
    apic.SetMIMEType("image/png");
    apic.SetPictureType(3);
    apic.SetDescription("Front 日");
    ByteVector picture(3000);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 7);
    apic.SetPictureData(picture);
}

// Gives the first frame with the id. A missing one is reported here, and the empty object returned
// lets the remaining checks go on and fail without a crash.
QJsonObject frameOf(const QJsonArray& frames, const QString& id)
{
    for (const auto& f : frames)
        if (f.toObject()["id"].toString() == id)
            return f.toObject();
    ADD_FAILURE() << "mutagen has no frame " << id.toStdString();
    return {};
}

// The dump prints the text of a text frame as a list. Lyrics have a plain string there, so the
// tests read USLT without this helper.
QString first(const QJsonObject& frame)
{
    return frame["text"].toArray().first().toString();
}

// The parameter is the minor version, 3 or 4. It is cast straight to TID32WriteVersion, so the
// values of that enum have to stay equal to these numbers.
class ID32Interop : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(ID32Interop, MutagenReadsWhatWeWrite)
{
    const int version = GetParam();
    TID32Object tag;
    fillTag(tag);
    const auto rendered = tag.Render(static_cast<TID32WriteVersion>(version), 64);
    ASSERT_TRUE(rendered.Ok);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "ours.mp3", Cat({rendered.Bytes, silence()}));

    const QJsonObject doc =
        QJsonDocument::fromJson(run(kPython, {"-c", kMutagenDump, path})).object();
    EXPECT_EQ(doc["version"].toInt(), version);
    const QJsonArray frames = doc["frames"].toArray();
    EXPECT_EQ(first(frameOf(frames, "TIT2")), "Café");
    EXPECT_EQ(first(frameOf(frames, "TPE1")), "Björk 日本");
    EXPECT_EQ(first(frameOf(frames, "TALB")), "Album ✓");
    // Number and total were set separately and must be joined with a slash.
    EXPECT_EQ(first(frameOf(frames, "TRCK")), "3/12");
    EXPECT_EQ(first(frameOf(frames, "TPOS")), "1/2");
    // The genre name is written as its number in brackets with the refinement behind it, in both
    // versions.
    EXPECT_EQ(first(frameOf(frames, "TCON")), "(17)Live");
    // Version 3 has no single date frame: the year goes to TYER and the rest to TDAT as day and
    // month, so 3 May becomes "0305".
    if (version == 4) {
        EXPECT_EQ(first(frameOf(frames, "TDRC")), "2001-05-03");
    } else {
        EXPECT_EQ(first(frameOf(frames, "TYER")), "2001");
        EXPECT_EQ(first(frameOf(frames, "TDAT")), "0305");
    }
    const QJsonObject comm = frameOf(frames, "COMM");
    EXPECT_EQ(comm["lang"].toString(), "deu");
    EXPECT_EQ(comm["desc"].toString(), "Notiz");
    EXPECT_EQ(first(comm), "Grüße 日本");
    const QJsonObject uslt = frameOf(frames, "USLT");
    EXPECT_EQ(uslt["lang"].toString(), "eng");
    // The carriage return set in fillTag must not reach the file.
    EXPECT_EQ(uslt["text"].toString(), "line one\nline two ü");
    const QJsonObject txxx = frameOf(frames, "TXXX");
    EXPECT_EQ(txxx["desc"].toString(), "MOOD");
    EXPECT_EQ(first(txxx), "calm ☕");
    const QJsonObject wxxx = frameOf(frames, "WXXX");
    EXPECT_EQ(wxxx["desc"].toString(), "Home ✓");
    EXPECT_EQ(wxxx["url"].toString(), "http://example.org/x");
    EXPECT_EQ(frameOf(frames, "WOAR")["url"].toString(), "http://example.org/artist");
    const QJsonObject popm = frameOf(frames, "POPM");
    EXPECT_EQ(popm["email"].toString(), "me@example.org");
    EXPECT_EQ(popm["rating"].toInt(), 196);
    EXPECT_EQ(frameOf(frames, "PCNT")["count"].toInt(), 42);
    const QJsonObject apic = frameOf(frames, "APIC");
    EXPECT_EQ(apic["mime"].toString(), "image/png");
    EXPECT_EQ(apic["type"].toInt(), 3);
    EXPECT_EQ(apic["desc"].toString(), "Front 日");
    // The script replaces the picture by its length, so this compares the size and not the
    // content.
    EXPECT_EQ(apic["data"].toInt(), 3000);
}

TEST_P(ID32Interop, TagLibReadsWhatWeWrite)
{
    const int version = GetParam();
    TID32Object tag;
    fillTag(tag);
    const auto rendered = tag.Render(static_cast<TID32WriteVersion>(version));
    ASSERT_TRUE(rendered.Ok);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "ours.mp3", Cat({rendered.Bytes, silence()}));
    const QString dump = QString::fromUtf8(run(ORVANE_TAGLIB_DUMP, {path}));
    // The dump has one frame on each line with tabs between its fields. A line break inside a
    // value is printed as a backslash and an n, since it would otherwise split the frame here.
    const QStringList lines = dump.split('\n', Qt::SkipEmptyParts);
    // The whole line has to match, so an extra or missing field fails as well. The full dump is
    // added to the message because the expected line alone does not show what TagLib found.
    auto has = [&](const QString& line) {
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nin\n" << dump.toStdString();
    };
    has(QString("version\t%1").arg(version));
    has("TIT2\tCafé");
    has("TPE1\tBjörk 日本");
    has("TALB\tAlbum ✓");
    has("TRCK\t3/12");
    has("TPOS\t1/2");
    // This holds for version 3 too, where the file has TYER and TDAT: TagLib joins them into the
    // version 4 frame when it reads.
    has("TDRC\t2001-05-03");
    has("COMM\tdeu\tNotiz\tGrüße 日本");
    // The two tabs in a row stand around the description, which fillTag leaves unset.
    has("USLT\teng\t\tline one\\nline two ü");
    has("TXXX\tMOOD\tcalm ☕");
    has("WXXX\tHome ✓\thttp://example.org/x");
    has("WOAR\thttp://example.org/artist");
    // The last field is the play counter, which fillTag does not set.
    has("POPM\tme@example.org\t196\t0");
    // The counter is shown as its four raw bytes in hexadecimal: 42 is 0x2a.
    has("PCNT\t0000002a");
    has("APIC\timage/png\t3\tFront 日\t3000");
    // TagLib turns "(17)Live" into the genre name and the refinement.
    EXPECT_TRUE(lines.contains("TCON\tRock|Live") || lines.contains("TCON\t17|Live"))
        << dump.toStdString();
}

TEST_P(ID32Interop, WeReadWhatMutagenWrites)
{
    const int version = GetParam();
    QTemporaryDir dir;
    // The file starts without a tag; mutagen then puts one in front of the silence.
    const QString path = writeFile(dir, "theirs.mp3", silence());
    run(kPython, {"-c", kMutagenWrite, path, QString::number(version)});

    TID32Object tag;
    ASSERT_TRUE(tag.ReadFile(path.toStdString()));
    EXPECT_FALSE(tag.HasDecodeErrors());
    EXPECT_EQ(tag.ReadVersion(), version);
    EXPECT_EQ(tag.Find<TTxtFrame>("TIT2")->GetText(), "Café 日本");
    EXPECT_EQ(tag.Find<TTxtFrame>("TPE1")->GetText(), "Björk");
    EXPECT_EQ(tag.Find<TTxtTrackFrame>("TRCK")->Number(), 3);
    EXPECT_EQ(tag.Find<TTxtTrackFrame>("TRCK")->Total(), 12);
    // Mutagen writes the genre of a version 3 tag as names joined by "/".
    if (version == 4)
        EXPECT_EQ(tag.Find<TTCONFrame>("TCON")->GenreName(), "Rock");
    else
        EXPECT_EQ(tag.Find<TTCONFrame>("TCON")->Refinement(), "Rock/Live");
    // In a version 3 file the year is stored in TYER, but the object offers it under the version 4
    // name, so callers use the same lookup for both.
    auto* date = tag.Find<TTxtDateFrame2>("TDRC");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Year(), "2001");
    if (version == 4) {
        EXPECT_EQ(date->Month(), "05");
        EXPECT_EQ(date->Day(), "03");
    } else {
        // Version 3 keeps the day and month in TDAT, carried as it stands.
        ASSERT_NE(tag.Find<TTxtFrame>("TDAT"), nullptr);
        EXPECT_EQ(tag.Find<TTxtFrame>("TDAT")->GetText(), "0305");
        // The original body is kept whole: the encoding byte 0, the four digits and the closing
        // zero that mutagen wrote.
        EXPECT_EQ(tag.Find<TTxtFrame>("TDAT")->OriginalBody(), Cat({{0}, B("0305"), {0}}));
    }
    auto comments = tag.FramesOf<TCOMMFrame>("COMM");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0]->Language(), "deu");
    EXPECT_EQ(comments[0]->Description(), "Notiz");
    EXPECT_EQ(comments[0]->Text(), "Grüße");
    auto lyrics = tag.FramesOf<TUSLTFrame>("USLT");
    ASSERT_EQ(lyrics.size(), 1u);
    // Mutagen wrote a plain "\n". Line ends become "\r\n" in memory, the reverse of what happens
    // on writing.
    EXPECT_EQ(lyrics[0]->Lyrics(), "a\r\nb");
    auto texts = tag.FramesOf<TTXXXFrame>("TXXX");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Description(), "MOOD");
    EXPECT_EQ(texts[0]->Value(), "calm ☕");
    auto links = tag.FramesOf<TWXXXFrame>("WXXX");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->Description(), "Home ✓");
    EXPECT_EQ(links[0]->URL(), "http://example.org/x");
    auto pictures = tag.FramesOf<TAPICFrame>("APIC");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->MIMEType(), "image/jpeg");
    EXPECT_EQ(pictures[0]->PictureType(), 3);
    EXPECT_EQ(pictures[0]->Description(), "Front");
    EXPECT_EQ(pictures[0]->PictureData().size(), 2002u);
    auto ratings = tag.FramesOf<TPOPMFrame>("POPM");
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(ratings[0]->Email(), "me@example.org");
    EXPECT_EQ(ratings[0]->Rating(), 196);
    // The count of 7 is kept as the bytes of the file, most significant first, and not as a
    // number.
    EXPECT_EQ(ratings[0]->CounterBytes(), (ByteVector{0, 0, 0, 7}));
    EXPECT_EQ(tag.Find<TPCNTFrame>("PCNT")->Counter(), 42u);

    // Written back unchanged, every frame keeps its bytes.
    const auto again = tag.Render(static_cast<TID32WriteVersion>(version));
    TID32Object reread;
    ASSERT_TRUE(reread.Read(again.Bytes, "again.mp3"));
    EXPECT_EQ(reread.Frames().size(), tag.Frames().size());
    // A second round through reading and rendering must give identical bytes, so saving a file
    // again and again does not change its tag bit by bit.
    EXPECT_EQ(reread.Render(static_cast<TID32WriteVersion>(version)).Bytes, again.Bytes);
}

TEST_P(ID32Interop, TagsInOddShapesKeepEveryFrameThroughOurRewrite)
{
    const int version = GetParam();
    QTemporaryDir dir;
    run(kPython, {"-c", kMutagenOddShapes, dir.path()});
    // The list is taken before the loop because our own results go into the same directory and
    // would otherwise be picked up as input.
    const QStringList shapes = QDir(dir.path()).entryList({"*.mp3"}, QDir::Files, QDir::Name);
    // The script writes three full tags in different encodings and six special ones with
    // unsynchronisation, extended headers, a footer or compressed frames. Checking the number
    // keeps a file that was not written from going unnoticed.
    ASSERT_EQ(shapes.size(), 9);
    for (const QString& name : shapes) {
        const QString theirs = dir.filePath(name);
        TID32Object tag;
        ASSERT_TRUE(tag.ReadFile(theirs.toStdString())) << name.toStdString();
        EXPECT_FALSE(tag.HasDecodeErrors()) << name.toStdString();
        // The shapes come in both versions and are rendered in the version under test, so part of
        // them are converted from 3 to 4 or from 4 to 3 on the way.
        const auto rendered = tag.Render(static_cast<TID32WriteVersion>(version), 32);
        ASSERT_TRUE(rendered.Ok);
        const QString ours = writeFile(dir, "ours_" + name, Cat({rendered.Bytes, silence()}));
        const QByteArray differences =
            run(kPython, {"-c", kMutagenCompare, theirs, ours, QString::number(version)});
        EXPECT_TRUE(differences.isEmpty()) << name.toStdString() << "\n"
                                           << differences.toStdString();
    }
}

// The last argument names the two runs v2_3 and v2_4, so a failure shows the tag version and not
// just an index.
INSTANTIATE_TEST_SUITE_P(Versions, ID32Interop, ::testing::Values(3, 4),
                         [](const auto& info) { return "v2_" + std::to_string(info.param); });
