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
