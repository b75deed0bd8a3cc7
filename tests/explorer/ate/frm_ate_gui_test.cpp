// The advanced tag editor as the user drives it: a series with cached edits, the question on
// closing, "Save" and "&All", pictures, and what bad input does.
#include "ate_fixtures.h"

#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_field.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/ate/ate_list_panel.h"
#include "explorer/ui/ate/frm_ate.h"
#include "support/test_home.h"
#include "tagging/tag_commit.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/mp3/mp3_object.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <memory>

using namespace atefix;
using F = AteField;

namespace {

// The main window's commit, for real, with every call recorded.
class CommittingServices : public FakeServices
{
public:
    explicit CommittingServices(TRegObject& settings) : m_settings(settings) {}
    QStringList committed;
    bool CommitCachedTags(const QString& file, const QString& id3v2, const QString& id3v1) override
    {
        // Recorded before the commit runs, so a file whose commit fails is listed as well.
        committed.append(file);
        // The options are read from the settings at each commit, so a test may change a setting
        // after the services were built. The callback answers true whatever text it gets, and of
        // the result the caller sees just the ok flag.
        return ::CommitCachedTags(file, id3v2, id3v1, ReadTagCommitOptions(m_settings),
                                  [](const QString&) { return true; })
            .ok;
    }

private:
    TRegObject& m_settings;
};

// Answers the editor's questions from queues that a test fills beforehand, first in, first out. An
// empty queue gives the declining answer (Cancel, false or an empty file name), so a question the
// test did not plan for is never agreed to. The texts are kept so that a test can check what was
// asked and how often.
class ScriptedAteDialogs : public AteDialogs
{
public:
    QStringList asked, informed;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<AtePictureInput> pictures;
    std::deque<QString> saveFiles;

    QMessageBox::StandardButton Ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override
    {
        asked.append(text);
        if (answers.empty())
            return QMessageBox::Cancel;
        // Copied before pop_front, which destroys the element that front() refers to.
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void Inform(QWidget*, const QString& text) override { informed.append(text); }
    // Errors and notices share one list, so a check on informed counts both kinds together.
    void ShowError(QWidget*, const QString& text) override { informed.append(text); }
    bool EditPicture(QWidget*, const QString&, AtePictureInput& input) override
    {
        if (pictures.empty())
            return false;
        // The whole input is replaced, including anything the editor had filled in before it
        // opened the dialog.
        input = pictures.front();
        pictures.pop_front();
        return true;
    }
    QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override
    {
        if (saveFiles.empty())
            return {};
        QString f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }
};

// Loads the file from disk each time, so it shows what has really been written, whatever the
// editor's fields or the cache hold.
std::string frameText(const QString& file, const std::string& id)
{
    TMP3Object m;
    m.LoadFromFile(QFile::encodeName(file).toStdString(), false);
    return m.GetFrameText(id);
}

} // namespace

class FrmATETest : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // editor goes before the services and settings it was given, and the services before the
    // settings they refer to.
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<TRegObject> settings;
    std::unique_ptr<CommittingServices> services;
    std::unique_ptr<TfrmATE> editor;
    // Owned by the editor and valid only as long as the editor lives; open() sets it anew.
    ScriptedAteDialogs* dialogs = nullptr;

    QString cacheFolder() const { return home->path() + "cache/"; }
    QString music() const { return home->path() + "music/"; }

    // Makes a song with the same title in its ID3v2.4 and its ID3v1 tag. An empty folder means
    // music(); another folder lets two songs share a file name.
    QString song(const QString& name, const char* title, const QString& folder = QString())
    {
        return MakeFile(folder.isEmpty() ? music() : folder, name,
                        Tag(4, Frame(4, "TIT2", Text(title)), 512), V1(title, "Artist"));
    }

    void open(const QStringList& files)
    {
        editor = std::make_unique<TfrmATE>(*services, *settings);
        // The scripted dialogs go in before any file is loaded, so no real message box can open
        // and hold up the test. The plain pointer is taken first, because the move leaves the
        // unique_ptr empty.
        auto scripted = std::make_unique<ScriptedAteDialogs>();
        dialogs = scripted.get();
        editor->SetDialogs(std::move(scripted));
        for (const QString& f : files)
            editor->AddFile(f);
        editor->BeginEditing();
        editor->show();
    }

    void setTitle(const QString& title) { editor->Field(F::Title)->SetText(title); }

