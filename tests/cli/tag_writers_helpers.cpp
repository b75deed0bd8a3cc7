/*
 * Makes plain audio with ffmpeg and lame, and reads tagged files back through mutagen and TagLib
 * for comparison. The external programs run through Output, where a null array means failure and
 * an empty one success without output; ToneWav, PlainMp3 and RunMutagen rely on that difference.
 * ReadWithMutagen runs the embedded Python script and turns its JSON into a MutagenView, from
 * which RawFrames and RawIds take flat lists. Version1Record and AudioHash work on the bytes
 * themselves, so the audio check needs no tag library.
 */
#include "tag_writers_helpers.h"

#include "support/peer_tools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace tagwriters {
namespace {

// Prints a file's tags as mutagen reads them (see MutagenView).
const char* const kView = R"(
import hashlib, json, struct, sys
from mutagen.id3 import ID3, ID3NoHeaderError, ParseID3v1
path = sys.argv[1]
data = open(path, "rb").read()
def syncsafe(b): return (b[0] << 21) | (b[1] << 14) | (b[2] << 7) | b[3]
def values(body):
    enc, rest = body[0], body[1:]
    if enc in (1, 2):
        parts, start = [], 0
        for i in range(0, len(rest) - 1, 2):
            if rest[i] == 0 and rest[i + 1] == 0:
                parts.append(rest[start:i]); start = i + 2
        parts.append(rest[start:])
        codec = "utf-16" if enc == 1 else "utf-16-be"
    else:
        parts, codec = rest.split(b"\0"), "latin-1" if enc == 0 else "utf-8"
    texts = [p.decode(codec, "replace") for p in parts]
    while texts and texts[-1] == "": texts.pop()
    return texts
out = {"version": 0, "raw": [], "frames": {}, "genres": [], "comments": {}, "v1": None}
if data[:3] == b"ID3":
    version = data[3]
    body = data[10:10 + syncsafe(data[6:10])]
    pos = 0
    while pos + 10 <= len(body) and body[pos] != 0:
        fid = body[pos:pos + 4].decode("latin-1")
        n = syncsafe(body[pos + 4:pos + 8]) if version == 4 else struct.unpack(">I", body[pos + 4:pos + 8])[0]
        fb = body[pos + 10:pos + 10 + n]
        raw = {"id": fid, "hex": fb.hex()}
        if (fid[0] == "T" and fid != "TXXX" or fid == "IPLS") and fb and fb[0] <= 3:
            raw["enc"] = fb[0]
            raw["values"] = values(fb)
        out["raw"].append(raw)
        pos += 10 + n
    out["version"] = version
    t = ID3(path, load_v1=False)
    for key, f in t.items():
        d = {}
        for a in ("lang", "desc", "text", "url", "mime", "type", "email", "rating", "count", "owner"):
            if hasattr(f, a):
                v = getattr(f, a)
                if a == "text": v = [str(x) for x in v] if isinstance(v, list) else str(v)
                elif a == "type": v = int(v)
                d[a] = v
        if hasattr(f, "people"): d["people"] = [list(p) for p in f.people]
        if hasattr(f, "data"): d["data"] = hashlib.sha1(f.data).hexdigest()
        out["frames"][key] = d
    if "TCON" in t: out["genres"] = list(t["TCON"].genres)
    for f in t.getall("COMM"): out["comments"][f.desc] = str(f)
if len(data) >= 128 and data[-128:-125] == b"TAG":
    out["v1"] = {k: str(v) for k, v in ParseID3v1(data[-128:]).items()}
print(json.dumps(out, ensure_ascii=False))
)";

