/*
 * Runs the catalogue commands of orvane-cli as separate processes, so that one call hands its
 * result to the next only through the database file in a temporary home. The tests take a
 * catalogue from its first collection to its deletion, feed it bad command lines, let two
 * processes add the same name at once, and give it a foreign database, a folder it cannot write to
 * and a file name that is not UTF-8. Results are judged by exit code, by printed text or JSON, and
 * by the files left on disk.
 */
#include "cli_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

} // namespace

// The steps build on each other: each one works on the catalogue that the earlier commands left,
// so a failed set-up step ends the test through ASSERT.
TEST(CliCatalogue, ScanListAndResolveRecordsThenSyncAndDelete)
{
    ScopedOrvaneHome home;
    const QString music = home.path() + "music/";
    QDir().mkpath(music + "Album A/CD1");
    ASSERT_TRUE(QFile::copy(kFixture, music + "root.mp3"));
    ASSERT_TRUE(QFile::copy(kFixture, music + "Album A/CD1/01 Song.mp3"));
    ASSERT_EQ(runCli({"set", music + "root.mp3", "--artist", "Björk", "--title", "Jóga"},
                     home.path())
                  .exitCode,
              0);
    // The common start of each command line below; the verb and its arguments are appended.
    const QStringList db = {"catalogue", "--database", home.path() + "cat.sqlite"};

    ASSERT_EQ(runCli(db + QStringList{"add-collection", "Main"}, home.path()).exitCode, 0);
    auto added = runCli(db + QStringList{"add-alias", "Main", "Disc", music}, home.path());
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    auto dup = runCli(db + QStringList{"add-alias", "Main", "Disc", music}, home.path());
    EXPECT_NE(dup.exitCode, 0);
    EXPECT_TRUE(dup.err.contains("Alias \"Disc\" already exists in collection \"Main\""));

    // No sync has run yet, so the two records, root.mp3 and 01 Song.mp3, come from add-alias
    // itself.
    auto records = runCli(db + QStringList{"records", "Main", "Disc", "--json"}, home.path());
    ASSERT_EQ(records.exitCode, 0);
    QJsonArray list = QJsonDocument::fromJson(records.out).array();
    ASSERT_EQ(list.size(), 2);
    // The listed path must lead to a real file, which shows that folder, subfolder and file name
    // were put together correctly.
    for (const auto& r : list)
        EXPECT_TRUE(QFileInfo::exists(r.toObject()["file"].toString()))
            << r.toObject()["file"].toString().toStdString();

    auto tree = runCli(db + QStringList{"tree", "--json"}, home.path());
    QJsonObject alias =
        QJsonDocument::fromJson(tree.out).array()[0].toObject()["aliases"].toArray()[0].toObject();
    EXPECT_TRUE(alias["roothasfiles"].toBool());
    QStringList folders;
    for (const auto& f : alias["folders"].toArray())
        folders.append(f.toObject()["name"].toString());
    // The list is flat, with parents before children. "Album A" is in it although at this point it
    // holds no file of its own, only the folder CD1.
    EXPECT_EQ(folders, QStringList({"<root>", "Album A", "CD1"}));

    ASSERT_EQ(runCli(db + QStringList{"add-favorite", QString::number(list[0].toObject()["id"].toInt())},
                     home.path())
                  .exitCode,
              0);
    // An id without a record has to be refused, not stored as a favourite that points nowhere.
    EXPECT_NE(runCli(db + QStringList{"add-favorite", "9999"}, home.path()).exitCode, 0);

    // Added behind the catalogue's back; the sync has to find it, which takes the count from 2 to
    // 3.
    ASSERT_TRUE(QFile::copy(kFixture, music + "Album A/new.mp3"));
    ASSERT_EQ(runCli(db + QStringList{"sync-alias", "Main", "Disc"}, home.path()).exitCode, 0);
    records = runCli(db + QStringList{"records", "Main", "Disc", "--json"}, home.path());
    EXPECT_EQ(QJsonDocument::fromJson(records.out).array().size(), 3);

    ASSERT_EQ(runCli(db + QStringList{"delete-alias", "Main", "Disc"}, home.path()).exitCode, 0);
    // Asking for the records of a deleted alias is an error, not an empty list.
    EXPECT_NE(runCli(db + QStringList{"records", "Main", "Disc"}, home.path()).exitCode, 0);
    ASSERT_EQ(runCli(db + QStringList{"delete-collection", "Main"}, home.path()).exitCode, 0);
    EXPECT_TRUE(runCli(db + QStringList{"collections"}, home.path()).out.trimmed().isEmpty());
}

