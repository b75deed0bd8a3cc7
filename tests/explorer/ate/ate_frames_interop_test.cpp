// Every frame kind edited in the advanced tag editor, saved, and read back by mutagen and
// TagLib, in version 3 and version 4 tags: a table over the frame descriptions.
#include "support/peer_required.h"
#include "ate_fixtures.h"

#include "explorer/ate_session.h"
#include "support/peer_tools.h"
#include "tagging/tag_commit.h"
#include "tags/id3v2/id3v2_frame_description.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace atefix;
using namespace id3v2desc;

namespace {

const char* kMutagenDump = R"(
import sys, json
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
out = []
for f in t.values():
    d = {"id": f.FrameID}
    for a in ("text", "desc", "lang", "url", "mime", "type", "email", "rating", "count",
              "price", "date", "seller", "valid_until", "contact", "format"):
        if hasattr(f, a):
            v = getattr(f, a)
            if a == "text":
                v = "/".join(str(x) for x in v) if isinstance(v, list) else str(v)
            elif a in ("type", "format", "rating", "count"):
                v = int(v)
            else:
                v = str(v)
            d[a] = v
    for a in ("data", "logo"):
        if hasattr(f, a):
            d[a] = getattr(f, a).hex()
    out.append(d)
print(json.dumps(out, ensure_ascii=False))
)";

// The attribute under which mutagen shows a field of our description.
QString mutagenName(const std::string& key)
{
    // A key that is not listed goes through unchanged: "counter" is looked up as "count", while
    // "email" stays "email".
    static const std::map<std::string, QString> names = {{"description", "desc"},
                                                         {"language", "lang"},
                                                         {"counter", "count"},
                                                         {"contact_url", "contact"},
                                                         {"received_as", "format"}};
    const auto it = names.find(key);
    return it == names.end() ? QString::fromStdString(key) : it->second;
}

// sample() puts these bytes in and expectedText() turns the same bytes into hex, so a single
// changed byte in a saved picture or logo fails the comparison.
const QByteArray kPicture = Picture("png", 3000);
const QByteArray kLogo = Picture("gif", 120);

// Chooses by field type first and by kind or key where the frame wants a certain format. The
// values must survive a save in both tag versions unchanged, because the tests compare what is
// read back with exactly these.
FieldValue sample(const FrameDescription& kind, const FieldSpec& field)
{
    switch (field.type) {
    case FieldType::Text:
        if (kind.kind == "track")
            return FieldValue::Text("3/12");
        if (kind.kind == "bpm")
            return FieldValue::Text("120");
        if (kind.kind == "date" || kind.kind == "date2")
            return FieldValue::Text("2001-05-03");
        if (kind.kind == "timestamp")
            return FieldValue::Text("2001-05-03T10:20:30");
        // The check mark is outside Latin-1, so the text survives only in a Unicode encoding. The
        // key at the end gives two text fields of one frame different values, so swapped fields
        // are noticed.
        return FieldValue::Text("Grüße ✓ " + field.key);
    case FieldType::Description:
        return FieldValue::Text("Desc ✓");
    case FieldType::Latin1:
        return FieldValue::Text(field.key == "email"   ? "me@example.org"
                                : field.key == "price" ? "USD9.99"
                                                       : "http://example.org/contact");
    case FieldType::Url:
        return FieldValue::Text("http://example.org/x");
    case FieldType::MIMEType:
        // Has to agree with the bytes the Binary case picks: PNG for the picture kind, GIF for the
        // others.
        return FieldValue::Text(kind.kind == "picture" ? "image/png" : "image/gif");
    case FieldType::Language:
        return FieldValue::Text("deu");
    case FieldType::Date:
        return FieldValue::Text("20240131");
    case FieldType::Byte:
        // Above 127 on purpose of the check: read as a signed byte, 196 would come back as -60.
        return FieldValue::Number(196);
    case FieldType::PictureType:
        // Picture type 3 is the front cover in ID3v2.
        return FieldValue::Number(3);
    case FieldType::ReceivedAs:
        return FieldValue::Number(2);
    case FieldType::Counter:
        return FieldValue::Number(42);
    case FieldType::Binary: {
        const QByteArray& bytes = kind.kind == "picture" ? kPicture : kLogo;
        return FieldValue::Bytes(ByteVector(bytes.begin(), bytes.end()));
    }
    }
    // The switch has no default, so a compiler can warn about a field type added without a sample;
    // such a field would get an empty value here.
    return {};
}

