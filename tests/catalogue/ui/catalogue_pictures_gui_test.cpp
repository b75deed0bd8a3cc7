// Folder pictures, the properties dialogs and backup and restore, worked through the Database
// Explorer's commands and the main window's dialogs with only the questions scripted.
#include "base/settings/reg_object.h"
#include "base/ui/components/picture_combo_box.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/folder_pictures.h"
#include "catalogue/ui/catalogue_node_tools.h"
#include "catalogue/ui/data_backup_commands.h"
#include "catalogue/ui/frm_attach_picture.h"
#include "catalogue/ui/frm_data_backup.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_folder_picture_viewer.h"
#include "catalogue/ui/frm_node_properties.h"
#include "catalogue/catalogue_tree_model.h"
#include "catalogue_window_fakes.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// A JPEG of noise larger than the attach threshold at a high quality.
QString bigJpeg(const QString& path, int side = 320)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so the size of the file does not vary
    // between runs.
    QRandomGenerator random(11);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return path;
}

// Members are built in this order and destroyed in reverse: settings needs the path from home, and
// the window goes before the catalogue, settings and services it was given.
struct Explorer
{
    ScopedOrvaneHome home;
    TRegObject settings{home.path() + "settings.ini"};
    FakeServices services;
    TdmOrvane catalogue;
    // Shared with the node tools that open() sets up, so scripts and answers queued here also
    // reach the dialogs those tools start.
    std::shared_ptr<ScriptedCatalogueDialogs> dialogs = std::make_shared<ScriptedCatalogueDialogs>();
    std::unique_ptr<TfrmZUZavuzuzi> window;

    // Fills a fresh catalogue by SQL: collection Main, alias Disc, folder Album with a.mp3, and
    // CD1 below it with b.mp3 and c.mp3. Rows are numbered from 1 in order of insertion, which the
    // later inserts and the tests rely on. No window exists until open(), so a test can still add
    // rows or change settings.
    Explorer()
    {
        QDir().mkpath(home.path() + "temp/");
        // The attach test reads the optimised picture back from this folder.
        settings.SetTempFolder(home.path() + "temp/");
        if (!catalogue.OpenFile(home.path() + "data/Databases/Orvane.sqlite"))
            qFatal("no catalogue");
        exec("INSERT INTO tblCollection (name, fldDate, fldTime, fldDateM, fldTimeM) VALUES "
             "('Main', '20010315', '140509', '20010315', '140509')");
        exec("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx, fldDate, fldTime, "
             "fldDateM, fldTimeM) VALUES (1, 'Disc', '/music/', 0, 0, '20010315', '140509', "
             "'20010315', '140509')");
        // A parentid of -1 puts the folder directly below its alias. CD1 in the next insert has
        // parentid 1, the id this row gets.
        exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES "
             "(1, -1, 'Album', 'Album', 1)");
        exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES "
             "(1, 1, 'CD1', 'CD1', 1)");
        exec("INSERT INTO tblDetail (pid, filename) VALUES (1, 'a.mp3'), (2, 'b.mp3'), "
             "(2, 'c.mp3')");
    }

    void open()
    {
        CatalogueTools tools;
        AddCatalogueNodeTools(tools, settings, dialogs);
        window = std::make_unique<TfrmZUZavuzuzi>(services, settings, catalogue, tools);
        window->show();
    }

    // A failed query and an empty result both give an invalid QVariant, which toInt() turns into
    // 0.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(catalogue.database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // A failed statement ends the whole test program, so no test goes on with only part of its
    // rows.
    void exec(const QString& sql)
    {
        QSqlQuery q(catalogue.database());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    // Reads the picture number of the selected tree node; for Album the tests expect 7 with a
    // picture attached and 6 after it is wiped.
    int currentPicture() const
    {
        return CatalogueTreeModel::PictureOf(window->treeviewDBE->currentIndex());
    }
};

