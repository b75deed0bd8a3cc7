// "Sync Alias (changed files only)" in the Database Explorer: asked first, enabled on an alias
// only; unchanged files keep their records and favourites, a new file is added.
#include "base/settings/reg_object.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue_window_fakes.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Reads one value: the first column of the first row. A failing query and a query without rows
// both give a null QVariant, which toInt() turns into 0, so the counts and ids compared below
// cannot match by accident of an SQL error.
QVariant scalar(TdmOrvane& catalogue, const QString& sql)
{
    QSqlQuery q(catalogue.database());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

void copyAudio(const QString& target)
{
    // QFile::copy makes no folders, so "Album" has to exist before the copy.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QVERIFY(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", target));
    // QFile::copy carries the permissions of its source along, so a read-only fixture would
    // otherwise give a read-only copy.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

class SyncAliasChangedTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsUnchangedRecordsAndAddsNewFiles()
    {
        // Declared first and so destroyed last, after the window, the catalogue and the settings
        // that use paths below it.
        ScopedOrvaneHome home;
        TRegObject settings{home.path() + "settings.ini"};
        FakeServices services;
        TdmOrvane catalogue;
        QVERIFY(catalogue.OpenFile(home.path() + "catalogue.sqlite").ok);
        const QString music = home.path() + "music/";
        copyAudio(music + "Album/a.mp3");
        CatalogueScan scan(catalogue, makeFileRecordReader());
        QVERIFY(scan.AddCollection("Main").ok);
        QVERIFY(scan.AddAlias(1, "Main", music, "Disc", 1).ok);
        QVERIFY(scan.SyncAlias(scan.lastAliasId(), CatalogueScan::SyncMode::Incremental).ok);
        const int aid = scan.lastAliasId();
        const int record = scalar(catalogue, "SELECT id FROM tblDetail").toInt();
        // The favourite points at the record by id. It still matches at the end only if the sync
        // kept the row of a.mp3 under its old id.
        QSqlQuery(catalogue.database())
            .exec(QString("INSERT INTO tblFavoriter (did) VALUES (%1)").arg(record));
        // Copied after the first sync, so this file is the one difference between disk and
        // catalogue.
        copyAudio(music + "Album/b.mp3");

        TfrmZUZavuzuzi window(services, settings, catalogue);
        auto scripted = std::make_unique<ScriptedCatalogueDialogs>();
        // The window takes ownership of the dialogs; the plain pointer stays behind to queue
        // answers and to look at the queue.
        ScriptedCatalogueDialogs* dialogs = scripted.get();
        window.SetDialogs(std::move(scripted));
        window.show();
        const DatabaseExplorerActions& a = window.Actions();
        QVERIFY(window.SelectNode({"Main"}));
        QVERIFY(!a.actSyncAliasChanged->isEnabled());
        QVERIFY(window.SelectNode({"Main", "Disc"}));
        QVERIFY(a.actSyncAliasChanged->isEnabled());

        // "No" leaves the alias as it is.
        dialogs->answers.push_back(QMessageBox::No);
        a.actSyncAliasChanged->trigger();
        QCOMPARE(scalar(catalogue, "SELECT COUNT(*) FROM tblDetail").toInt(), 1);

        QVERIFY(window.SelectNode({"Main", "Disc"}));
        dialogs->answers.push_back(QMessageBox::Yes);
        a.actSyncAliasChanged->trigger();
        QCOMPARE(scalar(catalogue, "SELECT COUNT(*) FROM tblDetail").toInt(), 2);
        QCOMPARE(scalar(catalogue, "SELECT aid FROM tblAlias").toInt(), aid);
        QCOMPARE(scalar(catalogue, "SELECT did FROM tblFavoriter").toInt(), record);
        // An answer left in the queue would mean that a trigger went ahead without asking.
        QVERIFY(dialogs->answers.empty());
    }
};

QTEST_MAIN(SyncAliasChangedTest)
#include "sync_alias_changed_gui_test.moc"
