// The Preferences dialog over a main window with a real file list and catalogue window: each
// page's controls reach the store on OK and the open windows follow; Cancel keeps the store.
#include "app/ui/gui_fakes.h"

#include "app/preferences/ui/column_list_editor.h"
#include "app/preferences/ui/frm_preferences.h"
#include "app/preferences/ui/show_preferences.h"
#include "app/preferences/ui/tag_colour_panel.h"
#include "app/ui/background_mdi_area.h"
#include "app/ui/frm_main.h"
#include "base/log/app_log.h"
#include "base/settings/reg_object.h"
#include "base/ui/components/html_color_edit.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/catalogue_window_fakes.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_result_view.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <deque>

namespace {

// The dialogs of the Preferences, answered from a script; every text shown is recorded.
struct Script
{
    QStringList shown;
    QStringList titles;
    // A test fills these before it clicks. Answers are taken from the front, and an empty queue
    // acts like a cancelled dialog.
    std::deque<QString> folders, files, texts;
    std::deque<bool> answers;

    // The functions capture this Script, so it has to outlive the dialogs that use them. Tests get
    // that by declaring the Frame before the dialog.
    PreferencesDialogs dialogs()
    {
        PreferencesDialogs d;
        d.chooseFolder = [this](QWidget*, const QString& title, const QString&) {
            titles.append(title);
            return take(folders);
        };
        d.chooseFile = [this](QWidget*, const QString& title, const QString&, const QString&,
                              const QString&) {
            titles.append(title);
            return take(files);
        };
        d.inform = [this](QWidget*, const QString& text) { shown.append(text); };
        // The prefix lets a test tell an error from a plain message, as both land in the same
        // list.
        d.showError = [this](QWidget*, const QString& text) { shown.append("Error: " + text); };
        d.ask = [this](QWidget*, const QString& text) {
            shown.append(text);
            // With no answer queued the reply is no, so an unexpected question cannot confirm
            // anything.
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return yes;
        };
        d.askText = [this](QWidget*, const QString& title, const QString& prompt, QString& text) {
            // Recorded before the text is replaced, so the brackets show what the prompt was
            // filled with, as in "Enter a new text / Text [Rock]".
            titles.append(title + " / " + prompt + " [" + text + "]");
            if (texts.empty())
                return false;
            text = take(texts);
            return true;
        };
        return d;
    }

    static QString take(std::deque<QString>& queue)
    {
        if (queue.empty())
            return {};
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};

// The main window in a fresh home with the real list windows and a catalogue of its own.
struct Frame
{
    // The order of the members counts: they are destroyed from the bottom up, so the main window
    // goes before the catalogue, settings and log it was given, and the home goes last.
    GuiHome home;
    AppLog log;
    TRegObject settings;
    TdmOrvane catalogue;
    // The main window takes ownership in the constructor below. This pointer stays behind so that
    // tests can look at the player's state.
    FakePlayer* player = new FakePlayer;
    std::unique_ptr<TfrmMain> main;
    Script script;

    Frame()
    {
        log.Recreate();
        // Set before the main window is created and activated, so it starts with these values.
        settings.SetShowTipsAtStart(false);
        settings.SetSaveOpenWindows(false);
        // No test can run without a catalogue, so qFatal ends the whole program here.
        if (!catalogue.OpenFile(home.path() + "catalogue.sqlite"))
            qFatal("no catalogue");
        // The factory builds the real windows over this frame's settings and catalogue, so what
        // the dialog stores is what these windows work from.
        ChildWindowFactory factory;
        factory.createFileList = [this](MainServices& services) -> QWidget* {
            return new TfrmMP3Explorer(services, settings);
        };
        factory.createDatabaseExplorer = [this](MainServices& services) -> QWidget* {
            return new TfrmZUZavuzuzi(services, settings, catalogue);
        };
        main = std::make_unique<TfrmMain>(settings, log, std::unique_ptr<PlayerControl>(player),
                                          factory);
        main->SetDataModule(&catalogue);
        main->show();
        main->FirstActivation();
    }