// The list a frame kind is edited in.
AteList listOf(const std::string& id)
{
    // Searches backwards from frame id to list, and the first list with that id wins. Ids without
    // a list of their own end in Other.
    for (int l = 0; l < kAteListCount; ++l)
        if (id == FrameIDOf(AteList(l)))
            return AteList(l);
    return AteList::Other;
}

// Version 4 frames a version 3 tag keeps as TXXX frames of these descriptions.
QString version3StandIn(const std::string& id)
{
    // An empty result means the frame keeps its own id. Callers ask only for version 3.
    if (id == "TDEN")
        return "ENCODINGTIME";
    if (id == "TDTG")
        return "TAGGINGTIME";
    return {};
}

// Brings a value into the text form of the dumps. toHex() gives lowercase digits, as Python's
// hex() does, so the two strings can be compared directly.
QString expectedText(const FieldSpec& f, const FieldValue& v)
{
    if (f.type == FieldType::Binary)
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(v.bytes.data()), qsizetype(v.bytes.size()))
                .toHex());
    if (IsNumberType(f.type))
        return QString::number(v.number);
    return QString::fromStdString(v.text);
}

// JSON numbers arrive as doubles. Going through qint64 keeps the digits: 1234567 formatted as a
// double would become "1.23457e+06".
QString valueText(const QJsonValue& v)
{
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
}

// The id a kind is tried under: its first, or one both versions hold (a version 3 tag keeps
// only the year of TDOR).
std::string idOf(const FrameDescription& kind)
{
    return kind.kind == "date2" ? std::string("TDRC") : kind.ids.front();
}

// mutagen shows time stamps with a blank between date and time.
QString asMutagenShows(const FrameDescription& kind, QString text)
{
    // Turns "2001-05-03T10:20:30" into "2001-05-03 10:20:30". Limited to this kind, since the
    // replacement would also hit a capital T in ordinary text.
    return kind.kind == "timestamp" ? text.replace('T', ' ') : text;
}

// The values stand in the order of the kind's fields, so values[i] belongs to fields[i] in both
// tests.
struct Written
{
    QString file;
    std::vector<FieldValue> values;
};

// Edits a frame of the kind into a tagged file through the editor's series and writes it.
Written editAndSave(const QTemporaryDir& dir, const FrameDescription& kind, int version)
{
    const std::string id = idOf(kind);
    Written out;
    // Named after the kind, so the kinds of one test can share a folder without overwriting each
    // other's file.
    out.file = MakeFile(dir.path(), QString::fromStdString(kind.kind) + ".mp3",
                        Tag(version, Frame(version, "TPE1", Text("Artist")), 128));
    AteOptions options = Options(dir.path() + "/cache");
    // The session and the commit further down both take their version from the same argument; they
    // have to agree for the result to be a tag of that version.
    options.mp3.WriteVersion3 = version == 3;
    AteSession session(options);
    session.AddFile(out.file);
    AteValues now;
    // The checks in this function are EXPECT because ASSERT needs a function returning void. After
    // a failure it runs on and the caller still gets a result.
    EXPECT_TRUE(session.Load(0, {}, true, now).ok());
    AteRow row = AteRow::New(id);
    for (std::size_t i = 0; i < kind.fields.size(); ++i)
        row.values[i] = sample(kind, kind.fields[i]);
    out.values = row.values;
    // The row is added to what Load gave, so it is the one difference CacheCurrent can find, and
    // wrote has to become true.
    now.List(listOf(id)).push_back(row);
    bool wrote = false;
    EXPECT_TRUE(session.CacheCurrent(now, true, true, wrote).ok());
    EXPECT_TRUE(wrote);
    TagCommitOptions commit;
    commit.version = version == 3 ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
    // The empty string stands where the ID3v1 cache file would go; this test edits ID3v2 frames
    // only.
    const TagCommitResult result =
        CommitCachedTags(out.file, session.CacheFilesOf(0).id3v2, QString(), commit,
                         [](const QString&) { return true; });
    EXPECT_TRUE(result.ok) << result.messages.join("\n").toStdString();
    return out;
}

