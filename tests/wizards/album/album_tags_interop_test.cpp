// What the CD database wizard and the easy tag wizard write, read back by mutagen and TagLib.
#include "support/peer_required.h"
#include "album_fixtures.h"
#include "support/peer_tools.h"
#include "wizards/album/album_rows.h"
#include "wizards/album/easy_tag_plan.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace albumfixtures;

namespace {

// The text frames mutagen reads, "ID=text" a line, and the ID3v1 tag's title and track.
QString MutagenFrames(const QString& file)
{
    // mutagen translates older tags to the version 2.4 frame names on loading, so a year shows as
    // TDRC whichever year frame the file holds. The ID3v1 fields are cut from the last 128 bytes
    // by hand: the title at 3 to 32, the track at 126.
    const QString script = R"(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
for k in sorted(t.keys()):
    if k[0] == 'T':
        print(k + '=' + str(t[k]))
with open(sys.argv[1], 'rb') as f:
    f.seek(-128, 2)
    v1 = f.read(128)
print('v1title=' + v1[3:33].rstrip(b'\0').decode('latin-1'))
print('v1track=' + str(v1[126]))
)";
    QProcess p;
    p.start(pythonWithMutagen(), {"-c", script, file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString TagLibDump(const QString& file)
{
    QProcess p;
    p.start(ORVANE_TAGLIB_DUMP, {file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(AlbumInterop, PeersReadTheWrittenTags)
{
    if (pythonWithMutagen().isEmpty())
        ORVANE_SKIP_WITHOUT_PEER("python3-mutagen is not installed");
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        files << dir.filePath(QString("%1.mp3").arg(i));
        // Bare audio without the tags that the tagging tests start from, so what the peers read
        // was written here.
        ASSERT_TRUE(writeFile(files.last(), audioOfSeconds(3)));
    }
    SilentProgress progress;
    std::vector<AlbumRow> rows(2);
    rows[0] = {QString::fromUtf8("Björk"), "AC/DC Cover", "", "", "", "Rock", "", "128"};
    // Cyrillic does not fit Latin-1, so this row needs a Unicode text encoding in its frames;
    // "Björk" above would fit either.
    rows[1] = {QString::fromUtf8("Дуэт"), "Two", "", "", "", "", "", ""};
    WriteAlbumRows(files, rows, "Album", TagWriteOptions(), nullptr, progress);

    const QString first = MutagenFrames(files[0]);
    EXPECT_TRUE(first.contains(QString::fromUtf8("TPE1=Björk"))) << first.toStdString();
    EXPECT_TRUE(first.contains("TIT2=AC/DC Cover")) << first.toStdString();
    EXPECT_TRUE(first.contains("TALB=Album")) << first.toStdString();
    // The frame itself holds the media type in parentheses, while GetMediaType gives it back as
    // plain "CD".
    EXPECT_TRUE(first.contains("TMED=(CD)")) << first.toStdString();
    EXPECT_TRUE(first.contains("TBPM=128")) << first.toStdString();
    const QString second = MutagenFrames(files[1]);
    EXPECT_TRUE(second.contains(QString::fromUtf8("TPE1=Дуэт"))) << second.toStdString();
    EXPECT_TRUE(TagLibDump(files[1]).contains(QString::fromUtf8("Дуэт")));

    // A second write over the tags of the first: the title is replaced, and the artist, which is
    // not chosen, has to survive.
    EasyTagPlan plan(2);
    plan.chosen = {EasyField::Title, EasyField::Year};
    plan.SetValue(EasyField::Title, 0, "New/Title");
    plan.SetAll(EasyField::Year, "2004");
    plan.Perform(files, TagWriteOptions(), nullptr, progress);
    const QString easy = MutagenFrames(files[0]);
    EXPECT_TRUE(easy.contains("TIT2=New/Title")) << easy.toStdString();
    EXPECT_TRUE(easy.contains("TRCK=1/2")) << easy.toStdString();
    EXPECT_TRUE(easy.contains("TDRC=2004")) << easy.toStdString();
    EXPECT_TRUE(easy.contains(QString::fromUtf8("TPE1=Björk"))) << easy.toStdString();
    EXPECT_TRUE(easy.contains("v1title=New/Title")) << easy.toStdString();
    EXPECT_TRUE(easy.contains("v1track=1")) << easy.toStdString();
}

} // namespace