TEST(CliCatalogue, BadInputFailsWithAMessageAndMakesNoDatabase)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "cat.sqlite";
    // One command line with the exit code and a part of the error text it must give. The cases
    // expect 2 where the command line itself is wrong and 1 where a well-formed command cannot be
    // carried out.
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // An option cannot serve as the value of another: in "--database --json tree" the value counts
    // as missing, and no database named "--json" is used. The add-alias case names "/" as its
    // folder but must already fail on the missing icon value.
    const QList<Case> cases = {
        {{"catalogue"}, 2, "a catalogue verb is missing"},
        {{"catalogue", "--database", file, "bogus"}, 2, "unknown verb bogus"},
        {{"catalogue", "tree", "--database"}, 2, "--database needs a value"},
        {{"catalogue", "--database", "--json", "tree"}, 2, "--database needs a value"},
        {{"catalogue", "--database", file, "records", "Main"}, 2, "records takes 2 argument(s)"},
        {{"catalogue", "--database", file, "collections", "extra"}, 2, "collections takes 0"},
        {{"catalogue", "--database", file, "tree", "--jsno"}, 2, "unknown option --jsno"},
        {{"catalogue", "--database", file, "add-alias", "M", "A", "/", "--icon"}, 2,
         "--icon needs a value"},
        {{"catalogue", "--database", file, "add-favorite", "x"}, 2, "takes a record id"},
        {{"catalogue", "--database", home.path() + "no/such/folder/cat.sqlite", "tree"}, 1,
         "its folder does not exist"},
    };
    for (const Case& c : cases) {
        auto r = runCli(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Checked after all the cases: none of them may create the named database, the missing folder
    // "no", or a database in the data folder of the home.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(home.path() + "no"));
    EXPECT_FALSE(QFile::exists(home.path() + "data/Databases/Orvane.sqlite"));

    // A failed sync keeps the alias and says why.
    const QString disc = home.path() + "disc/";
    QDir().mkpath(disc);
    ASSERT_TRUE(QFile::copy(kFixture, disc + "a.mp3"));
    const QStringList db = {"catalogue", "--database", file};
    ASSERT_EQ(runCli(db + QStringList{"add-collection", "Main"}, home.path()).exitCode, 0);
    ASSERT_EQ(runCli(db + QStringList{"add-alias", "Main", "CD", disc}, home.path()).exitCode, 0);
    // With its folder gone the sync has nothing to read. It must fail and not take this for an
    // alias whose files were all deleted.
    ASSERT_TRUE(QDir(disc).removeRecursively());
    auto sync = runCli(db + QStringList{"sync-alias", "Main", "CD"}, home.path());
    EXPECT_EQ(sync.exitCode, 1);
    EXPECT_TRUE(sync.err.contains("the alias was left as it is")) << sync.err.toStdString();
    // One line is printed for each record, so a single line break means that a.mp3 is still
    // catalogued.
    EXPECT_EQ(runCli(db + QStringList{"records", "Main", "CD"}, home.path()).out.count('\n'), 1);
}

namespace {

// Gives an empty array when the file cannot be opened, the same as for an empty file, so a
// comparison of two results means little unless one is known to have content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Removes a folder with everything in it, names that are not UTF-8 included (Qt's removal
// cannot see them).
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd()
    {
        // With an error_code, remove_all reports a file system error there; an exception leaving
        // the destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Starts orvane-cli without waiting for it.
std::unique_ptr<QProcess> startCli(const QStringList& args, const QString& home)
{
    // The process may still be running on return, so the caller has to wait for it before reading
    // the exit code. The pointer must be kept until then, since destroying a QProcess kills its
    // program.
    auto p = std::make_unique<QProcess>();
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home);
    p->setProcessEnvironment(env);
    p->start(ORVANE_BINARY_DIR "/orvane-cli", args);
    return p;
}

// How many names occur more than once, through a connection of the test's own.
int duplicateNames(const QString& database, const QString& sql)
{
    // Stays -1 if the database cannot be opened or the query fails, so that an error does not pass
    // for "no duplicates".
    int count = -1;
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase, which requires that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "duplicates");
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            // Counts the rows of the given query, one for each repeated name: a name stored three
            // times adds 1, not 3.
            if (q.exec("SELECT COUNT(*) FROM (" + sql + ")") && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("duplicates");
    return count;
}

} // namespace

TEST(CliCatalogue, TwoProgramsAddingOneNameAtOnceStoreItOnce)
{
    ScopedOrvaneHome home;
    const QString music = home.path() + "music/";
    QDir().mkpath(music);
    ASSERT_TRUE(QFile::copy(kFixture, music + "a.mp3"));
    const QString file = home.path() + "cat.sqlite";
    const QStringList db = {"catalogue", "--database", file};
    // Every fifth round starts on a new catalogue, which both programs set up at once.
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // The -wal and -shm files go together with the database, since a leftover log does not
        // belong to the new file.
        if (round % 5 == 0)
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(file + suffix);
        const QString name = QString("Collection %1").arg(round);
        // Rounds 2, 5, 8 and so on race for an alias, the others for a collection. An alias needs
        // its collection first, so in round 5, which also starts on a new catalogue, the
        // add-collection call makes the file before the race.
        const bool alias = round % 3 == 2;
        if (alias && runCli(db + QStringList{"add-collection", name}, home.path()).exitCode != 0)
            FAIL() << "the collection of the alias was not made";
        const QStringList args = alias ? db + QStringList{"add-alias", name, "Disc", music}
                                       : db + QStringList{"add-collection", name};
        auto first = startCli(args, home.path());
        auto second = startCli(args, home.path());
        ASSERT_TRUE(first->waitForFinished(60000) && second->waitForFinished(60000));
        // Exactly one may win: 2 would mean that both believe they stored the name, 0 that they
        // blocked each other.
        const int successes = (first->exitCode() == 0) + (second->exitCode() == 0);
        EXPECT_EQ(successes, 1) << first->readAllStandardError().toStdString()
                                << second->readAllStandardError().toStdString();
        const QByteArray refused =
            first->exitCode() == 0 ? second->readAllStandardError() : first->readAllStandardError();
        EXPECT_TRUE(refused.contains("already exists")) << refused.toStdString();
    }
    // The file was last removed in round 95, so these two queries look at rounds 95 to 99; the
    // check inside the loop covers each round.
    EXPECT_EQ(
        duplicateNames(file, "SELECT name FROM tblCollection GROUP BY name HAVING COUNT(*) > 1"),
        0);
    // Grouped by cid as well, because the same alias name is allowed in different collections:
    // rounds 95 and 98 each leave a "Disc".
    EXPECT_EQ(
        duplicateNames(file, "SELECT name FROM tblAlias GROUP BY cid, name HAVING COUNT(*) > 1"),
        0);
}