// A program that does not start, runs longer than 60 seconds or exits with an error gives empty
// output. Both tests then fail at their first check of the dump.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The parameter is the tag version, 3 or 4.
class EveryFrameKind : public testing::TestWithParam<int>
{
};

} // namespace

TEST_P(EveryFrameKind, EditedSavedAndReadBackByMutagen)
{
    const QString python = pythonWithMutagen();
    if (python.isEmpty())
        ORVANE_SKIP_WITHOUT_PEER("python3-mutagen is not installed");
    const int version = GetParam();
    QTemporaryDir dir;
    for (const FrameDescription& kind : Descriptions()) {
        if (!kind.editable)
            continue;
        const std::string id = idOf(kind);
        SCOPED_TRACE(id + " in version " + std::to_string(version));
        const Written w = editAndSave(dir, kind, version);
        const QJsonArray frames =
            QJsonDocument::fromJson(run(python, {"-c", kMutagenDump, w.file})).array();
        ASSERT_FALSE(frames.isEmpty());
        const QString standIn = version == 3 ? version3StandIn(id) : QString();
        QJsonObject found;
        for (const QJsonValue& f : frames) {
            const QJsonObject o = f.toObject();
            if (standIn.isEmpty() ? o["id"].toString() == QString::fromStdString(id)
                                  : o["id"].toString() == "TXXX" && o["desc"] == standIn)
                found = o;
        }
        // Ends the whole test, so the kinds after this one are not tried in this version.
        ASSERT_FALSE(found.isEmpty()) << "mutagen does not see the frame";
        if (!standIn.isEmpty()) {
            // A TXXX frame has one text, so the first field is compared and no other. The time
            // stamp is plain text here and keeps its T, hence no asMutagenShows().
            EXPECT_EQ(found["text"].toString(), expectedText(kind.fields[0], w.values[0]));
            continue;
        }
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const QString name = mutagenName(kind.fields[i].key);
            ASSERT_TRUE(found.contains(name)) << name.toStdString();
            EXPECT_EQ(valueText(found[name]),
                      asMutagenShows(kind, expectedText(kind.fields[i], w.values[i])))
                << kind.fields[i].key;
        }
    }
}

TEST_P(EveryFrameKind, EditedSavedAndReadBackByTagLib)
{
    const int version = GetParam();
    QTemporaryDir dir;
    for (const FrameDescription& kind : Descriptions()) {
        if (!kind.editable)
            continue;
        const std::string id = idOf(kind);
        SCOPED_TRACE(id + " in version " + std::to_string(version));
        const Written w = editAndSave(dir, kind, version);
        const QString dump = QString::fromUtf8(run(ORVANE_TAGLIB_DUMP, {w.file}));
        ASSERT_TRUE(dump.startsWith(QString("version\t%1").arg(version))) << dump.toStdString();
        const QString standIn = version == 3 ? version3StandIn(id) : QString();
        const QString lineStart =
            standIn.isEmpty() ? QString::fromStdString(id) + "\t" : "TXXX\t" + standIn + "\t";
        QString line;
        for (const QString& l : dump.split('\n'))
            if (l.startsWith(lineStart))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << "TagLib does not see the frame:\n" << dump.toStdString();
        // The first text of the frame, where TagLib reads the kind's fields.
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const FieldSpec& f = kind.fields[i];
            // Stops after the first text or URL field. Kinds without one, and the two named here,
            // are checked for their presence alone.
            if ((f.type == FieldType::Text || f.type == FieldType::Url) &&
                kind.kind != "commercial" && kind.kind != "terms") {
                EXPECT_TRUE(line.contains(expectedText(f, w.values[i]))) << line.toStdString();
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryFrameKind, testing::Values(3, 4));
