// The quick tag editor beside a file list: choose a row, see its fields and cover, change the
// title and genre, press Ctrl+S, and find the file and the row changed and nothing else lost.
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "explorer/ui/frame_quick_tag_editor.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "explorer_fixtures.h"
#include "explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace explorerfixtures;

// Each test starts from a window and two MP3 files built anew by init(). A test drives the
// window's actions and the editor's own widgets, then opens the files again with read(), so what
// it checks is what reached the disk and not what the editor remembers.
class QuickTagEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TRegObject> settings;
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TfrmMP3Explorer> window;
    // A second pointer to the dialogs that init() moves into the window. The tests use it to queue
    // answers and to look at the questions asked; it must not be used after cleanup() has reset
    // the window.
    ScriptedDialogs* dialogs = nullptr;
    QStringList files;

    // QTemporaryDir gives its path without a closing slash, and file names are joined straight
    // onto this value.
    QString folder() const { return dir->path() + "/"; }
    TMP3ListView* list() const { return window->mp3listviewMPE; }
    TframeQuickTagEditor* editor() const { return window->QuickEditor(); }
    // Finds a widget by its object name and type, so renaming a widget in the editor breaks these
    // tests at run time and not at compile time. qFatal ends the whole run: QVERIFY would return
    // without a value, which a function returning T* does not allow.
    template <typename T> T* field(const char* name) const
    {
        T* found = editor()->findChild<T*>(name);
        if (!found)
            qFatal("no field %s", name);
        return found;
    }
    QPushButton* apply() const { return field<QPushButton>("btnApply"); }

    // Types into a field the way a user does, so its change is an edit.
    static void type(QLineEdit* edit, const QString& text)
    {
        // With the old text selected, the first key replaces it; without this the new text would
        // be added to the old.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Goes through the selection model, not a mouse click. ClearAndSelect drops the row chosen
    // before, and Rows widens the cell in column 0 to the full row.
    void selectRow(int row)
    {
        list()->selectionModel()->select(list()->model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    }

    // Loads a new object from disk on each call, so calls before and after a save can be compared.
    // A file that cannot be read ends the run.
    static std::unique_ptr<TMP3Object> read(const QString& file)
    {
        auto mp3 = std::make_unique<TMP3Object>();
        if (!mp3->LoadFromFile(file.toStdString(), false))
            qFatal("cannot read %s", qPrintable(file));
        return mp3;
    }

private slots:
    // Runs before each test. The order matters: the settings file lies in the home folder, the
    // window is built on the services and settings, and the dialogs are in place before a test can
    // make the window ask something.
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        dir = std::make_unique<QTemporaryDir>();
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        settings->SetReadTags(13);
        services = std::make_unique<FakeServices>();
        // The first test expects these two names, in this order, as the items of cbArtist.
        services->histories["tblArtists"] = QStringList{"Northern Lights", "Marta Vell"};

        QImage cover(40, 30, QImage::Format_RGB32);
        cover.fill(Qt::red);
        // SetPicture below is given a file path, so the cover has to be on disk before the MP3 is
        // made.
        const QString png = folder() + "cover.png";
        QVERIFY(cover.save(png));
        // The two files differ on purpose: the first has both kinds of tag, a cover and a custom
        // genre, the second just an ID3v1 title. Their order here is the order of the rows.
        files = {MakeFile(folder(), "01 one.mp3", WithID3v2 | WithID3v1,
                          [&](TMP3Object& m) {
                              m.SetFrameText("TIT2", "first song");
                              m.SetFrameText("TPE1", "Northern Lights");
                              // The name goes into the second argument, with the first left empty,
                              // because it is not in the genre table. The first test relies on
                              // that to see cbGenre empty.
                              m.SetGenre("", "Synthwave");
                              m.SetFrameText("TXXX", "");
                              m.SetPictureCount(1);
                              // QVERIFY returns from the lambda alone. A failure here is recorded,
                              // but the rest of init() still runs.
                              QVERIFY(m.SetPicture(0, "front", png.toStdString(), "png", 3));
                          }),
                 MakeFile(folder(), "02 two.mp3", WithID3v1,
                          [](TMP3Object& m) { m.SetV1Title("second"); })};
        window = std::make_unique<TfrmMP3Explorer>(*services, *settings);
        auto scripted = std::make_unique<ScriptedDialogs>();
        // Taken before the move below, which leaves scripted empty.
        dialogs = scripted.get();
        window->SetDialogs(std::move(scripted));
        window->BeginAddingFiles();
        // Added in the order of files, so files[0] is row 0 and files[1] is row 1, as the tests
        // assume.
        for (const QString& file : files)
            window->AddFile(file);
        window->EndAddingFiles();
        window->resize(1000, 700);
        // A child widget counts as visible only while its window is shown, and the tests check
        // isVisible() on the editor's panel.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The window was built on *services and *settings, which the next init() replaces, so it has
    // to go first.
    void cleanup() { window.reset(); }

    void aChangedTitleAndGenreReachTheFileAndTheRowWithCtrlS()
    {
        selectRow(0);
        window->Actions().actQEditorShow->trigger();
        QVERIFY(window->panelQuickEditor()->isVisible());
        QCOMPARE(field<TLabelledComboBox>("cbTitle")->Text(), QString("first song"));
        QCOMPARE(field<TLabelledComboBox>("cbArtist")->Items(),
                 QStringList({"Northern Lights", "Marta Vell"}));
        // A genre the table lacks shows as none; the cover is shown beside the fields.
        QCOMPARE(field<TLabelledComboBox>("cbGenre")->Text(), QString());
        QVERIFY(!field<QLabel>("imgCover")->pixmap().isNull());
        // Filling the fields from the file must not count as an edit.
        QVERIFY(!apply()->isEnabled());

        const auto before = read(files[0]);
        const auto* beforeBytes = before->PictureBytes(0);
        // Copies the bytes, so that the covers from two separately loaded objects are compared by
        // content and not by address.
        const QByteArray pictureBefore(reinterpret_cast<const char*>(beforeBytes->data()),
                                       beforeBytes->size());
        type(field<TLabelledComboBox>("cbTitle")->Editor()->lineEdit(), "Open Water");
        QVERIFY(apply()->isEnabled());
        // Jazz is in the genre table, unlike the Synthwave the file starts with, so the box can
        // show it and the file must take it.
        field<TLabelledComboBox>("cbGenre")->Editor()->setCurrentText("Jazz");
        // The keys go to the title's line edit, as when the user saves without leaving the field.
        QTest::keyClick(field<TLabelledComboBox>("cbTitle")->Editor()->lineEdit(), Qt::Key_S,
                        Qt::ControlModifier);

        // After the save the new values are the ones edits are measured against, so there is
        // nothing left to apply.
        QVERIFY(!apply()->isEnabled());
        // The row is checked without loading the list again: applying has to update it in place.
        QCOMPARE(list()->GetColumnText(0, "Title"), QString("Open Water"));
        const auto after = read(files[0]);
        QCOMPARE(QString::fromStdString(after->GetTitle()), QString("Open Water"));
        QCOMPARE(QString::fromStdString(after->GetV1Title()), QString("Open Water"));
        QCOMPARE(QString::fromStdString(after->GetGenreText()), QString("Jazz"));
        // Artist and cover were not edited and must come through the save as they were.
        QCOMPARE(QString::fromStdString(after->GetArtist()), QString("Northern Lights"));
        QCOMPARE(after->PictureCount(), 1);
        const auto* bytes = after->PictureBytes(0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 pictureBefore);
        // An applied title also goes into the title history, which the fake records as
        // table=value.
        QVERIFY(services->addedHistory.contains("tblTitles=Open Water"));
    }

    // Whether there is something to apply depends on comparing with the loaded value, not on
    // whether a key was pressed. "first songs" differs from "first song" by its last letter, so
    // one Backspace makes them equal again and the button goes off.
    void typingTheLoadedValueBackDisablesApply()
    {
        selectRow(0);
        window->Actions().actQEditorShow->trigger();
        QLineEdit* title = field<TLabelledComboBox>("cbTitle")->Editor()->lineEdit();
        type(title, "first songs");
        QVERIFY(apply()->isEnabled());
        QTest::keyClick(title, Qt::Key_Backspace);
        QVERIFY(!apply()->isEnabled());
    }

    // Covers both answers at both places that ask: No while moving to another row drops the edit,
    // Yes while hiding the editor writes it first.
    void movingToAnotherRowAsksAboutUnappliedChanges()
    {
        selectRow(0);
        window->Actions().actQEditorShow->trigger();
        // init() sets no comment, so the value to compare with is taken from the file.
        const QString comment = QString::fromStdString(read(files[0])->GetComment());
        type(field<TLabelledEdit>("edtComment")->Editor(), "dropped");
        // The answer has to be queued first, because the question is asked while selectRow() is
        // still running.
        dialogs->answers.push_back(QMessageBox::No);
        selectRow(1);
        QCOMPARE(dialogs->asked.last(), "Save changes to " + files[0] + "?");
        // No means drop the edit, not stay: the editor has moved on to the second file.
        QCOMPARE(editor()->FileName(), files[1]);
        QCOMPARE(QString::fromStdString(read(files[0])->GetComment()), comment);
        // The ID3v1-only file: its title shows, and an empty year is no year.
        QCOMPARE(field<TLabelledComboBox>("cbTitle")->Text(), QString("second"));
        QCOMPARE(field<TLabelledEdit>("edtYear")->Text(), QString());

        type(field<TLabelledEdit>("edtComment")->Editor(), "written");
        dialogs->answers.push_back(QMessageBox::Yes);
        window->Actions().actQEditHide->trigger();
        QCOMPARE(dialogs->asked.last(),
                 QString("Save tag changes before closing the Quick Tag Editor?"));
        QVERIFY(!window->panelQuickEditor()->isVisible());
        const auto second = read(files[1]);
        QCOMPARE(QString::fromStdString(second->GetComment()), QString("written"));
        QCOMPARE(QString::fromStdString(second->GetV1Year()), QString());
    }

    // With both boxes off there is no tag to write to. ApplyTags() is called directly so that its
    // result can be checked: it returns false, shows the message and leaves the old title in the
    // file.
    void noTagKindChosenIsRefusedWithTheMessage()
    {
        selectRow(0);
        window->Actions().actQEditorShow->trigger();
        field<QCheckBox>("chkSaveID3v1")->setChecked(false);
        field<QCheckBox>("chkSaveID3v2")->setChecked(false);
        type(field<TLabelledComboBox>("cbTitle")->Editor()->lineEdit(), "never");
        QVERIFY(!editor()->ApplyTags());
        QVERIFY(dialogs->asked.last().startsWith("You haven't selected to save any tags."));
        QCOMPARE(QString::fromStdString(read(files[0])->GetTitle()), QString("first song"));
    }

    void capitalizeTransformsAFieldWhenTheFocusLeavesIt()
    {
        // Upper case stands for the capitalizing rules here, so the result is easy to tell from
        // what was typed.
        services->transform = [](const QString& text) { return text.toUpper(); };
        selectRow(0);
        window->Actions().actQEditorShow->trigger();
        field<QCheckBox>("chkCapitalize")->setChecked(true);
        QLineEdit* album = field<TLabelledComboBox>("cbAlbum")->Editor()->lineEdit();
        // The album needs the focus first. The transform runs when the focus leaves the field, and
        // setting it on the comment below would otherwise take it from somewhere else.
        album->setFocus();
        type(album, "late trains");
        field<TLabelledEdit>("edtComment")->Editor()->setFocus();
        QCOMPARE(field<TLabelledComboBox>("cbAlbum")->Text(), QString("LATE TRAINS"));
        QVERIFY(apply()->isEnabled());
    }
};

// Supplies main() with an application object and runs the private slots, with init() and cleanup()
// around each test. The class is declared in a .cpp file, so its moc output has to be included
// here as well.
QTEST_MAIN(QuickTagEditorTest)
#include "quick_tag_editor_gui_test.moc"