    // The main window is the parent, but the caller's unique_ptr deletes the dialog first, which
    // also takes it off the parent's list of children.
    std::unique_ptr<TfrmPreferences> dialog()
    {
        return std::make_unique<TfrmPreferences>(settings, &catalogue, &main->Skin(),
                                                 script.dialogs(), main.get());
    }

    // OK, and what the main window does after it.
    void confirm(TfrmPreferences& dialog)
    {
        dialog.btnOK->click();
        // A failed comparison returns from here, so a dialog that refused OK is not applied.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        ApplyPreferences(*main, settings, dialog);
    }

    TfrmMP3Explorer* fileList()
    {
        return qobject_cast<TfrmMP3Explorer*>(main->actNewMP3EExecute()->widget());
    }
    TfrmZUZavuzuzi* catalogueWindow()
    {
        return qobject_cast<TfrmZUZavuzuzi*>(main->actNewDBEExecute()->widget());
    }

    // Comparing the whole file also catches a changed value that the test does not name.
    QByteArray settingsBytes() const
    {
        QFile file(settings.FilePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

QStringList captions(const TMP3ListView* list)
{
    QStringList result;
    for (const ListColumn& column : list->ListModel()->Columns())
        result.append(column.caption);
    return result;
}

QStringList rowNames(const ColumnListEditor* editor)
{
    QStringList names;
    for (const LayoutRow& row : editor->Rows())
        names.append(row.name);
    return names;
}

// The lines have the form name=value, for example a column name followed by "=333" in the Width
// group.
QStringList stored(const TRegObject& settings, const QString& group)
{
    QStringList lines;
    settings.ReadLayoutList(group, lines);
    return lines;
}

// Looked up by text because the rows move when views are reordered; -1 means there is no such
// view.
int viewRow(const QListWidget* views, const QString& name)
{
    for (int i = 0; i < views->count(); ++i)
        if (views->item(i)->text() == name)
            return i;
    return -1;
}

void selectColumnRow(ColumnListEditor* editor, int row)
{
    editor->List()->setCurrentItem(editor->List()->topLevelItem(row));
}

} // namespace

// Each test builds its own Frame, so none depends on what another one stored or on the order in
// which they run.
class PreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void preferencesCommandOpensTheDialog()
    {
        Frame f;
        QAction* prefs = f.main->Actions().actPrefs;
        QVERIFY(prefs->isEnabled());
        QString title;
        QStringList pageNames;
        // The dialog is modal, so trigger() returns only after it closes. The timer fires inside
        // the dialog's own event loop, collects the title and page names and then cancels; without
        // that click the test would hang.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmPreferences*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            for (int i = 0; i < dialog->pages->count(); ++i)
                pageNames.append(dialog->pages->tabText(i));
            dialog->btnCancel->click();
        });
        prefs->trigger();
        QCOMPARE(title, QString("Orvane - Preferences"));
        // The ampersand is doubled because a single one in a tab text marks a shortcut key.
        QCOMPARE(pageNames, (QStringList{"General", "VI3 Dadevuza", "Database Explorer",
                                         "Background && Skins", "Database Content", "Paths"}));
        // No dialog may be left under the main window once the command has ended.
        QVERIFY(f.main->findChildren<TfrmPreferences*>().isEmpty());
    }

    void f1OpensTheHelpOfThePageShown()
    {
        Frame f;
        auto d = f.dialog();
        QList<int> contexts;
        d->SetHelpHandler([&](int context) { contexts.append(context); });
        for (int page : {0, 3, 5}) {
            d->pages->setCurrentIndex(page);
            QTest::keyClick(d.get(), Qt::Key_F1);
        }
        // The help number is 20000 plus 100 for each page: page 3 gives 20300.
        QCOMPARE(contexts, (QList<int>{20000, 20300, 20500}));
    }

