// The Lyrics3 tag editor: the selected files one at a time, saved through the tag writer.
#include "ate_fixtures.h"

#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/ate/frm_lyrics3_editor.h"
#include "support/test_home.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <deque>

using namespace atefix;

namespace {

// Gives the queued answers in order and Cancel once they run out, so an unplanned question is not
// taken as a Yes.
class Answers : public AteDialogs
{
public:
    std::deque<QMessageBox::StandardButton> answers;
    QStringList asked, informed;
    QMessageBox::StandardButton Ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override
    {
        asked.append(text);
        auto a = answers.empty() ? QMessageBox::Cancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    void Inform(QWidget*, const QString& text) override { informed.append(text); }
    void ShowError(QWidget*, const QString& text) override { informed.append(text); }
};

} // namespace

class Lyrics3EditorTest : public QObject
{
    Q_OBJECT

private slots:
    void editsAreSavedAndAskedAboutWhenMovingToTheNextFile()
    {
        ScopedOrvaneHome home;
        TRegObject settings(home.path() + "test.ini");
        FakeServices services;
        const QString one = MakeFile(home.path(), "one.mp3", {}, V1("One", "A"));
        const QString two = MakeFile(home.path(), "two.mp3", {}, V1("Two", "A"));
        TfrmLyrics3Editor editor(services, settings, {one, two});
        auto answers = std::make_unique<Answers>();
        // Kept because the editor takes over the object; it may be used as long as the editor
        // exists.
        Answers* a = answers.get();
        editor.SetDialogs(std::move(answers));
        editor.findChild<QLineEdit*>("edtTitle")->setText("Lyric title");
        // "[bad]" is no time stamp, so Save must refuse the text with one message, although the
        // first line is correct.
        editor.findChild<QPlainTextEdit*>("memLyrics")->setPlainText("[00:05]hello\n[bad]x");
        QVERIFY(!editor.Save());
        QCOMPARE(a->informed.size(), 1);
        editor.findChild<QPlainTextEdit*>("memLyrics")->setPlainText("[00:05]hello");
        a->answers.push_back(QMessageBox::Yes);
        // The form holds unsaved edits, so moving on asks first. The queued Yes saves "one.mp3"
        // before the second file is shown.
        QVERIFY(editor.ShowFile(1));
        QCOMPARE(a->asked.size(), 1);
        // The second file has no Lyrics3 tag, so a title here would be left over from the first
        // file.
        QCOMPARE(editor.FormValues().title, QString());

        Lyrics3Values saved;
        bool present = false;
        // Read from disk again rather than from the editor, to prove that the tag was really
        // written.
        QVERIFY(ReadLyrics3Values(one, TMP3Options(), saved, present).ok());
        QVERIFY(present);
        QCOMPARE(saved.title, QString("Lyric title"));
        QCOMPARE(saved.lyrics, QString("[00:05]hello"));
        // An ID3v1 tag is the last 128 bytes of a file. The Lyrics3 tag has to go in front of it
        // and leave it unchanged.
        QVERIFY(ReadAll(one).endsWith(
            QByteArray(reinterpret_cast<const char*>(V1("One", "A").data()), 128)));
    }
};

QTEST_MAIN(Lyrics3EditorTest)
#include "lyrics3_editor_gui_test.moc"