template <class T> T* child(QDialog* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(name);
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

class CataloguePicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // Takes one folder picture through attaching, showing, extracting, replacing and deleting.
    // Each modal script has to be queued before the trigger that opens its dialog, because
    // RunModal runs it inside that call and rejects the dialog when the queue is empty.
    void attachShowExtractAndDeleteAFolderPicture()
    {
        Explorer e;
        e.open();
        const QString source = bigJpeg(e.home.path() + "cover.jpg");
        // The source must exceed the threshold, or the check on the stored size further down would
        // hold without any optimising.
        QVERIFY(QFileInfo(source).size() > folderpictures::kSizeThreshold);
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        const auto& a = e.window->Actions();
        QVERIFY(a.actAttachPictureToFolder->isEnabled());
        QVERIFY(!a.actShowAPICFolder->isEnabled());

        // OK stays off until a picture is chosen; an empty description is refused.
        e.dialogs->modal.push_back([&](QDialog* d) {
            auto* form = qobject_cast<TfrmAttachPicture*>(d);
            // A failing check in a script returns from the lambda only: the test is marked as
            // failed, but the code after trigger() still runs.
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QString("Orvane - Attach Database Picture"));
            QCOMPARE(form->imgPicture->text(), QString("No image"));
            QCOMPARE(form->edtDescription->text(), QString("Album"));
            QVERIFY(form->chkAutoOptimize->isChecked());
            QVERIFY(!form->btnOK->isEnabled());
            form->ChooseFile(source);
            QVERIFY(form->btnOK->isEnabled());
            form->edtDescription->clear();
            form->btnOK->click();
            QCOMPARE(e.dialogs->asked.last(),
                     QString("A description for the picture is required"));
            // The refused click leaves the form without a result, so the same script can correct
            // the text and press OK again.
            QVERIFY(!form->result());
            form->edtDescription->setText("Front cover");
            form->btnOK->click();
            QCOMPARE(form->stbStatus->currentMessage(), QString("Adding image to Database"));
        });
        a.actAttachPictureToFolder->trigger();
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 1);
        // Optimising keeps the dimensions: a 320 by 320 source is stored as 320 by 320, and only
        // the number of bytes comes down to the threshold.
        QCOMPARE(e.scalar("SELECT x FROM tblBlob").toInt(), 320);
        QCOMPARE(e.scalar("SELECT y FROM tblBlob").toInt(), 320);
        const QByteArray stored = e.scalar("SELECT picture FROM tblBlob").toByteArray();
        QVERIFY(stored.size() <= folderpictures::kSizeThreshold);
        // The optimised JPEG stays behind in the temp folder, and the database must hold exactly
        // its bytes.
        QFile optimised(e.home.path() + "temp/dbpic.jpg");
        QVERIFY(optimised.open(QIODevice::ReadOnly));
        QCOMPARE(optimised.readAll(), stored);
        // The node shows its picture variant and the panel shows the picture.
        QCOMPARE(e.currentPicture(), 7);
        QVERIFY(a.actShowAPICFolder->isEnabled());
        auto* description = e.window->findChild<QLabel*>("lblImgDesc");
        QVERIFY(description);
        QCOMPARE(description->text(), QString("Front cover"));

        // Show: the viewer names the picture's size; S&tretch works for a JPEG.
        e.dialogs->modal.push_back([](QDialog* d) {
            auto* viewer = qobject_cast<TfrmFolderPictureViewer*>(d);
            QVERIFY(viewer && viewer->IsLoaded());
            QVERIFY(viewer->windowTitle().startsWith(
                "Orvane - Picture viewer Front cover[320*320*"));
            QVERIFY(viewer->btnStretch->isEnabled());
            viewer->btnStretch->click();
        });
        a.actShowAPICFolder->trigger();
        // RunModal records the title before it runs the script. The fixed part, with its closing
        // space, is 24 characters long.
        QCOMPARE(e.dialogs->titles.last().left(24), QString("Orvane - Picture viewer "));

        const QString extracted = e.home.path() + "out.jpg";
        // SaveFile hands out this path; with nothing queued it would return an empty string, as a
        // cancelled dialog does.
        e.dialogs->saveFiles.push_back(extracted);
        a.actExtractDatabasePic->trigger();
        QFile out(extracted);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Extracting writes the stored bytes unchanged, so the result matches the optimised
        // picture and not the larger cover.jpg.
        QCOMPARE(out.readAll(), stored);

        // Replacing keeps one row for the folder.
        e.dialogs->modal.push_back([&](QDialog* d) {
            auto* form = qobject_cast<TfrmAttachPicture*>(d);
            QVERIFY(form->ReplaceMode());
            // In replace mode the form opens with the folder's present picture already on show,
            // where a first attach says "No image".
            QVERIFY(form->imgPicture->pixmap().width() > 0);
            // The new picture is 40 pixels wide, so x going from 320 to 40 while the count stays 1
            // shows that the folder's picture was replaced and not added to. No description is
            // typed here, yet OK accepts the form.
            form->ChooseFile(bigJpeg(e.home.path() + "small.jpg", 40));
            form->btnOK->click();
        });
        a.actAttachPictureToFolder->trigger();
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 1);
        QCOMPARE(e.scalar("SELECT x FROM tblBlob").toInt(), 40);

        // No answer is queued, so a question asked here would get Cancel; the wipe has to go
        // through without one.
        a.actWipeAttachedFolderPic->trigger();
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 0);
        // The folder's own flag has to be cleared together with the picture row; id 1 is Album.
        QCOMPARE(e.scalar("SELECT haspicture FROM tblTree WHERE id = 1").toInt(), 0);
        QCOMPARE(e.currentPicture(), 6);
        QVERIFY(!a.actShowAPICFolder->isEnabled());
        QVERIFY(!a.actWipeAttachedFolderPic->isEnabled());
    }

    // Runs the same attach twice with optimising switched off, answering the size question first
    // with No and then with Yes.
    void aBigPictureWithoutOptimisingIsAttachedOnlyAfterYes()
    {
        Explorer e;
        e.settings.SetDBEOptimizeImages(false);
        e.open();
        const QString source = bigJpeg(e.home.path() + "cover.jpg");
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        // Queues the script and triggers the command at once, so each call works one dialog. The
        // answer to the size question must be in the queue before the call.
        auto attach = [&] {
            e.dialogs->modal.push_back([&](QDialog* d) {
                auto* form = qobject_cast<TfrmAttachPicture*>(d);
                QVERIFY(!form->chkAutoOptimize->isChecked());
                form->ChooseFile(source);
                form->btnOK->click();
            });
            e.window->Actions().actAttachPictureToFolder->trigger();
        };
        e.dialogs->answers.push_back(QMessageBox::No);
        attach();
        QVERIFY(!e.dialogs->asked.isEmpty());
        QVERIFY(e.dialogs->asked.last().startsWith("The picture you are trying to attach is"));
        // After No the table is still empty, so the question comes before anything is written.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 0);
        e.dialogs->answers.push_back(QMessageBox::Yes);
        attach();
        // LENGTH of a blob counts bytes; equality with the file's size shows that the picture was
        // stored without being made smaller.
        QCOMPARE(e.scalar("SELECT LENGTH(picture) FROM tblBlob").toLongLong(),
                 QFileInfo(source).size());
        // Agreeing to the big picture must not switch optimising back on.
        QVERIFY(!e.settings.GetDBEOptimizeImages());
    }

    // Opens the properties of a folder, the favourites, a collection and an alias in turn, and
    // changes the last two through their forms. The steps build on each other: once the collection
    // is renamed, its new name is part of the path to the alias.
    void propertiesOfEveryNodeKind()
    {
        Explorer e;
        // Takes up the name that the refused rename below tries to use.
        e.exec("INSERT INTO tblCollection (name) VALUES ('Other')");
        // The numbers are record ids: 1 is a.mp3 and 3 is c.mp3, which gives the two files
        // reported for Favorites.
        e.exec("INSERT INTO tblFavoriter (did) VALUES (1), (3)");
        e.open();
        QAction* properties = e.window->Actions().actGenProps;
        QStringList lines;
        // Queues a script that copies the dialog's lines before it runs the given step, since that
        // step may change or close the form. The step is captured by value because the script runs
        // after this call has returned; lines is captured by reference so that the test sees the
        // result.
        auto capture = [&](std::function<void(QDialog*)> then = {}) {
            e.dialogs->modal.push_back([&lines, then](QDialog* d) {
                lines = static_cast<TfrmNodeProperties*>(d)->Lines();
                if (then)
                    then(d);
            });
        };

        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        capture();
        properties->trigger();
        QCOMPARE(e.dialogs->titles.last(), QString("Orvane - Folder Properties"));
        QCOMPARE(lines, (QStringList{"Folder contains 1 sub-folders", "Folder contains 2 files"}));

        QVERIFY(e.window->SelectNode({"Favorites"}));
        capture();
        properties->trigger();
        QCOMPARE(lines, QStringList{"Favorites contains 2 files."});

        // A collection: an empty name is refused, a new one renames the node.
        QVERIFY(e.window->SelectNode({"Main"}));
        capture([&](QDialog* d) {
            auto* form = qobject_cast<TfrmCollectionProperties*>(d);
            form->edtName->clear();
            // This OK is refused and leaves the form open, so the next one can follow in the same
            // script.
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(e.dialogs->asked.last(),
                     QString("An collection cannot have a zero-length string as a name."));
            form->edtName->setText("Renamed");
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        properties->trigger();
        // The counts take in every level below the collection: the folders Album and CD1, and one
        // file in the first plus two in the second.
        QCOMPARE(lines.mid(0, 3), (QStringList{"Collection contains 1 aliases",
                                               "Collection contains 2 folders.",
                                               "Collection contains 3 files."}));
        // Only the year of the fixture's date 20010315 is looked for, so the check does not depend
        // on how the date is written out.
        QVERIFY(lines[3].startsWith("Create Date: ") && lines[3].contains("2001"));
        QCOMPARE(e.scalar("SELECT name FROM tblCollection WHERE cid = 1").toString(),
                 QString("Renamed"));
        // The renamed node stays selected, which the next trigger relies on, as it selects nothing
        // itself.
        QCOMPARE(e.window->treeviewDBE->currentIndex().data().toString(), QString("Renamed"));

        // A name another collection has: the engine's refusal is shown and nothing changes.
        capture([&](QDialog* d) {
            auto* form = qobject_cast<TfrmCollectionProperties*>(d);
            // The name differs from "Other" only in case, so the refusal also shows that case does
            // not make a collection's name distinct.
            form->edtName->setText("other");
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        properties->trigger();
        QVERIFY(e.dialogs->asked.last().startsWith(
            "Error changing Collection properties.\r\n\r\nMessage: "));
        QCOMPARE(e.scalar("SELECT name FROM tblCollection WHERE cid = 1").toString(),
                 QString("Renamed"));

        // An alias: name, icon and a map path picked without a trailing slash.
        QVERIFY(e.window->SelectNode({"Renamed", "Disc"}));
        capture([&](QDialog* d) {
            auto* form = qobject_cast<TfrmAliasProperties*>(d);
            QCOMPARE(form->edtMapPath->text(), QString("/music/"));
            form->edtName->setText("Shelf");
            form->cmbIcon->SetValue(2);
            form->edtMapPath->setText("/media/disc");
            form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        properties->trigger();
        QCOMPARE(lines.mid(0, 2),
                 (QStringList{"Alias contains 2 folders.", "Alias contains 3 files."}));
        // Joins the three columns so that one comparison covers them: the path typed as
        // /media/disc is stored as /media/disc/.
        QCOMPARE(e.scalar("SELECT name || '|' || icoidx || '|' || mappath FROM tblAlias")
                     .toString(),
                 QString("Shelf|2|/media/disc/"));
        QCOMPARE(e.window->treeviewDBE->currentIndex().data().toString(), QString("Shelf"));
    }

    // Backs the catalogue up, changes it, and restores the backup while the window stays open, so
    // that the old name coming back proves the restore.
    void backupAndRestoreThroughTheirDialogs()
    {
        Explorer e;
        e.open();
        QTemporaryDir target;
        e.dialogs->modal.push_back([&](QDialog* d) {
            auto* form = qobject_cast<TfrmDataBackup*>(d);
            QCOMPARE(form->windowTitle(), QString("Orvane - Data Backup"));
            QVERIFY(form->rbAll->isChecked());
            QVERIFY(!form->chkSkins->isEnabled());
            // The single choices can be changed only in custom mode; under rbAll the box is
            // disabled, as checked just above.
            form->rbCustom->setChecked(true);
            QVERIFY(form->chkSkins->isEnabled());
            form->chkSkins->setChecked(false);
            form->chkTemplates->setChecked(false);
            form->chkWallpapers->setChecked(false);
            form->edtDestination->setText(target.path() + "/");
            form->btnBackup->click();
        });
        // The dialog's script and the backup itself are finished when this returns, so the files
        // can be checked straight away.
        RunDataBackup(e.window.get(), e.services, e.settings, &e.catalogue, e.dialogs.get());
        QVERIFY(QFileInfo(target.path() + "/Databases/Orvane.sqlite").isFile());
        QCOMPARE(e.services.commands.last(), QString("Backing up data..."));
        // Only the last four texts are compared, so progress shown earlier does not matter.
        QCOMPARE(e.services.progressTexts.mid(e.services.progressTexts.size() - 4),
                 (QStringList{"File 1 of 4", "File 2 of 4", "File 3 of 4", "File 4 of 4"}));
        QVERIFY(!e.services.progressOpen);

        // Restoring brings the old catalogue back into the open window.
        e.exec("UPDATE tblCollection SET name = 'Changed'");
        // The update went past the window, so the tree has to be refreshed before it knows the
        // node by its new name.
        e.window->actRefreshExecute();
        QVERIFY(e.window->SelectNode({"Changed"}));
        // Renaming does not create missing parents, so data must exist before Databases is moved
        // into it. The restore below is then given the folder that holds data.
        QDir().mkpath(target.path() + "/data");
        QVERIFY(QDir().rename(target.path() + "/Databases", target.path() + "/data/Databases"));
        e.dialogs->modal.push_back([&](QDialog* d) {
            auto* form = qobject_cast<TfrmDataRestore*>(d);
            QCOMPARE(form->windowTitle(), QString("Orvane - Data Restore"));
            form->edtRestorePath->setText(target.path());
            form->btnRestore->click();
        });
        RunDataRestore(e.window.get(), e.services, e.settings, &e.catalogue, e.dialogs.get());
        // The window and scalar() go on using this same catalogue object, so it has to be open
        // again after the restore.
        QVERIFY(e.catalogue.isOpen());
        QCOMPARE(e.scalar("SELECT name FROM tblCollection").toString(), QString("Main"));
        // Finding the whole path shows that the tree was rebuilt too, and not just the file put
        // back.
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
    }
};

QTEST_MAIN(CataloguePicturesTest)
#include "catalogue_pictures_gui_test.moc"