    void generalPageIsStoredOnOk()
    {
        Frame f;
        auto d = f.dialog();
        // Pairs a check box with the setting behind it. The getter is used twice, before the
        // change to check loading and after OK to check storing.
        struct Box
        {
            QCheckBox* box;
            std::function<bool()> stored;
        };
        const TRegObject& s = f.settings;
        const QList<Box> boxes = {
            {d->chkOverrideReadonly, [&] { return s.GetOverrideReadonly() == 1; }},
            {d->chkConfirmOnQuit, [&] { return s.GetConfirmOnQuit(); }},
            {d->chkWildFileAdd, [&] { return s.GetWildFileAdd(); }},
            {d->chkShowTips, [&] { return s.GetShowTipsAtStart(); }},
            {d->chkSaveOpenWindows, [&] { return s.GetSaveOpenWindows(); }},
            {d->chkShowDecodeErrors, [&] { return s.GetShowDecodeErrors(); }},
            {d->chkOriginalFilename, [&] { return s.GetID3TaggerUseFilenameAsOriginalFilename(); }},
            {d->chkReadFileDate, [&] { return s.GetID3TaggerReadFileDate(); }},
            {d->chkShowCDDBHint, [&] { return s.GetShowCDDBHint(); }},
            {d->chkCompatibleMode, [&] { return s.GetCompatibleMode(); }},
            {d->chkIgnoreIllegalChars, [&] { return s.GetRenameIgnoreIllegalChars(); }}};
        QList<bool> wanted;
        for (const Box& b : boxes) {
            // Each box must first show the stored value. Flipping it, rather than setting a fixed
            // state, makes sure that a box which is not stored fails whatever its default is.
            QCOMPARE(b.box->isChecked(), b.stored());
            b.box->setChecked(!b.box->isChecked());
            wanted.append(b.box->isChecked());
        }
        // The replacement character can be edited only while illegal characters are not ignored.
        // Both sides are read after the flip, so this checks that the field follows the box.
        QCOMPARE(d->edtIllegalChar->isEnabled(), !d->chkIgnoreIllegalChars->isChecked());
        d->edtPadding->setValue(65536);
        d->edtEMail->setText("ann@example.org");
        d->edtIllegalChar->setText("-");
        d->rbTimeRemaining->setChecked(true);
        d->cmbMP3EDoubleClick->setCurrentIndex(3);
        d->cmbDBEDoubleClick->setCurrentIndex(2);
        d->cmbRemovableMedia1->setEditText("/mnt/disc");
        d->cmbRemovableMedia2->setEditText(QString());
        // Read before OK, since this is the value that has to survive the empty box.
        const QString media2 = s.GetRemovableMedia2();
        f.confirm(*d);

        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes[i].stored(), wanted[i]);
        QCOMPARE(s.GetPadding(), 65536);
        QCOMPARE(s.GetEMail(), QString("ann@example.org"));
        QCOMPARE(s.GetIllegalCharReplace(), QChar('-'));
        QCOMPARE(s.GetTimeMode(), 1);
        // The time mode has to reach the running player as well as the store.
        QCOMPARE(f.player->mode, PlayerControl::Remaining);
        QCOMPARE(s.GetMP3EDBLAction(), 3);
        QCOMPARE(s.GetDBEDBLAction(), 2);
        // The folder was typed without a slash at the end; storing it adds one.
        QCOMPARE(s.GetRemovableMedia1(), QString("/mnt/disc/"));
        QCOMPARE(s.GetRemovableMedia2(), media2); // an empty box leaves it
        QVERIFY(f.script.shown.isEmpty());
    }

