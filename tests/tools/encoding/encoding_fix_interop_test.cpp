// Files fixed by orvane-cli fix-encoding as mutagen reads them: Unicode frames with the texts
// read in the right code page, a Latin-1 comment left alone, the ID3v1 tag as it was.
#include "support/peer_tools.h"
#include "tools/encoding/code_page.h"
#include "tools_batch/batch_fixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

QString python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(pythonWithMutagen(), QStringList{"-c", script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(EncodingFixInterop, MutagenReadsTheFixedFrames)
{
    if (pythonWithMutagen().isEmpty())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString file = dir.path() + "/a.mp3";
    // A version 3 tag written by an old program: KOI8-R bytes in Latin-1 frames, a Western
    // comment; an ID3v1 tag with the album the frames lack.
    python(R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, COMM
t = ID3()
t.add(TIT2(encoding=0, text="Звезда по имени Солнце".encode("koi8-r").decode("latin-1")))
t.add(TPE1(encoding=0, text="Кино".encode("koi8-r").decode("latin-1")))
t.add(COMM(encoding=0, lang="eng", desc="", text="Café"))
t.save(sys.argv[1], v1=0, v2_version=3)
)",
           {file});
    ByteVector bytes = readFile(file);
    appendBytes(bytes, frames(StreamSpec{}));
    ByteVector v1{'T', 'A', 'G'};
    v1.resize(63, 0);
    const QByteArray album = *EncodeText(QString::fromUtf8("Звезда"), CodePage::Koi8R);
    v1.insert(v1.end(), album.begin(), album.end());
    v1.resize(128, 0);
    v1[127] = 255;
    appendBytes(bytes, v1);
    ASSERT_TRUE(writeFile(file, bytes));

    const CliRun run = runCli({"fix-encoding", file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString read = python(R"(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
for id in ("TIT2", "TPE1", "TALB"):
    print(id, "latin-1" if t[id].encoding == 0 else "unicode", t[id].text[0])
c = t.getall("COMM")[0]
print("COMM", "latin-1" if c.encoding == 0 else "unicode", c.text[0])
with open(sys.argv[1], "rb") as f:
    f.seek(-128, 2)
    print("v1", f.read(128)[63:69].hex())
)",
                                {file});
    const QStringList lines = read.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << read.toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("TIT2 unicode Звезда по имени Солнце"));
    EXPECT_EQ(lines[1], QString::fromUtf8("TPE1 unicode Кино"));
    EXPECT_EQ(lines[2], QString::fromUtf8("TALB unicode Звезда"));
    EXPECT_EQ(lines[3], QString::fromUtf8("COMM latin-1 Café")); // Western: not read as KOI8-R
    EXPECT_EQ(lines[4], "v1 " + QString::fromLatin1(album.toHex()));
}

} // namespace
