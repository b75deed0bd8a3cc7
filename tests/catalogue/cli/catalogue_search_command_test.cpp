// orvane-cli catalogue search and records --json: what the result window would list, from
// conditions given as FIELD=VALUE; bad input refused without touching the catalogue.
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs orvane-cli to its end with ORVANE_HOME and HOME both set to home, so it works in the test's
// folder and not with the settings of whoever runs the tests. A prefix goes in front of the
// program and becomes the command that is started; that is how a test runs orvane-cli as another
// user.
CliRun run(const QStringList& args, const QString& home, const QStringList& prefix = {})
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home);
    env.insert("HOME", home);
    process.setProcessEnvironment(env);
    QStringList command = prefix + QStringList{ORVANE_BINARY_DIR "/orvane-cli"} + args;
    // start() takes the list by reference, so it sees it after takeFirst() has removed the
    // program, in whichever order the two arguments are evaluated.
    process.start(command.takeFirst(), command);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Copies one sample MP3 and rewrites three of its text frames, so the files share a bitrate of 128
// and differ in artist, title and year. A failed ASSERT leaves only this helper; the caller goes
// on.
void makeFile(const QString& folder, const QString& name, const QString& artist,
              const QString& title, const QString& year)
{
    QDir().mkpath(folder);
    const QString target = folder + name;
    ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", target));
    // QFile::copy carries the permissions of the source over, so a read-only test data folder
    // could otherwise make SaveFile fail.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    TMP3Object file;
    const std::string path = QFile::encodeName(target).toStdString();
    ASSERT_TRUE(file.LoadFromFile(path, true));
    file.SetFrameText("TPE1", artist.toStdString());
    file.SetFrameText("TIT2", title.toStdString());
    file.SetFrameText("TYER", year.toStdString());
    ASSERT_TRUE(file.SaveFile(path, true, false, false));
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A catalogue made through the command line from four tagged files.
class SearchCommandTest : public ::testing::Test
{
protected:
    // The files must be tagged before add-alias, which reads them into the catalogue, and the
    // collection must exist before an alias is added to it. The tags are chosen for the searches:
    // one artist in two spellings of case, and a fourth file whose artist and title hold quotes,
    // SQL and the LIKE wildcards % and _.
    void SetUp() override
    {
        music = home.path() + "music/";
        makeFile(music, "1.mp3", "Björk", "Jóga", "1997");
        makeFile(music, "2.mp3", "BJÖRK", "Army of Me", "1995");
        makeFile(music + "x/", "3.mp3", "Abba", "SOS", "1975");
        makeFile(music + "x/", "4.mp3", "100% \"odd\"; DROP TABLE tblDetail", "_x_", "2001");
        db = home.path() + "cat.sqlite";
        ASSERT_EQ(cli({"add-collection", "Main"}).exitCode, 0);
        const CliRun added = cli({"add-alias", "Main", "Disc", music});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    }

    CliRun cli(const QStringList& args)
    {
        return run(QStringList{"catalogue", "--database", db} + args, home.path());
    }

    // Returns the file names a search finds, sorted, so expected lists must be in alphabetical
    // order and the order of the results is not tested. Output that is not a JSON array gives an
    // empty list, which is why the exit code is checked as well.
    QStringList foundFiles(const QStringList& conditions)
    {
        const CliRun r = cli(QStringList{"search", "--json"} + conditions);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList files;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            files.append(v["columns"]["Filename"].toString());
        files.sort();
        return files;
    }

    ScopedOrvaneHome home;
    QString music;
    QString db;
};

} // namespace

TEST_F(SearchCommandTest, ConditionsFindTheRecordsTheResultWindowWouldList)
{
    struct Case
    {
        QStringList conditions;
        QStringList expected;
    };
    // Texts are compared without regard to case, and * stands for any text. "*JÖ*" matches files 1
    // and 2, and Year>=1996 then keeps 1997 and drops 1995. With --any one true condition is
    // enough: Abba gives file 3, and the years 1997 and 2001 give files 1 and 4. The double quotes
    // in file 4's artist are matched by two apostrophes each. The value of 20000 letters must find
    // nothing rather than fail.
    const Case cases[] = {
        {{"Artist=björk"}, {"1.mp3", "2.mp3"}},
        {{"artist=*JÖ*", "Year>=1996"}, {"1.mp3"}},
        {{"--any", "Artist=abba", "Year>=1997"}, {"1.mp3", "3.mp3", "4.mp3"}},
        {{"Title<>sos", "Bitrate=128"}, {"1.mp3", "2.mp3", "4.mp3"}},
        {{"Tags=2"}, {"1.mp3", "2.mp3", "3.mp3", "4.mp3"}},
        {{"Encoding Type=Constant Bitrate", "Title=_x_"}, {"4.mp3"}},
        // Quotes, %, _ and SQL in a value are texts like any other.
        {{"Artist=100% ''odd''; DROP TABLE tblDetail"}, {"4.mp3"}},
        {{"Artist=100%*"}, {"4.mp3"}},
        {{"Artist=x' OR '1'='1"}, {}},
        {{"Title=" + QString(20000, 'z')}, {}},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because one condition is 20000 letters long.
        SCOPED_TRACE(c.conditions.join(" ").left(80).toStdString());
        EXPECT_EQ(foundFiles(c.conditions), c.expected);
    }
    EXPECT_EQ(foundFiles({"Filename=*.mp3"}).size(), 4);
}

