#include "cli_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

} // namespace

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
    const QStringList db = {"catalogue", "--database", home.path() + "cat.sqlite"};

    ASSERT_EQ(runCli(db + QStringList{"add-collection", "Main"}, home.path()).exitCode, 0);
    auto added = runCli(db + QStringList{"add-alias", "Main", "Disc", music}, home.path());
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    auto dup = runCli(db + QStringList{"add-alias", "Main", "Disc", music}, home.path());
    EXPECT_NE(dup.exitCode, 0);
    EXPECT_TRUE(dup.err.contains("Alias \"Disc\" already exists in collection \"Main\""));

    auto records = runCli(db + QStringList{"records", "Main", "Disc", "--json"}, home.path());
    ASSERT_EQ(records.exitCode, 0);
    QJsonArray list = QJsonDocument::fromJson(records.out).array();
    ASSERT_EQ(list.size(), 2);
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
    EXPECT_EQ(folders, QStringList({"<root>", "Album A", "CD1"}));

    ASSERT_EQ(runCli(db + QStringList{"add-favorite", QString::number(list[0].toObject()["id"].toInt())},
                     home.path())
                  .exitCode,
              0);
    EXPECT_NE(runCli(db + QStringList{"add-favorite", "9999"}, home.path()).exitCode, 0);

    ASSERT_TRUE(QFile::copy(kFixture, music + "Album A/new.mp3"));
    ASSERT_EQ(runCli(db + QStringList{"sync-alias", "Main", "Disc"}, home.path()).exitCode, 0);
    records = runCli(db + QStringList{"records", "Main", "Disc", "--json"}, home.path());
    EXPECT_EQ(QJsonDocument::fromJson(records.out).array().size(), 3);

    ASSERT_EQ(runCli(db + QStringList{"delete-alias", "Main", "Disc"}, home.path()).exitCode, 0);
    EXPECT_NE(runCli(db + QStringList{"records", "Main", "Disc"}, home.path()).exitCode, 0);
    ASSERT_EQ(runCli(db + QStringList{"delete-collection", "Main"}, home.path()).exitCode, 0);
    EXPECT_TRUE(runCli(db + QStringList{"collections"}, home.path()).out.trimmed().isEmpty());
}

TEST(CliCatalogue, BadInputFailsWithAMessageAndMakesNoDatabase)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "cat.sqlite";
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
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
    ASSERT_TRUE(QDir(disc).removeRecursively());
    auto sync = runCli(db + QStringList{"sync-alias", "Main", "CD"}, home.path());
    EXPECT_EQ(sync.exitCode, 1);
    EXPECT_TRUE(sync.err.contains("the alias was left as it is")) << sync.err.toStdString();
    EXPECT_EQ(runCli(db + QStringList{"records", "Main", "CD"}, home.path()).out.count('\n'), 1);
}