TEST(CliCatalogue, DatabaseOfAnotherProgramIsRefusedUnchanged)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "accounts.db";
    QProcess maker;
    // Needs the sqlite3 command-line tool; without it the wait below returns false and the test
    // stops.
    maker.start("sqlite3",
                {file, "CREATE TABLE accounts (id INTEGER); INSERT INTO accounts VALUES (7);"});
    ASSERT_TRUE(maker.waitForFinished(10000));
    const QByteArray before = fileBytes(file);
    // An unreadable file also gives empty bytes, and then the comparison at the end would prove
    // nothing.
    ASSERT_FALSE(before.isEmpty());
    auto r = runCli({"catalogue", "--database", file, "add-collection", "Main"}, home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("is a database of another program")) << r.err.toStdString();
    // Equal bytes show that no table was added and nothing in the file was touched while finding
    // out whose it is.
    EXPECT_EQ(fileBytes(file), before);
}

// The folder of the catalogue is the writer's; the reader may only read it. As root (CI), the
// reader is an unprivileged user, since root may write anywhere.
TEST(CliCatalogue, CatalogueThatCannotBeWrittenIsListedAndNotChanged)
{
    ScopedOrvaneHome home;
    const QString shared = home.path() + "shared/";
    const QString readerHome = home.path() + "reader/";
    QDir().mkpath(shared);
    QDir().mkpath(readerHome);
    const QString file = shared + "cat.sqlite";
    const QStringList db = {"catalogue", "--database", file};
    ASSERT_EQ(runCli(db + QStringList{"add-collection", "Main"}, home.path()).exitCode, 0);
    // The reader may be another user, who has to pass through the home to reach the shared folder
    // and needs write access to a home of its own.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readerHome).constData(), 0777), 0);
    const bool root = ::geteuid() == 0;
    if (!root) {
        // Without write permission on the folder SQLite cannot create its journal or log files
        // there, even though the user owns the database.
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0555), 0);
    }
    const QByteArray before = fileBytes(file);

    auto asReader = [&](const QStringList& args) {
        // The variables are set by env inside the command, so they also hold when setpriv is put
        // in front and switches the user.
        QStringList command = {"env", "ORVANE_HOME=" + readerHome, "HOME=" + readerHome,
                               ORVANE_BINARY_DIR "/orvane-cli"};
        if (root)
            command =
                QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"} +
                command;
        return runProgram(command.takeFirst(), command + args);
    };
    auto listed = asReader(db + QStringList{"collections"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "Main\n");
    auto changed = asReader(db + QStringList{"add-collection", "Other"});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.err.contains("it can only be read")) << changed.err.toStdString();

    ::chmod(QFile::encodeName(shared).constData(), 0755);
    // Neither the listing nor the refused change may have altered a byte.
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_FALSE(QFile::exists(file + "-shm"));
}

