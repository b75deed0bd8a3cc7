// The make-list wizard's paths: a plain list from a new template, an HTML page with a class
// added, a playlist, the template list's refusals, and the messages of missing choices.
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "list_fixtures.h"
#include "catalogue/dm_orvane.h"
#include "listmaking/catalogue_list_source.h"
#include "listmaking/list_templates.h"
#include "listmaking/ui/frm_make_list.h"
#include "listmaking/ui/html_template_editor.h"
#include "listmaking/ui/make_list_dialogs.h"
#include "listmaking/ui/plain_template_editor.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <memory>

namespace {

// Stands in for the wizard's dialogs: a test fills the queues before the step that asks, and each
// answer is used once, in order. An empty queue acts like a user who cancels or says no, so a
// forgotten answer does not block the test.
class ScriptedListDialogs : public MakeListDialogs
{
public:
    // Collects the save dialogs' titles and the texts of messages and questions in one list, in
    // the order they come. Text prompts and the class dialog leave no entry.
    QStringList shown;
    std::deque<QString> saveFiles;
    std::deque<bool> answers;
    std::deque<QString> texts;
    std::deque<CssClassSettings> classes;

    QString SaveFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        shown.append(title);
        return take(saveFiles);
    }
    void Inform(QWidget*, const QString& text) override { shown.append(text); }
    bool AskYesNo(QWidget*, const QString& text) override
    {
        shown.append(text);
        return take(answers);
    }
    bool GetText(QWidget*, const QString&, const QString&, QString& value) override
    {
        if (texts.empty())
            return false;
        // The value is changed only when there is an answer; on a false return the caller's text
        // stays as it was.
        value = take(texts);
        return true;
    }
    bool EditCssClass(QWidget*, CssClassSettings& settings, bool) override
    {
        if (classes.empty())
            return false;
        // Replaces the whole settings object, the name included, so the scripted entry must be
        // complete.
        settings = take(classes);
        return true;
    }
    // Does nothing, so that making a list in a test starts no outside program.
    void OpenWithDefaultProgram(const QString&) override {}

private:
    // Gives T() for an empty queue, which is false for a question and a null string for a path.
    template <typename T> static T take(std::deque<T>& queue)
    {
        if (queue.empty())
            return T();
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

QString readText(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QString::fromUtf8(in.readAll());
}

} // namespace

class MakeListTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the wizard goes before the services and settings
    // it was given, and the temporary home goes last.
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<TRegObject> settings;
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TfrmMakeList> wizard;
    // Owned by the wizard once SetDialogs has taken it. The pointer is valid only as long as that
    // wizard, so each new wizard needs it set again.
    ScriptedListDialogs* dialogs = nullptr;
    QStringList files;