    bool cacheExists(const QString& file) const
    {
        // A cached edit may be held in either of two files, one per suffix, so one of them is
        // enough to count as cached.
        return QFile::exists(TagCacheFileName(cacheFolder(), file, ".ID32")) ||
               QFile::exists(TagCacheFileName(cacheFolder(), file, ".ID31"));
    }

private slots:
    // Qt Test runs this before each test function, so each starts with its own home, settings file
    // and cache folder. Automatic track numbers and case conversion are off, as they could change
    // the values that the tests type and compare.
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        settings->SetCacheDir(cacheFolder());
        settings->SetID3TaggerAutoIncTrack(false);
        settings->SetID3TaggerCaseConvert(false);
        services = std::make_unique<CommittingServices>(*settings);
    }

    void cleanup()
    {
        if (editor) {
            // A test that ends with unsaved edits would be asked about them on closing, and the
            // empty queue would answer Cancel. The No lets the editor close and drops the edits.
            // Tests that reset the editor themselves skip this block.
            dialogs->answers.push_back(QMessageBox::No);
            editor->close();
        }
        editor.reset();
    }

    void anEditSurvivesMovingOnAndBack()
    {
        const QString one = song("1.mp3", "One"), two = song("2.mp3", "Two");
        open({one, two});
        QCOMPARE(editor->StatusText(2), QString("Tag unchanged"));
        setTitle("One, edited");
        // Leaving a file puts its edit into the cache; the file itself is untouched, which the
        // last check of this test proves by still finding "One" on disk.
        editor->btnNextClick();
        QCOMPARE(editor->Field(F::Title)->Text(), QString("Two"));
        // The second of two files is the last, so the Next button now ends the series and says so.
        QCOMPARE(editor->Button("btnNext")->text(), QString("&Done"));
        editor->btnPreviousClick();
        QCOMPARE(editor->Field(F::Title)->Text(), QString("One, edited"));
        QCOMPARE(editor->StatusText(0), QString("Cached"));
        QCOMPARE(frameText(one, "TIT2"), std::string("One"));
    }

    void answeringNoDiscardsOnlyThisSeriesCacheFiles()
    {
        const QString one = song("1.mp3", "One"), two = song("2.mp3", "Two");
        const QString other = song("other.mp3", "Other");
        QDir().mkpath(cacheFolder());
        // A cache file for a song outside the series, as another editor might have left it. Empty
        // content is enough, since the test asks only whether the file still exists at the end.
        const QString foreign = TagCacheFileName(cacheFolder(), other, ".ID32");
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray before = ReadAll(one);
        open({one, two});
        setTitle("One, edited");
        editor->btnNextClick();
        // Without this check the later one, that the cache file is gone, would also pass if no
        // cache file had ever been made.
        QVERIFY(cacheExists(one));
        // Queued before the click, because the question is asked and answered while btnExitClick
        // runs.
        dialogs->answers.push_back(QMessageBox::No);
        editor->btnExitClick();
        QCOMPARE(dialogs->asked,
                 QStringList{"Would you like to apply the changes stored in the cache?"});
        QVERIFY(!cacheExists(one));
        QVERIFY(QFile::exists(foreign));
        // The complete bytes are compared, so a rewrite of the file with the same title would be
        // noticed too.
        QCOMPARE(ReadAll(one), before);
        QVERIFY(services->committed.isEmpty());
        editor.reset();
    }

    void answeringYesWritesTheCachedFiles()
    {
        const QString one = song("1.mp3", "One"), two = song("2.mp3", "Two");
        open({one, two});
        setTitle("One, edited");
        editor->btnNextClick();
        // This edit is still in the form when the editor is closed, while the first one is already
        // in the cache. Yes has to write both.
        setTitle("Two, edited");
        dialogs->answers.push_back(QMessageBox::Yes);
        editor->btnExitClick();
        QCOMPARE(frameText(one, "TIT2"), std::string("One, edited"));
        QCOMPARE(frameText(two, "TIT2"), std::string("Two, edited"));
        QVERIFY(!cacheExists(one) && !cacheExists(two));
        QCOMPARE(services->commands.first(), QString("Writing tags..."));
        editor.reset();
    }

    void exitRightAfterLoadingAsksNothing()
    {
        open({song("1.mp3", "One"), song("2.mp3", "Two")});
        // Filling the fields from a file must not count as an edit, or each visit would end with a
        // question.
        editor->btnExitClick();
        QVERIFY(dialogs->asked.isEmpty());
        QVERIFY(services->committed.isEmpty());
        editor.reset();
    }

    void saveWritesTheFileAtOnce()
    {
        const QString one = song("1.mp3", "One");
        open({one});
        // With a single file there is nothing to move on to and no series to write, so both
        // buttons are off.
        QVERIFY(!editor->Button("btnNext")->isEnabled());
        QVERIFY(!editor->Button("btnAll")->isEnabled());
        setTitle("Saved");
        editor->btnSaveClick();
        QCOMPARE(frameText(one, "TIT2"), std::string("Saved"));
        QCOMPARE(editor->StatusText(0), QString("Not Cached"));
        QCOMPARE(editor->StatusText(2), QString("Tag unchanged"));
        // After a save the form and the file agree again, so leaving must not ask.
        editor->btnExitClick();
        QVERIFY(dialogs->asked.isEmpty());
        editor.reset();
    }

    void allWritesEverySeriesFileAlsoOfTheSameNameInTwoFolders()
    {
        // Two files with the same name in different folders: were cache names built from the file
        // name alone, the edit of one would replace that of the other.
        const QString a = song("song.mp3", "A", music() + "a/");
        const QString b = song("song.mp3", "B", music() + "b/");
        const QString c = song("c.mp3", "C");
        open({a, b, c});
        // A locked field carries its text over to the other files of the series. The album is
        // typed once, on the first file, and is expected in all three.
        editor->Field(F::Album)->SetLocked(true);
        editor->Field(F::Album)->SetText("Same Album");
        setTitle("A, edited");
        editor->btnNextClick();
        setTitle("B, edited");
        // Pressed on the second file, so "c.mp3" has never been shown. It must still get the
        // locked album, while its title stays "C".
        editor->btnAllClick();
        QVERIFY(dialogs->asked.isEmpty());
        QCOMPARE(frameText(a, "TIT2"), std::string("A, edited"));
        QCOMPARE(frameText(b, "TIT2"), std::string("B, edited"));
        QCOMPARE(frameText(c, "TIT2"), std::string("C"));
        for (const QString& f : {a, b, c}) {
            QCOMPARE(frameText(f, "TALB"), std::string("Same Album"));
            QVERIFY(!cacheExists(f));
        }
        editor.reset();
    }

    void aPictureIsAttachedAndSavedByteForByte()
    {
        const QString one = song("1.mp3", "One");
        // Made-up content of a known kind and length, which allows the byte-for-byte comparison
        // further down.
        const QByteArray picture = Picture("jpeg", 5000);
        const QString pictureFile = home->path() + "cover.jpg";
        QFile p(pictureFile);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(picture);
        p.close();
        open({one});
        AtePictureInput input;
        input.description = "Front";
        // Picture type 3 is the front cover in ID3v2.
        input.type = 3;
        input.fileName = pictureFile;
        // Must be queued before the click on "btnAdd": with an empty queue EditPicture returns
        // false, as if the user had cancelled.
        dialogs->pictures.push_back(input);
        editor->ListPanel(AteList::Pictures)->findChild<QPushButton*>("btnAdd")->click();
        QCOMPARE(editor->ListPanel(AteList::Pictures)->Tree()->topLevelItemCount(), 1);
        editor->btnSaveClick();
        TMP3Object m;
        m.LoadFromFile(QFile::encodeName(one).toStdString(), false);
        QCOMPARE(m.PictureCount(), 1);
        QCOMPARE(m.PictureDescription(0), std::string("Front"));
        const auto* bytes = m.PictureBytes(0);
        // Wraps the stored bytes with their length, so zero bytes inside the picture do not end
        // the comparison early.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())),
                 picture);
        // "&Save" writes the picture out as it is stored.
        const QString out = home->path() + "out.jpg";
        dialogs->saveFiles.push_back(out);
        // The save button works on the current row, so the row is chosen first.
        editor->ListPanel(AteList::Pictures)->SetCurrentRow(0);
        editor->ListPanel(AteList::Pictures)->findChild<QPushButton*>("btnSavePicture")->click();
        QCOMPARE(ReadAll(out), picture);
    }

    void aPictureThatIsNoPictureIsRefusedAndTheFileStays()
    {
        const QString one = song("1.mp3", "One");
        // The name ends in ".png" but the content is text: the check has to look at the bytes, not
        // at the extension.
        const QString text = home->path() + "notes.png";
        QFile t(text);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("plain text, no picture");
        t.close();
        const QByteArray before = ReadAll(one);
        open({one});
        AtePictureInput input;
        input.fileName = text;
        dialogs->pictures.push_back(input);
        editor->ListPanel(AteList::Pictures)->findChild<QPushButton*>("btnAdd")->click();
        QCOMPARE(dialogs->informed.size(), 1);
        QVERIFY(dialogs->informed.first().contains("is not a PNG, JPEG, GIF, BMP or ICO"));
        QCOMPARE(editor->ListPanel(AteList::Pictures)->Tree()->topLevelItemCount(), 0);
        editor->btnExitClick();
        // A refused picture must leave no trace: no row in the list, no cache file and no changed
        // byte in the song.
        QCOMPARE(ReadAll(one), before);
        QVERIFY(!cacheExists(one));
        editor.reset();
    }

    void aLinkWithABlankKeepsTheEditorOnTheFile()
    {
        const QString one = song("1.mp3", "One"), two = song("2.mp3", "Two");
        open({one, two});
        // The blank is the fault here. btnNextClick checks the link before it leaves the file, so
        // the position stays 0, one message appears and nothing reaches the cache.
        editor->Field(F::ArtistURL)->SetText("http://example.org/a b");
        editor->btnNextClick();
        QCOMPARE(editor->Session().Current(), 0);
        QCOMPARE(dialogs->informed.size(), 1);
        QVERIFY(dialogs->informed.first().contains("blank"));
        QVERIFY(!cacheExists(one));
        // With the blank written as %20 the same step succeeds, which shows that the refusal does
        // not lock the editor on the file.
        editor->Field(F::ArtistURL)->SetText("http://example.org/a%20b");
        editor->btnNextClick();
        QCOMPARE(editor->Session().Current(), 1);
    }

    void automaticTrackNumbersCountOnFromTheFirstFile()
    {
        // Set before open(), which builds the editor and loads the first file; init() had turned
        // it off.
        settings->SetID3TaggerAutoIncTrack(true);
        QStringList files;
        // The files hold the tracks 5, 1 and 1. Counting on from the first gives 5, 6 and 7, so
        // the stored 1 of the second and third file has to be replaced.
        for (int i = 0; i < 3; ++i)
            files.append(MakeFile(music(), QString("%1.mp3").arg(i),
                                  Tag(4, Frame(4, "TRCK", Text(i == 0 ? "5" : "1")), 64)));
        open(files);
        editor->btnNextClick();
        QCOMPARE(editor->Field(F::Track)->Text(), QString("6"));
        editor->btnNextClick();
        QCOMPARE(editor->Field(F::Track)->Text(), QString("7"));
        // The next click is on the last file and so ends the series, which brings the question
        // about the cached changes.
        dialogs->answers.push_back(QMessageBox::Yes);
        editor->btnNextClick(); // "&Done"
        QCOMPARE(frameText(files[0], "TRCK"), std::string("5"));
        QCOMPARE(frameText(files[1], "TRCK"), std::string("6"));
        // The last number was never typed or moved away from, yet it must be written along with
        // the others.
        QCOMPARE(frameText(files[2], "TRCK"), std::string("7"));
        editor.reset();
    }

    void copyingID3v1IntoID3v2FillsTheReleaseYear()
    {
        // The empty ID3v2 part leaves a file with just an ID3v1 tag, so what appears in the ID3v2
        // fields below can come from nothing but the copy.
        open({MakeFile(music(), "v1.mp3", {}, V1("Old Title", "Old Artist"))});
        // Typed into the form and not saved: the copy takes the ID3v1 fields as they stand on
        // screen, not as they are on disk.
        editor->Field(F::V1Year)->SetText("1999");
        editor->btnCopyV1ToV2Click();
        QCOMPARE(editor->Field(F::Title)->Text(), QString("Old Title"));
        QCOMPARE(editor->Field(F::LeadArtist)->Text(), QString("Old Artist"));
        QCOMPARE(editor->Field(F::ReleaseYear)->Text(), QString("1999"));
        // Being filled is not enough: the year must also be marked for saving, or it would show in
        // the editor and be left out of the tag.
        QVERIFY(editor->Field(F::ReleaseYear)->IsSaved());
        QCOMPARE(editor->StatusText(2), QString("Tag changed"));
    }
};

// Creates the application object and runs the private slots one by one. The .moc file is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(FrmATETest)
#include "frm_ate_gui_test.moc"