TEST_F(SearchCommandTest, TextAndJsonListTheResultWindowsColumns)
{
    const CliRun text = cli({"search", "Year=1997"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    // The header and the one record of 1997.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Id\tTags\tArtist\tTitle\tAlbum\tTrack\tLength\tBitrate\tYear\tGenre\tSize"
                        "\tFilename\tAlias");
    // Empty cells are kept here, so each cell stays under its heading: 1 to 4 are Tags, Artist,
    // Title and Album, 7 and 8 Bitrate and Year, 11 and 12 Filename and Alias.
    const QStringList cells = lines[1].split('\t');
    EXPECT_EQ(cells.mid(1, 4), (QStringList{"2", "Björk", "Jóga", ""}));
    EXPECT_EQ(cells.mid(7, 2), (QStringList{"128", "1997"}));
    EXPECT_EQ(cells.mid(11), (QStringList{"1.mp3", "Disc"}));

    const CliRun json = cli({"search", "--json", "Title=SOS"});
    const QJsonObject record = QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject();
    EXPECT_EQ(record["file"].toString(), music + "x/3.mp3");
    EXPECT_EQ(record["alias"].toString(), "Disc");
    // JSON also carries columns that the text table leaves out, such as this one.
    EXPECT_EQ(record["columns"]["Enc. Type"].toString(), "CBR");
    EXPECT_EQ(record["columns"]["Bitrate"].toString(), "128");

    const CliRun records = cli({"records", "Main", "Disc", "--json"});
    const QJsonArray all = QJsonDocument::fromJson(records.out.toUtf8()).array();
    ASSERT_EQ(all.size(), 4);
    for (const QJsonValue& entry : all)
        EXPECT_EQ(entry["file"].toString().mid(entry["file"].toString().lastIndexOf('/') + 1),
                  entry["columns"]["Filename"].toString());
    const auto first = std::find_if(all.begin(), all.end(), [](const QJsonValue& entry) {
        return entry["columns"]["Filename"].toString() == "1.mp3";
    });
    // Must stop the test here, since the end iterator may not be dereferenced below.
    ASSERT_NE(first, all.end());
    const QJsonObject one = (*first).toObject();
    EXPECT_EQ(one["columns"]["Artist"].toString(), "Björk");
    EXPECT_EQ(one["file"].toString(), music + "1.mp3");
}

TEST_F(SearchCommandTest, BadConditionsAreRefusedAndChangeNothing)
{
    const QByteArray before = bytesOf(db);
    struct Case
    {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{"search"}, "search takes at least one FIELD=VALUE"},
        {{"search", "Artist"}, "\"Artist\" is no condition: write FIELD=VALUE"},
        {{"search", "Nope=1"}, "\"Nope\" is not a field of the catalogue."},
        {{"search", "Size=big"}, "The field \"Size\" takes a whole number; \"big\" is not one."},
        {{"search", "Artist="}, "All the fileds in the query MUST contain a text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(" ").toStdString());
        const CliRun r = cli(c.args);
        // Exit code 2 stands for a bad command line; the tests below expect 1 when the catalogue
        // itself cannot be opened or changed.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    EXPECT_EQ(bytesOf(db), before);
}

// The reader may only read the catalogue's folder; as root (CI) the reader is an unprivileged
// user, since root may write anywhere.
TEST_F(SearchCommandTest, ACatalogueThatCannotBeWrittenIsSearchedAndLeftAsItIs)
{
    const QString shared = home.path() + "shared/";
    const QString readerHome = home.path() + "reader/";
    QDir().mkpath(shared);
    QDir().mkpath(readerHome);
    const QString file = shared + "cat.sqlite";
    ASSERT_EQ(run({"catalogue", "--database", file, "add-collection", "Main"}, home.path()).exitCode,
              0);
    ASSERT_EQ(run({"catalogue", "--database", file, "add-alias", "Main", "Disc", music},
                  home.path())
                  .exitCode,
              0);
    // The reader needs search permission on the home folder to reach anything below it, and a home
    // of its own that it can write to.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readerHome).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(music).constData(), 0755), 0);
    // SQLite puts its journal or WAL file beside the database, so a folder that takes no new files
    // blocks changes even for the owner of the file. Everything that writes to the catalogue has
    // to come before this line. Write permission is given back at the end, as files cannot be
    // deleted from the folder without it.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0555), 0);
    const QByteArray before = bytesOf(file);
    const QStringList asReader =
        ::geteuid() == 0
            ? QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"}
            : QStringList{};
    const CliRun found =
        run({"catalogue", "--database", file, "search", "Artist=björk"}, readerHome, asReader);
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    // Three lines: the header and the two records of Björk.
    EXPECT_EQ(found.out.count('\n'), 3) << found.out.toStdString();
    const CliRun changed =
        run({"catalogue", "--database", file, "add-collection", "Other"}, readerHome, asReader);
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.err.contains(file)) << changed.err.toStdString();
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    EXPECT_EQ(bytesOf(file), before);
}

TEST_F(SearchCommandTest, ACorruptCatalogueIsNamedAndLeftAsItIs)
{
    const QString broken = home.path() + "broken.sqlite";
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first 16 bytes are the signature of a real SQLite file and the rest is junk, so a check
    // of the signature alone would let it pass.
    out.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, '\x5a'));
    out.close();
    const QByteArray before = bytesOf(broken);
    const CliRun r = run({"catalogue", "--database", broken, "search", "Artist=a"}, home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Cannot open the catalogue " + broken)) << r.err.toStdString();
    EXPECT_EQ(bytesOf(broken), before);
}