    // Builds a fresh wizard, with the dialogs and files in place before Prepare. A second call in
    // one test drops the old wizard along with its queued answers and its shown list, so the
    // queues have to be filled after open().
    void open()
    {
        wizard = std::make_unique<TfrmMakeList>(*services, *settings);
        auto scripted = std::make_unique<ScriptedListDialogs>();
        dialogs = scripted.get();
        wizard->SetDialogs(std::move(scripted));
        for (const QString& file : files)
            wizard->AddFile(file);
        wizard->Prepare();
    }

private slots:
    // Qt Test runs this before each test slot, so each one starts with its own home folder,
    // settings and fixture files.
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        settings->SetMakelistMP3EPlainTextPath(home->path() + "plain/");
        // This folder is not created here, which lets the HTML test prove that declining to save a
        // template leaves nothing behind.
        settings->SetMakelistMP3EHTMLPath(home->path() + "html/");
        settings->SetTempFolder(home->path());
        services = std::make_unique<FakeServices>();
        files = {MakeListFixture(home->path() + "music", "01.mp3",
                                 [](TMP3Object& m) {
                                     m.SetFrameText("TPE1", "Marta Vell");
                                     m.SetFrameText("TIT2", "Small Rooms");
                                 }),
                 MakeListFixture(home->path() + "music", "02.mp3", [](TMP3Object& m) {
                     m.SetFrameText("TPE1", "Blue Harbour");
                     m.SetFrameText("TIT2", "Late Trains");
                 })};
    }

    // Runs after each test slot. Without it the wizard would still exist when the next init()
    // replaces the settings and services it was built with.
    void cleanup() { wizard.reset(); }

    void aPlainListFromANewTemplate()
    {
        open();
        wizard->SetListType(TfrmMakeList::PlainText);
        wizard->Next();
        QCOMPARE(wizard->Step(), 1);
        wizard->Next(); // create a new template
        QCOMPARE(wizard->Step(), 2);
        // Nothing is selected yet, so Next must show the message and stay on step 2.
        wizard->Next();
        QCOMPARE(dialogs->shown.last(), QString("You must choose one ore more fields\r\nbefore "
                                                "you can proceed to the next step."));
        QCOMPARE(wizard->Step(), 2);
        wizard->SetSelectedFields({"Artist", "Title"});
        wizard->Next();
        QCOMPARE(wizard->Step(), 3);
        // Rows without texts around them join their values directly.
        QCOMPARE(wizard->PlainEditor()->PreviewLine(), QString("Marta VellSmall Rooms"));
        // Answers the question whether to save the template. Both queues must be filled before
        // Next, which asks everything and writes the list within the one call.
        dialogs->answers = {true};
        const QString out = home->path() + "list.txt";
        dialogs->saveFiles = {out};
        wizard->Next();
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        // A new template puts one blank line before the records and one after them, hence the
        // extra CR LF at each end.
        QCOMPARE(readText(out), QString("\r\nMarta VellSmall Rooms\r\nBlue HarbourLate Trains\r\n\r\n"));
        // The template was saved under its default name before the list was made.
        QVERIFY(QFile::exists(home->path() + "plain/Noname00.hmt"));
    }

    void useWithoutAChoiceAsksForOneAndEditThenPreviousResetsTheName()
    {
        PlainTemplate plain;
        plain.rows = {{"Title", "", ""}};
        QDir().mkpath(home->path() + "plain");
        // The name is given without an extension; the writer adds it, and the editor later shows
        // "Titles.hmt".
        QVERIFY(WritePlainTemplate(home->path() + "plain/Titles", plain).ok());
        // With 2 stored as the last choice the wizard opens on the plain text type, so Next
        // reaches step 1 without a call to SetListType.
        settings->SetMakelistLastTemplate(2);
        open();
        wizard->Next();
        QCOMPARE(wizard->Step(), 1);
        // Choosing an existing template without naming one must be refused with a message, and the
        // step must not change.
        wizard->SetChoice(TfrmMakeList::UseExisting);
        wizard->Next();
        QCOMPARE(dialogs->shown.last(), QString("You must select a template to load."));
        QCOMPARE(wizard->Step(), 1);
        // Editing goes from step 1 straight to step 3, because the template already brings its
        // fields.
        wizard->SetChoice(TfrmMakeList::EditExisting, "Titles");
        wizard->Next();
        QCOMPARE(wizard->Step(), 3);
        QCOMPARE(wizard->PlainEditor()->TemplateName(), QString("Titles.hmt"));
        // The template has only a Title row, and the preview fills it from the first file added.
        QCOMPARE(wizard->PlainEditor()->PreviewLine(), QString("Small Rooms"));
        wizard->Previous();
        QCOMPARE(wizard->Step(), 1);
        // Going back drops the loaded name; otherwise a template begun afterwards would carry the
        // name "Titles.hmt".
        QCOMPARE(wizard->PlainEditor()->TemplateName(), QString("Noname00.hmt"));
    }

    void anHtmlPageWithTheDefaultClassesAndOneAdded()
    {
        open();
        wizard->SetListType(TfrmMakeList::Html);
        wizard->Next();
        // HTML has steps of its own: the template choice is 4 and the editor is 6, where plain
        // text uses 1 and 3.
        QCOMPARE(wizard->Step(), 4);
        wizard->Next();
        wizard->SetSelectedFields({"Title"});
        wizard->Next();
        QCOMPARE(wizard->Step(), 6);
        CssClassSettings added;
        added.name = "Big";
        added.size = "20";
        dialogs->classes = {added};
        wizard->HtmlEditor()->AddClass();
        const HtmlTemplate html = wizard->HtmlEditor()->Template();
        // Two default classes and the added one, which goes to the end at index 2.
        QCOMPARE(html.classes.size(), 3);
        // The size "20" becomes the finished CSS line "font-size: 20 pt;", stored second among the
        // class's properties.
        QCOMPARE(html.classes[2].properties[1], QString("font-size: 20 pt;"));
        QCOMPARE(html.rows[0].cssClass, QString("default"));
        // Declines to save the template. The page must still be written, and the template folder
        // must not even be created.
        dialogs->answers = {false};
        const QString out = home->path() + "list.html";
        dialogs->saveFiles = {out};
        wizard->Next();
        const QString page = readText(out);
        QVERIFY(page.contains("\t\t.Big\r\n"));
        QVERIFY(page.contains(">Late Trains</TD>"));
        QVERIFY(!QDir(home->path() + "html").exists());
    }

    void aPlaylistOrItsCancellationClosesTheWizard()
    {
        // A stored 1 opens the wizard on the playlist type, which goes from the first step
        // directly to the save dialog.
        settings->SetMakelistLastTemplate(1);
        open();
        // An empty path is what a cancelled save dialog returns; the wizard closes as accepted all
        // the same.
        dialogs->saveFiles = {QString()};
        wizard->Next();
        QCOMPARE(dialogs->shown.last(), QString("Save playlist"));
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        open();
        const QString out = home->path() + "list.m3u";
        dialogs->saveFiles = {out};
        wizard->SetListType(TfrmMakeList::M3U);
        wizard->Next();
        QVERIFY(readText(out).contains("02.mp3"));
    }
    void theDatabaseWizardListsRecordsWithSamplePreviews()
    {
        TdmOrvane dm;
        QVERIFY(dm.OpenFile(home->path() + "cat.sqlite").ok);
        QSqlQuery q(dm.database());
        QVERIFY(q.exec("INSERT INTO tblCollection (name) VALUES ('Mine')"));
        // The cid and aid of 1 rely on the catalogue file being new, so that the first collection
        // and the first alias get id 1.
        QVERIFY(q.exec("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx) "
                       "VALUES (1, 'Disk', '/music/', 0, 1)"));
        QVERIFY(q.exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) "
                       "VALUES (1, -1, 'All', 'All', 1)"));
        // The argument is built before exec runs, so lastInsertId() here is still the id of the
        // tblTree row. The call after it gives the id of the tblDetail row, which the record
        // needs.
        QVERIFY(q.exec("INSERT INTO tblDetail (pid, filename, artist, title, track) VALUES (" +
                       q.lastInsertId().toString() + ", 'a.mp3', 'Marta Vell', 'Small Rooms', '7')"));
        const int id = q.lastInsertId().toInt();
        settings->SetMakelistDBEPlainTextPath(home->path() + "dbplain/");
        wizard = std::make_unique<TfrmMakeList>(*services, *settings, RecordListKind());
        auto scripted = std::make_unique<ScriptedListDialogs>();
        dialogs = scripted.get();
        wizard->SetDialogs(std::move(scripted));
        const QList<CatalogueListRecord> records = {{"/music/a.mp3", "Disk", id}};
        wizard->AddFile(records[0].fileName);
        const QSqlDatabase db = dm.database();
        // The wizard calls this later to get its source, so the database handle and records are
        // captured by copy. Copies of a QSqlDatabase share one connection, so dm must stay open
        // until the list is made.
        wizard->SetSource([db, records] { return std::make_unique<CatalogueListSource>(db, records); });
        wizard->Prepare();
        QCOMPARE(wizard->windowTitle(), QString("Orvane - Database Make List Wizard"));
        wizard->SetListType(TfrmMakeList::PlainText);
        wizard->Next();
        wizard->Next();
        wizard->SetSelectedFields({"Track", "Title"});
        wizard->Next();
        QCOMPARE(wizard->PlainEditor()->TemplateName(), QString("Noname00.dmt"));
        // Previews of records show sample values.
        QCOMPARE(wizard->PlainEditor()->PreviewLine(), QString("01Title"));
        dialogs->answers = {true};
        const QString out = home->path() + "records.txt";
        dialogs->saveFiles = {out};
        wizard->Next();
        // The list holds the record's real values, unlike the preview: track "7" padded to "07",
        // then the title.
        QCOMPARE(readText(out), QString("\r\n07Small Rooms\r\n\r\n"));
        QVERIFY(QFile::exists(home->path() + "dbplain/Noname00.dmt"));
    }
};

QTEST_MAIN(MakeListTest)
#include "make_list_gui_test.moc"