// The length of the whole tag, or 0 without one. Size bytes 00 00 02 01 mean 2 << 7 | 1 = 257;
// with the 10 header bytes the tag takes 267, and with a footer 277, as the stored size counts
// neither.
qint64 version2TagLength(const QByteArray& file)
{
    if (!file.startsWith("ID3") || file.size() < 10)
        return 0;
    // The cast prevents sign extension where char is signed; the mask keeps the seven bits that
    // count.
    auto b = [&](int i) { return qint64(static_cast<unsigned char>(file[i]) & 0x7f); };
    const qint64 footer = (static_cast<unsigned char>(file[5]) & 0x10) ? 10 : 0;
    return 10 + footer + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QByteArray Output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished is also false when the program could not be started. After a timeout, the
    // destructor of QProcess kills the program.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QByteArray out = p.readAllStandardOutput();
    // A quiet success, such as lame's with --quiet, may give a null array, which callers would
    // take for a failure.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

QString ToneWav()
{
    // Static, so that the folder outlives the call and the returned path stays valid until the
    // program ends. A failure is remembered too: later calls return the empty string without
    // running ffmpeg again.
    static QTemporaryDir dir;
    static const QString made = [] {
        const QString wav = dir.filePath("tone.wav");
        return Output("ffmpeg", {"-v", "error", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=1", "-ac", "1", "-ar", "44100", wav})
                       .isNull()
                   ? QString()
                   : wav;
    }();
    return made;
}

QString PlainMp3()
{
    static QTemporaryDir dir;
    static const QString made = [] {
        const QString mp3 = dir.filePath("tone.mp3");
        if (ToneWav().isEmpty() || Output("lame", {"--quiet", "-b", "64", ToneWav(), mp3}).isNull())
            return QString();
        return mp3;
    }();
    return made;
}

bool RunMutagen(const QString& script, const QStringList& args)
{
    // With -c, the first of args is sys.argv[1] in the script.
    return !Output(pythonWithMutagen(), QStringList{"-c", script} + args).isNull();
}

// If the script fails, the JSON is empty and the view keeps its defaults, just like that of a file
// without tags. A test should therefore also check something that must be present.
MutagenView ReadWithMutagen(const QString& file)
{
    MutagenView view;
    const QJsonObject o =
        QJsonDocument::fromJson(Output(pythonWithMutagen(), {"-c", kView, file})).object();
    view.version = o["version"].toInt();
    view.frames = o["frames"].toObject();
    view.raw = o["raw"].toArray();
    for (const auto& g : o["genres"].toArray())
        view.genres.append(g.toString());
    view.comments = o["comments"].toObject();
    // The script gives null without an ID3v1 record and an object with one, so a record with no
    // filled fields still sets hasV1.
    view.hasV1 = o["v1"].isObject();
    view.v1 = o["v1"].toObject();
    return view;
}

QStringList ReadWithTagLib(const QString& file, bool v1)
{
    const QStringList args = v1 ? QStringList{"--v1", file} : QStringList{file};
    // Skipping empty parts drops the one after the last line end; a failed run gives an empty
    // list.
    return QString::fromUtf8(Output(ORVANE_TAGLIB_DUMP, args)).split('\n', Qt::SkipEmptyParts);
}

QByteArray Version1Record(const QString& file)
{
    const QByteArray bytes = readFile(file);
    if (bytes.size() < 128 || bytes.mid(bytes.size() - 128, 3) != "TAG")
        return {};
    return bytes.right(128);
}

// Padding belongs to the tag's size, so a tag that grows or shrinks does not change the hash. Of
// 10000 bytes with a 267-byte tag and an ID3v1 record, 10000 - 267 - 128 = 9605 are hashed.
QByteArray AudioHash(const QString& file)
{
    const QByteArray bytes = readFile(file);
    const qint64 start = version2TagLength(bytes);
    qint64 end = bytes.size();
    if (!Version1Record(file).isEmpty())
        end -= 128;
    return QCryptographicHash::hash(bytes.mid(start, end - start), QCryptographicHash::Sha256);
}

// Repeated ids stay separate entries in file order, and the text before the first "=" is the id.
QStringList RawFrames(const MutagenView& view)
{
    QStringList out;
    for (const auto& f : view.raw)
        out.append(f.toObject()["id"].toString() + "=" + f.toObject()["hex"].toString());
    return out;
}

QStringList RawIds(const MutagenView& view)
{
    QStringList out;
    for (const auto& f : view.raw)
        out.append(f.toObject()["id"].toString());
    return out;
}

} // namespace tagwriters
