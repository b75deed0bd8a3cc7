// The file list window with "Show Decode Errors" on: the texts of a broken ID3v2 tag appear once
// per file, those of a batch in one box; off, nothing is shown.
#include "ate_fixtures.h"

#include "base/settings/reg_object.h"
#include "explorer/ui/mp3_list_view.h"
#include "support/test_home.h"

#include <QtTest>

#include <memory>

using namespace atefix;

class ListDecodeErrorsTest : public QObject
{
    Q_OBJECT

    static ByteVector brokenTag(const char* title)
    {
        ByteVector tag = Tag(4, Frame(4, "TIT2", Text(title)));
        tag[10 + 7] = 0x7f; // the frame claims more bytes than the tag holds
        return tag;
    }

private slots:
    void eachBrokenFileIsListedOnceInOneBox()
    {
        ScopedOrvaneHome home;
        TRegObject settings(home.path() + "test.ini");
        settings.SetShowDecodeErrors(true);
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.LoadLayout();
        QStringList boxes;
        list.SetDecodeErrorReporter([&](const QString& text) { boxes.append(text); });
        const QString one = MakeFile(home.path(), "one.mp3", brokenTag("One"));
        const QString two = MakeFile(home.path(), "two.mp3", brokenTag("Two"));
        const QString fine = MakeFile(home.path(), "fine.mp3", Tag(4, Frame(4, "TIT2", Text("F"))));
        list.setUpdatesEnabled(false); // a batch, as the window adds folders
        for (const QString& f : {one, two, fine})
            list.AddFile(f);
        QCoreApplication::processEvents();
        QVERIFY(boxes.isEmpty());
        list.setUpdatesEnabled(true);
        list.ShowDecodeErrors();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].contains(one));
        QVERIFY(boxes[0].contains(two));
        QVERIFY(!boxes[0].contains(fine));
        // Read again (after an edit), the same file is not reported again.
        list.ReloadItem(0);
        QCoreApplication::processEvents();
        list.ShowDecodeErrors();
        QCOMPARE(boxes.size(), 1);
    }

    void nothingIsShownWhenTheSettingIsOff()
    {
        ScopedOrvaneHome home;
        TRegObject settings(home.path() + "test.ini");
        settings.SetShowDecodeErrors(false);
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.LoadLayout();
        QStringList boxes;
        list.SetDecodeErrorReporter([&](const QString& text) { boxes.append(text); });
        list.AddFile(MakeFile(home.path(), "one.mp3", brokenTag("One")));
        QCoreApplication::processEvents();
        list.ShowDecodeErrors();
        QVERIFY(boxes.isEmpty());
    }
};

QTEST_MAIN(ListDecodeErrorsTest)
#include "list_decode_errors_gui_test.moc"