TEST(CliCatalogue, NamesThatAreNotUtf8AreCataloguedByAddAlias)
{
    ScopedOrvaneHome home;
    const QString music = home.path() + "music/";
    QDir().mkpath(music);
    // Declared after home and so destroyed before it: the odd file name is gone by the time the
    // home itself is cleaned up.
    const RemovedAtEnd cleanup{music.toStdString()};
    ASSERT_TRUE(QFile::copy(kFixture, music + "ok.mp3"));
    const QString file = home.path() + "cat.sqlite";
    ASSERT_EQ(
        runCli({"catalogue", "--database", file, "add-collection", "Main"}, home.path()).exitCode,
        0);
    // The shell hands the Latin-1 byte over as it is.
    QProcess shell;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home.path());
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(music);
    // After -c, sh takes the next arguments as $0 and $1, here the program and the database. Octal
    // 351 is the byte E9, "é" in Latin-1 and not valid UTF-8 before a dot. The alias folder "." is
    // the working directory set above.
    shell.start("/bin/sh", {"-c",
                            "cp ok.mp3 \"$(printf 'caf\\351.mp3')\" && "
                            "\"$0\" catalogue --database \"$1\" add-alias Main Disc .",
                            ORVANE_BINARY_DIR "/orvane-cli", file});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    auto records =
        runCli({"catalogue", "--database", file, "records", "Main", "Disc"}, home.path());
    // One line each for ok.mp3 and its copy, so the unreadable name was not skipped.
    EXPECT_EQ(records.out.count('\n'), 2) << records.out.toStdString();
    // The byte that cannot be decoded is printed as the replacement character, itself encoded as
    // UTF-8.
    EXPECT_TRUE(records.out.contains("caf" + QString(QChar::ReplacementCharacter).toUtf8() +
                                     ".mp3"))
        << records.out.toStdString();
}
