// Tags written from file names by orvane-cli fn2tag, read back by mutagen: the parsed fields
// arrive (non-ASCII text included), every other frame and the audio stay as they were. A field
// the user cleared in the wizard is gone for mutagen too, and nothing else with it.
#include "support/peer_required.h"
#include "support/peer_tools.h"
#include "tagging/tag_writer.h"
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/filename_tag_plan.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

// Runs the script with -c, so the entries of args arrive as sys.argv[1] and up, and returns what
// it printed. A script that raises ends with a non-zero exit code; that is recorded with its
// stderr by EXPECT, so the test carries on with whatever output there was.
QByteArray python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(pythonWithMutagen(), QStringList{"-c", script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

TEST(Fn2tagInterop, MutagenReadsTheParsedFieldsAndTheRestUnchanged)
{
    // Checked before the first python() call, which would otherwise start a process with an empty
    // program name.
    if (pythonWithMutagen().isEmpty())
        ORVANE_SKIP_WITHOUT_PEER("python3-mutagen is not installed");
    QTemporaryDir dir;
    // The hyphens inside the title have no spaces around them, so the pattern's " - " fits in one
    // place only, between artist and title.
    const QString file = dir.path() + "/03. Sigur Rós - Svefn-g-englar (Live).mp3";
    ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", file));
    // The raw string leaves the backslashes for Python to interpret. v1=2 makes mutagen add an
    // ID3v1 tag, and v2_version=3 has it save the ID3v2 tag as version 2.3.
    python(R"(
import sys
from mutagen.id3 import ID3, TIT2, TCOM, APIC, TRCK
t = ID3()
t.add(TIT2(encoding=1, text="Old"))
t.add(TCOM(encoding=1, text="Composer"))
t.add(TRCK(encoding=0, text="3/9"))
t.add(APIC(encoding=0, mime="image/png", type=3, desc="front", data=b"\x89PNG\r\n\x1a\n" + bytes(range(200))))
t.save(sys.argv[1], v1=2, v2_version=3)
)",
           {file});
    // Taken after the setup tags are saved and before fn2tag runs. The closing 128 bytes are left
    // out when they start with "TAG", because the command may rewrite that ID3v1 block.
    const QString audioHash = QString::fromUtf8(python(R"(
import sys, hashlib
from mutagen.mp3 import MP3
data = open(sys.argv[1], 'rb').read()
start = 10 + int.from_bytes(bytes(b & 0x7f for b in data[6:10]), 'big') if data[:3] == b'ID3' else 0
end = len(data) - (128 if data[-128:-125] == b'TAG' else 0)
print(hashlib.sha256(data[start:end]).hexdigest())
)",
                                                       {file}));
    // Matched against the name, %09 takes "03", %00 "Sigur Rós", %01 "Svefn-g-englar" and %03
    // "Live".
    const CliRun run = runCli({"fn2tag", "--pattern", "%09. %00 - %01 (%03)", file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // json.dumps escapes non-ASCII characters, so "ó" arrives intact whatever encoding Python uses
    // for its output. A frame that is missing raises a KeyError, which python() reports as a
    // failed exit code.
    const QJsonObject tags = QJsonDocument::fromJson(python(R"(
import sys, json
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
print(json.dumps({k: str(t[k]) for k in ("TPE1", "TIT2", "TPE4", "TRCK", "TCOM")} |
                 {"APIC": len(t.getall("APIC")[0].data), "version": t.version[1]}))
)",
                                                            {file}))
                                 .object();
    EXPECT_EQ(tags["TPE1"].toString(), "Sigur Rós");
    EXPECT_EQ(tags["TIT2"].toString(), "Svefn-g-englar");
    EXPECT_EQ(tags["TPE4"].toString(), "Live");
    // The number comes from the name, without its leading zero, while the total 9 comes from the
    // frame that was there before.
    EXPECT_EQ(tags["TRCK"].toString(), "3/9");
    EXPECT_EQ(tags["TCOM"].toString(), "Composer");
    // 8 signature bytes and the 200 of range(200).
    EXPECT_EQ(tags["APIC"].toInt(), 208);
    const QString after = QString::fromUtf8(python(R"(
import sys, hashlib
data = open(sys.argv[1], 'rb').read()
start = 10 + int.from_bytes(bytes(b & 0x7f for b in data[6:10]), 'big') if data[:3] == b'ID3' else 0
end = len(data) - (128 if data[-128:-125] == b'TAG' else 0)
print(hashlib.sha256(data[start:end]).hexdigest())
)",
                                                   {file}));
    EXPECT_EQ(after, audioHash);
}

TEST(Fn2tagInterop, MutagenSeesAClearedFieldGoneAndTheRestKept)
{
    if (pythonWithMutagen().isEmpty())
        ORVANE_SKIP_WITHOUT_PEER("python3-mutagen is not installed");
    QTemporaryDir dir;
    const QString file = dir.path() + "/Band - Song.mp3";
    ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", file));
    // QFile::copy passes on the source's permissions, so a read-only test file would give a copy
    // that can't be tagged.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // This time the tag is version 2.4 and v1=0 leaves no ID3v1 tag in the file.
    python(R"(
import sys
from mutagen.id3 import ID3, TIT2, TALB, COMM, TXXX, APIC
t = ID3()
t.add(TIT2(encoding=1, text="Old"))
t.add(TALB(encoding=1, text="Album"))
t.add(COMM(encoding=1, lang="deu", desc="Notes", text="Zweite"))
t.add(TXXX(encoding=1, desc="Catalog", text="XR-7"))
t.add(APIC(encoding=0, mime="image/png", type=3, desc="front", data=b"\x89PNG\r\n\x1a\n" + bytes(range(90))))
t.save(sys.argv[1], v1=0, v2_version=4)
)",
           {file});
    FilenameFields fields;
    fields.values[kTitle] = "Song";
    fields.set[kTitle] = true;
    // A field that is set but has no value asks for its frame to be removed. A field that is not
    // set, like the comment here, is left alone.
    fields.set[kAlbum] = true; // cleared by the user
    TagWriteOptions options;
    options.writeID3v1 = false;
    const FileResult r = TagWriter(options, [](const QString&) {
                             return true;
                         }).Write(file, FilenameTagPlan::EditsFor(fields, 1));
    ASSERT_TRUE(r.result.ok()) << r.result.text().toStdString();
    // mutagen files COMM, TXXX and APIC under keys that include the description, so they are
    // fetched with getall() instead of by their bare names.
    const QJsonObject tags = QJsonDocument::fromJson(python(R"(
import sys, json
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
print(json.dumps({"TIT2": str(t["TIT2"]), "TALB": "TALB" in t,
                  "COMM": str(t.getall("COMM")[0]), "TXXX": str(t.getall("TXXX")[0]),
                  "APIC": len(t.getall("APIC")[0].data)}))
)",
                                                            {file}))
                                 .object();
    EXPECT_EQ(tags["TIT2"].toString(), "Song");
    // An empty object, as left by a failed script, would read as false too; the checks of the
    // other fields catch that case.
    EXPECT_FALSE(tags["TALB"].toBool());
    EXPECT_EQ(tags["COMM"].toString(), "Zweite");
    EXPECT_EQ(tags["TXXX"].toString(), "XR-7");
    // 8 signature bytes and the 90 of range(90).
    EXPECT_EQ(tags["APIC"].toInt(), 98);
}

} // namespace
