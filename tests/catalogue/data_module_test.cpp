#include "catalogue/catalogue_schema.h"
#include "catalogue_helpers.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(DataModule, SchemaHasEveryTableWithColumnsInOrder)
{
    CatalogueFixture f;
    auto columns = [&](const QString& table) {
        QStringList names;
        for (const auto& row : f.rows("PRAGMA table_info(" + table + ")"))
            names.append(row[1].toString());
        return names.join(",");
    };
    EXPECT_EQ(columns("tblCollection"), "cid,name,fldDate,fldTime,fldDateM,fldTimeM");
    EXPECT_EQ(columns("tblAlias"),
              "aid,cid,name,mappath,roothasfiles,icoidx,fldDate,fldTime,fldDateM,fldTimeM");
    EXPECT_EQ(columns("tblTree"), "id,aid,parentid,name,alias,hasfiles,haspicture");
    EXPECT_EQ(columns("tblDetail"),
              "id,pid,filename,artist,title,subtitle,album,remix,year,songlength,size,bpm,genre,"
              "tags,track,cd,vbr_cbr,bitrate,frequency,tempo,mood,rating,featured_artist,"
              "artistsortorder,titlesortorder,albumsortorder");
    EXPECT_EQ(columns("tblFavoriter"), "did");
    EXPECT_EQ(columns("tblBlob"), "id,treeid,picture,desc,x,y");
    EXPECT_EQ(columns("tblWordConvert"), "Original,Replace");
    ASSERT_EQ(catalogueschema::valueHistoryTables().size(), 13);
    for (const QString& t : catalogueschema::valueHistoryTables())
        EXPECT_EQ(columns(t), "content") << t.toStdString();
    EXPECT_EQ(f.scalar("PRAGMA user_version").toInt(), catalogueschema::kCurrentVersion);
}

TEST(DataModule, DeletingACollectionCascadesToEverythingBelow)
{
    CatalogueFixture f;
    f.exec("INSERT INTO tblCollection (name) VALUES ('c')");
    f.exec("INSERT INTO tblAlias (cid, name, mappath) VALUES (1, 'a', '/m/')");
    f.exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (1, -1, 'x', 'x', 1)");
    f.exec("INSERT INTO tblDetail (pid, filename) VALUES (1, 'f.mp3')");
    f.exec("INSERT INTO tblFavoriter (did) VALUES (1)");
    f.exec("INSERT INTO tblBlob (treeid, picture, desc, x, y) VALUES (1, x'ff', 'p', 1, 1)");
    f.exec("DELETE FROM tblCollection WHERE cid=1");
    for (const char* t : {"tblAlias", "tblTree", "tblDetail", "tblFavoriter", "tblBlob"})
        EXPECT_EQ(f.scalar(QString("SELECT COUNT(*) FROM ") + t).toInt(), 0) << t;
}

TEST(DataModule, ValueHistoryStoresAccentsAsApostrophesAndSkipsEmptyText)
{
    CatalogueFixture f;
    f.dm.AddValueHistory("tblArtists", "");
    f.dm.AddValueHistory("tblArtists", "Guns N' Roses");
    f.dm.AddValueHistory("tblArtists", QString("Rock%1n%2Roll").arg(QChar(0xB4)).arg('`'));
    f.dm.AddValueHistory("tblArtists", "Robert'); DROP TABLE tblArtists; --");
    f.dm.AddValueHistory("not a table; DROP TABLE tblAlbums", "x");
    QStringList values;
    f.dm.ReadValueHistory(values, "tblArtists");
    EXPECT_EQ(values, QStringList({"Guns N' Roses", "Rock'n'Roll",
                                   "Robert'); DROP TABLE tblArtists; --"}));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlbums").toInt(), 0);
}

TEST(DataModule, WordRulesReplaceTheTableAndStoreQuotesAsApostrophes)
{
    CatalogueFixture f;
    ASSERT_TRUE(f.dm.WriteWordRules({"old", "say \"hi\""}, {"x", "it`s"}).ok);
    ASSERT_TRUE(f.dm.WriteWordRules({"dont", "say \"hi\""}, {"don't", "it`s"}).ok);
    QStringList originals, replacements;
    f.dm.ReadWordOriginals(originals);
    f.dm.ReadWordReplacements(replacements);
    EXPECT_EQ(originals, QStringList({"dont", "say 'hi'"}));
    EXPECT_EQ(replacements, QStringList({"don't", "it's"}));
    ASSERT_TRUE(f.dm.WriteWordRules({}, {}).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblWordConvert").toInt(), 0);
}

TEST(DataModule, ConnectChoosesTheSourceByEngineVersionAndLogsTheOutcome)
{
    struct Case {
        int major;
        const char* line;
        const char* file;
    };
    for (auto c : {Case{3, "Connecting to Access97 database.", "Orvane97.sqlite"},
                   Case{4, "Connecting to Access2k database.", "Orvane.sqlite"}}) {
        ScopedOrvaneHome home;
        TdmOrvane dm;
        QStringList log;
        auto s = dm.ConnectCatalogue(c.major, CatalogueSettings{},
                                     [&](const QString& src, const QString& m) {
                                         log.append(src + "|" + m);
                                     });
        ASSERT_TRUE(s.ok) << s.message.toStdString();
        EXPECT_EQ(log, QStringList({QString("Orvane-DB|") + c.line,
                                    "Orvane-DB|Connection passed.."}));
        EXPECT_TRUE(QFile::exists(home.path() + "data/Databases/" + c.file)) << c.file;
    }
}

TEST(DataModule, FailedConnectionLogsFailedAndReturnsTheUsersMessage)
{
    ScopedOrvaneHome home;
    QDir().mkpath(home.path() + "data/Databases/Orvane.sqlite"); // a folder cannot be opened
    TdmOrvane dm;
    QStringList log;
    auto s = dm.ConnectCatalogue(4, CatalogueSettings{}, [&](const QString&, const QString& m) {
        log.append(m);
    });
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, "Error connecting to the database. See orvane.log for details.");
    EXPECT_EQ(log, QStringList({"Connecting to Access2k database.", "Connection FAILED.."}));
}

TEST(DataModule, VocabulariesStartWithAnEmptyEntry)
{
    TdmOrvane dm;
    EXPECT_EQ(dm.TempoValues().join("|"), "|Fast|Moderate|None|Pretty fast|Pretty slow|Slow");
    EXPECT_EQ(dm.MoodValues().size(), 8);
    EXPECT_EQ(dm.RatingValues().last(), "Very Good");
}

TEST(DataModule, CatalogueOfANewerSchemaIsRefusedAndLeftUntouched)
{
    ScopedOrvaneHome home;
    const QString path = home.path() + "newer.sqlite";
    {
        QSqlDatabase maker = QSqlDatabase::addDatabase("QSQLITE", "newer-maker");
        maker.setDatabaseName(path);
        ASSERT_TRUE(maker.open());
        QSqlQuery q(maker);
        ASSERT_TRUE(q.exec("CREATE TABLE tblFuture (x)"));
        ASSERT_TRUE(q.exec(QString("PRAGMA user_version = %1")
                               .arg(catalogueschema::kCurrentVersion + 1)));
        q.finish();
        maker.close();
    }
    QSqlDatabase::removeDatabase("newer-maker");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TdmOrvane dm;
    auto s = dm.OpenFile(path);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains("newer version")) << s.message.toStdString();
    EXPECT_FALSE(dm.isOpen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before); // journal mode, tables and version as they were
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}