    // Qt Test runs the function of the same name once for each row added here. The messages must
    // match the start of the dialog's own texts letter for letter, so change both together.
    void unusableReplacementCharacterKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << false
                               << "This filed cannot be an empty. Please enter another character.";
        QTest::newRow("slash") << "/" << false << "Illegal charachter.";
        QTest::newRow("pipe") << "|" << false << "Illegal charachter.";
        QTest::newRow("dash") << "-" << true << "";
    }
    void unusableReplacementCharacterKeepsTheDialogOpen()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        Frame f;
        auto d = f.dialog();
        d->edtIllegalChar->setText(typed);
        d->btnOK->click();
        // result() is 0 until a dialog is closed, the same as Rejected, so a dialog that stays
        // open counts as not accepted.
        QCOMPARE(d->result() == QDialog::Accepted, accepted);
        if (!accepted) {
            QCOMPARE(f.script.shown.size(), 1);
            QVERIFY(f.script.shown.first().startsWith(message));
            // The refused character must not reach the store, which still has its underscore.
            QCOMPARE(f.settings.GetIllegalCharReplace(), QChar('_'));
        } else {
            // ApplyPreferences is not called in this test, so the dialog is told to write its
            // settings directly.
            d->WriteSettings();
            QCOMPARE(f.settings.GetIllegalCharReplace(), typed.at(0));
        }
    }

    void fileListPageReachesTheOpenFileList()
    {
        Frame f;
        // Opened before the dialog, so the checks at the end show that an open list follows the
        // change, not just a newly opened one.
        TfrmMP3Explorer* list = f.fileList();
        const QStringList before = captions(list->mp3listviewMPE);
        auto d = f.dialog();
        ColumnListEditor* columns = d->mp3eColumns;
        QVERIFY(!columns->UpButton()->isEnabled());
        const QStringList names = rowNames(columns);
        // Guards the fixed indexes used below.
        QVERIFY(names.size() >= 4);
        selectColumnRow(columns, 2);
        QVERIFY(columns->UpButton()->isEnabled() && columns->WidthBox()->isEnabled());
        // Moves the column from row 2 to row 1. The width and alignment set next must still go to
        // the moved column, which is why the checks below look for names[2].
        columns->UpButton()->click();
        columns->WidthBox()->setValue(333);
        columns->AlignBox()->setCurrentIndex(2);
        columns->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QVERIFY(d->MP3ELayoutChanged());
        d->chkReadLyrics->setChecked(false);
        d->chkMP3EGrid->setChecked(true);
        d->mp3eColours->TagColouring()->setChecked(true);
        d->mp3eColours->ColourEdit(0)->SetColor(QColor(0x11, 0x22, 0x33));
        f.confirm(*d);

        QStringList order = stored(f.settings, "MP3E/View/Normal/Order");
        // Positions are counted from 0, so the value 1 belongs to the column that was moved up
        // from 2.
        QCOMPARE(TRegObject::FindNameByValue(1, order), names[2]);
        QVERIFY(stored(f.settings, "MP3E/View/Normal/Width").contains(names[2] + "=333"));
        QVERIFY(stored(f.settings, "MP3E/View/Normal/Align").contains(names[2] + "=2"));
        QVERIFY(stored(f.settings, "MP3E/View/Normal/Visible").contains(names[0] + "=0"));
        // The default is 13, as restoreDefaults shows; leaving out the lyrics takes away 8, so 5
        // remains.
        QCOMPARE(f.settings.GetReadTags(), 5);
        QCOMPARE(f.settings.GetColorMethod(), 1);
        QCOMPARE(f.settings.GetColorNoTag(), 0x332211);

        // The open list shows the new layout: the hidden column is gone, the moved one leads.
        TMP3ListView* view = list->mp3listviewMPE;
        const QStringList after = captions(view);
        QVERIFY(before.contains(names[0]));
        QVERIFY(!after.contains(names[0]));
        // Three other columns stand before the moved one in the list, so it is found at index 3,
        // not 0.
        QCOMPARE(after.at(3), names[2]);
        QCOMPARE(view->ListModel()->Columns().at(3).width, 333);
        QVERIFY(view->showGrid());
        QCOMPARE(view->Colours().method, 1);
        QCOMPARE(view->Colours().noTag, 0x332211);
    }

    void catalogueViewsPageReachesTheCatalogueWindow()
    {
        Frame f;
        TfrmZUZavuzuzi* window = f.catalogueWindow();
        // Put on a view other than Normal so that the check after OK can tell staying on the view
        // from falling back to the first one.
        QVERIFY(window->SelectView("Artist View"));
        QVERIFY(window->cmbSort->isEnabled());
        auto d = f.dialog();
        QCOMPARE(d->CurrentView(), QString("Normal"));
        // Normal is current and keeps its place, so neither button is available.
        QVERIFY(!d->btnViewUp->isEnabled() && !d->btnViewDown->isEnabled());

        // Normal: the first column hidden; leaving the view stores its layout at once.
        const QString hidden = rowNames(d->dbeColumns).first();
        d->dbeColumns->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        d->lstViews->setCurrentRow(viewRow(d->lstViews, "Artist"));
        QCOMPARE(d->CurrentView(), QString("Artist"));
        QCOMPARE(d->dbeColumns->title(), QString("Column Settings (Artist)"));
        QVERIFY(stored(f.settings, "DBE/View/Normal/Visible").contains(hidden + "=0"));

        // Artist: coloured rows, stored by OK.
        d->dbeColours->TagColouring()->setChecked(true);
        // Edit 7 belongs to the colour stored under "12L", which the list knows as id3v2v1Lyrics.
        // Both are checked below.
        d->dbeColours->ColourEdit(7)->SetColor(QColor(0x01, 0x02, 0x03));
        // "Genre" hidden, "Album" moved to the top of the value views.
        d->lstViews->item(viewRow(d->lstViews, "Genre"))->setCheckState(Qt::Unchecked);
        d->lstViews->setCurrentRow(viewRow(d->lstViews, "Album"));
        // Ends because the button is switched off once the view can go no higher.
        while (d->btnViewUp->isEnabled())
            d->btnViewUp->click();
        // Row 2 is the highest place a value view can reach; the two rows above it stay where they
        // are.
        QCOMPARE(viewRow(d->lstViews, "Album"), 2);
        QCOMPARE(d->CurrentView(), QString("Album"));
        QVERIFY(d->ViewsChanged());
        f.confirm(*d);

        QCOMPARE(f.settings.GetViewColorMethod("Artist"), 1);
        QCOMPARE(f.settings.GetViewTagColor("Artist", "12L"), 0x030201);
        QStringList tabs;
        for (int i = 0; i < window->tabctrlViews->count(); ++i)
            tabs.append(window->tabctrlViews->tabText(i));
        // Album is in row 2 of the dialog but is the second tab here, so one of the rows above it
        // has no tab in this window.
        QCOMPARE(tabs.mid(0, 2), (QStringList{"Normal View", "Album View"}));
        QVERIFY(!tabs.contains("Genre View"));
        // The window stays on its view, with the view's colours and its filter.
        QCOMPARE(window->CurrentView(), QString("Artist View"));
        QVERIFY(window->cmbSort->isEnabled());
        QCOMPARE(window->DBEListView->Colours().method, 1);
        QCOMPARE(window->DBEListView->Colours().id3v2v1Lyrics, 0x030201);

        // The column hidden at the start shows up here, as it belongs to the Normal view and not
        // to Artist.
        QVERIFY(window->SelectView("Normal View"));
        QVERIFY(!captions(window->DBEListView).contains(hidden));
        QVERIFY(!window->cmbSort->isEnabled());
    }

    void searchResultWindowFollowsTheResultLayout()
    {
        Frame f;
        TfrmZUZavuzuzi* window = f.catalogueWindow();
        ScriptedCatalogueDialogs dialogs;
        auto* results =
            new TfrmResultView(*f.main, f.settings, f.catalogue, dialogs, CatalogueTools{}, window);
        // A new catalogue has no favourites. The empty result is enough, because the test looks at
        // the columns and not at the records.
        QVERIFY(results->ShowResults(cataloguerecords::FavoriteRecords(f.catalogue.database())).ok);
        auto d = f.dialog();
        d->lstViews->setCurrentRow(viewRow(d->lstViews, "Result"));
        QCOMPARE(d->CurrentView(), QString("Result"));
        const QString hidden = rowNames(d->dbeColumns).first();
        // Makes sure the column is there beforehand, or its absence after OK would prove nothing.
        QVERIFY(captions(results->lvResult).contains(hidden));
        d->dbeColumns->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        d->chkDBEGrid->setChecked(true);
        f.confirm(*d);
        QVERIFY(!captions(results->lvResult).contains(hidden));
        QVERIFY(results->lvResult->showGrid());
        QCOMPARE(results->StatusText(), QString("Database search result: 0 records"));
    }

    void theLastCheckedViewStaysChecked()
    {
        Frame f;
        auto d = f.dialog();
        // Cleared from the top, so until the last box another one is still checked. The last is
        // refused and checks itself again, and the full comparison below shows that the message
        // came just once.
        for (int i = 0; i < d->lstViews->count(); ++i)
            d->lstViews->item(i)->setCheckState(Qt::Unchecked);
        QCOMPARE(f.script.shown, QStringList{"At least one view must be selected."});
        QCOMPARE(d->lstViews->item(d->lstViews->count() - 1)->checkState(), Qt::Checked);
    }

    void backgroundPageReachesTheMainWindow()
    {
        Frame f;
        const QString picture = f.home.path() + "wall.png";
        // The small size of 8 x 8 is used again at the end to recognise this picture in the main
        // window.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
        const QString broken = f.home.path() + "broken.png";
        // The name looks like a picture but the content cannot be decoded, which leads to the
        // error on the second click.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture");
        file.close();

        auto d = f.dialog();
        QCOMPARE(d->lstSkins->item(0)->text(), QString("<DEFAULT>"));
        QCOMPARE(d->lstSkins->currentRow(), 0);
        // One file for each of the two clicks, in this order.
        f.script.files = {picture, broken};
        d->btnChangePicture->click();
        QCOMPARE(d->lblPicturePath->text(), picture);
        QVERIFY(!d->imgPreview->pixmap().isNull());
        d->btnChangePicture->click();
        QCOMPARE(d->lblPicturePath->text(), picture); // kept
        QCOMPARE(f.script.shown.size(), 1);
        QVERIFY(f.script.shown.first().startsWith("Error: The picture " + broken));
        d->clrBackground->SetColor(QColor(0x10, 0x20, 0x30));
        d->rbTile->setChecked(true);
        f.confirm(*d);

        QCOMPARE(f.settings.GetBackgroundPicture(), picture);
        QCOMPARE(f.settings.GetBackgroundMode(), 0);
        QCOMPARE(f.settings.GetBackgroundColor(), 0x302010);
        BackgroundMdiArea* area = f.main->ClientArea();
        QCOMPARE(area->Mode(), BackgroundMode::Tile);
        QCOMPARE(area->BackgroundColor(), QColor(0x10, 0x20, 0x30));
        QCOMPARE(area->Picture().size(), QSize(8, 8));
        // The main window's own command for mode 0 has to show the change too.
        QVERIFY(f.main->Actions().BackgroundModeAction(0)->isChecked());
    }

    void contentPageChangesTheCatalogueAtOnce()
    {
        Frame f;
        // Rock is entered twice on purpose: the list shows four entries, so equal values are not
        // merged.
        for (const char* value : {"Rock", "Pop", "Rock", "Jazz"})
            f.catalogue.AddValueHistory("tblGenreDef", value);
        auto d = f.dialog();
        QVERIFY(!d->btnSelectAll->isEnabled());
        const int field = d->cmbHistoryField->findText("Defined Genres");
        d->cmbHistoryField->setCurrentIndex(field);
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends it itself to fill the list.
        emit d->cmbHistoryField->activated(field);
        QCOMPARE(d->lstHistory->count(), 4);
        QVERIFY(d->btnSelectAll->isEnabled() && !d->btnEditHistory->isEnabled());

        d->lstHistory->setCurrentRow(0);
        QVERIFY(d->btnEditHistory->isEnabled());
        const QString edited = QString::fromUtf8("Rock ´n´ Roll");
        f.script.texts = {edited};
        d->btnEditHistory->click();
        QCOMPARE(f.script.titles.last(), QString("Enter a new text / Text [Rock]"));
        QCOMPARE(d->lstHistory->item(0)->text(), edited); // as typed until refilled

        QVERIFY(!d->btnDeleteHistory->isEnabled());
        // Deleting goes by the check marks, not by the current row, which is still the edited
        // entry.
        d->lstHistory->item(1)->setCheckState(Qt::Checked); // "Pop"
        QVERIFY(d->btnDeleteHistory->isEnabled());
        // Without this queued yes the script would answer no and nothing would be deleted.
        f.script.answers = {true};
        d->btnDeleteHistory->click();
        QCOMPARE(f.script.shown.last(),
                 QString("Really delete the selected contents from the database?"));
        QVERIFY(!d->btnDeleteHistory->isEnabled());
        d->btnCancel->click();

        QStringList values;
        f.catalogue.ReadValueHistory(values, "tblGenreDef");
        values.sort();
        // Editing one Rock changed both, Pop was deleted, and the typed accents were stored as
        // plain apostrophes. Cancel came before this, so it does not undo changes to the content.
        QCOMPARE(values, (QStringList{"Jazz", "Rock 'n' Roll", "Rock 'n' Roll"}));
    }

    void catalogueServerIsStoredForTheNextStart()
    {
        Frame f;
        // Closed before the dialog is built, so the dialog comes up without an open catalogue.
        f.catalogue.Close();
        auto d = f.dialog();
        // Without a catalogue the value histories are off, where it lives is not.
        QVERIFY(!d->lstHistory->isEnabled());
        QVERIFY(d->rbCatalogueFile->isChecked() && d->rbCatalogueServer->isEnabled());
        QVERIFY(!d->edtServerHost->isEnabled());
        QCOMPARE(d->edtServerPassword->echoMode(), QLineEdit::Password);
        d->rbCatalogueServer->setChecked(true);
        QVERIFY(d->edtServerHost->isEnabled());
        // The blanks around the host are removed when it is stored, while the one inside the
        // password below has to be kept.
        d->edtServerHost->setText(" db.example.org ");
        d->edtServerPort->setValue(5433);
        d->edtServerDatabase->setText("music");
        d->edtServerUser->setText("ann");
        d->edtServerPassword->setText("s3cret word");
        f.confirm(*d);

        const CatalogueSettings stored = ReadCatalogueSettings(f.settings);
        QCOMPARE(stored.engine, CatalogueEngine::Server);
        QCOMPARE(stored.server.host, QString("db.example.org"));
        QCOMPARE(stored.server.port, 5433);
        QCOMPARE(stored.server.database, QString("music"));
        QCOMPARE(stored.server.user, QString("ann"));
        QCOMPARE(stored.server.password, QString("s3cret word"));

        // A new dialog has to load the server choice from the store. Going back to the file then
        // shows that the choice works in both directions.
        auto again = f.dialog();
        QVERIFY(again->rbCatalogueServer->isChecked());
        again->rbCatalogueFile->setChecked(true);
        f.confirm(*again);
        QCOMPARE(ReadCatalogueSettings(f.settings).engine, CatalogueEngine::File);
    }

    void pathsPage()
    {
        Frame f;
        auto d = f.dialog();
        QCOMPARE(d->paths[TfrmPreferences::WinampPath].edit->text(),
                 QString(TfrmPreferences::kWinampNotDefined));
        // This path is typed and then cancelled, unlike the two folders below, which are picked
        // through a chooser.
        d->paths[TfrmPreferences::RenamePath].edit->setText("/music/templates/");
        // Answers for the two clicks that follow. They have no slash at the end; the stored paths
        // have one.
        f.script.folders = {"/tmp/orvane-work", "/srv/lists"};
        d->paths[TfrmPreferences::TempPath].change->click();
        QCOMPARE(f.script.titles.last(), QString("Select a directory with rename templates"));
        QCOMPARE(d->paths[TfrmPreferences::TempPath].edit->text(), QString("/tmp/orvane-work/"));
        // The folder picked here is kept as the last directory, which is checked after Cancel.
        d->paths[TfrmPreferences::MakeListHTMLPath].change->click();
        const QString oldRename = f.settings.GetRenameTemplatePath();
        d->btnCancel->click();

        // Chosen folders are kept at once; typed ones only by OK.
        QCOMPARE(f.settings.GetTempFolder(), QString("/tmp/orvane-work/"));
        QCOMPARE(f.settings.GetLastDirectory(), QString("/srv/lists/"));
        QCOMPARE(f.settings.GetRenameTemplatePath(), oldRename);

        auto again = f.dialog();
        again->paths[TfrmPreferences::CachePath].edit->setText("/var/cache/tags/");
        f.confirm(*again);
        QCOMPARE(f.settings.GetCacheDir(), QString("/var/cache/tags/"));
        QCOMPARE(f.settings.GetWinampPath(), QString()); // "not defined" is no path

        auto third = f.dialog();
        // This row asks for a file and not a folder, so the answer comes from the other queue and
        // the path gets no slash at the end.
        f.script.files = {"/opt/player/player"};
        third->paths[TfrmPreferences::WinampPath].change->click();
        QCOMPARE(f.script.titles.last(), QString("Please locate the Winamp executable"));
        f.confirm(*third);
        QCOMPARE(f.settings.GetWinampPath(), QString("/opt/player/player"));
    }

    void cancelStoresNothing()
    {
        Frame f;
        f.catalogueWindow();
        auto d = f.dialog();
        // Taken after the window and the dialog have been created, so anything they store while
        // opening does not count as a change.
        const QByteArray before = f.settingsBytes();
        d->chkConfirmOnQuit->toggle();
        d->edtPadding->setValue(8192);
        d->chkMP3EGrid->toggle();
        d->mp3eColumns->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        d->dbeColumns->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Only the check mark changes and the current row stays. Selecting another view would
        // store the layout of the one being left at once, even though the dialog is cancelled
        // later.
        d->lstViews->item(3)->setCheckState(Qt::Unchecked);
        d->rbOff->setChecked(true);
        d->paths[TfrmPreferences::CachePath].edit->setText("/elsewhere/");
        d->btnCancel->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(f.settingsBytes(), before);
    }

    void restoreDefaults()
    {
        Frame f;
        // These four values differ from the defaults checked at the end, so a restore that does
        // nothing would be noticed.
        f.settings.SetPadding(8192);
        f.settings.SetConfirmOnQuit(true);
        f.settings.SetBackgroundMode(0);
        f.settings.SetReadTags(1);
        auto d = f.dialog();
        // The first round answers no: neither the store nor the layout may change.
        f.script.answers = {false};
        d->btnRestoreDefaults->click();
        QVERIFY(f.script.shown.last().startsWith(
            "Are you sure that you would like to restore the default settings?"));
        QCOMPARE(f.settings.GetPadding(), 8192);
        QVERIFY(!d->MP3ELayoutChanged());

        f.script.answers = {true};
        d->btnRestoreDefaults->click();
        // The defaults are in the store as soon as the question is answered with yes, before OK,
        // and the controls are filled from them again.
        QCOMPARE(f.settings.GetPadding(), 2048);
        QCOMPARE(d->edtPadding->value(), 2048);
        QVERIFY(!d->chkConfirmOnQuit->isChecked());
        QVERIFY(d->rbCenter->isChecked());
        QVERIFY(d->chkReadID3v2->isChecked() && d->chkReadLyrics->isChecked());
        // All three must report a change although nothing was edited by hand, so that open windows
        // take up the default layouts too.
        QVERIFY(d->MP3ELayoutChanged() && d->DBELayoutChanged() && d->ViewsChanged());
        // OK writes the controls back, so this shows that they hold the defaults and do not bring
        // back the old values.
        f.confirm(*d);
        QCOMPARE(f.settings.GetPadding(), 2048);
        QCOMPARE(f.settings.GetReadTags(), 13);
        QCOMPARE(f.settings.GetBackgroundMode(), 2);
        QCOMPARE(f.main->ClientArea()->Mode(), BackgroundMode::Center);
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(PreferencesTest)
#include "preferences_gui_test.moc"
