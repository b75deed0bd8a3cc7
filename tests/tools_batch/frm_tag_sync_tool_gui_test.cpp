// The tag sync tool's window: enabling "Ok", the capitaliser through the main window's
// services, and the copy of real files.
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/files/local_path.h"
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "tools/ui/frm_tag_sync_tool.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace batchfixtures;

namespace {

// Reads the write options from the stored settings. Both slots create ScopedOrvaneHome before
// calling it; keep that order so that the options are read inside the test's home.
TagWriteOptions writeOptions()
{
    TRegObject settings;
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    return write;
}

} // namespace

class FrmTagSyncToolTest : public QObject
{
    Q_OBJECT

private slots:
    void okFollowsTheFieldChoice()
    {
        ScopedOrvaneHome home;
        FakeServices services;
        TfrmTagSyncTool window(services, writeOptions());
        QVERIFY(window.OkEnabled());
        // The custom choice starts with no field checked, so there is nothing to copy and "Ok"
        // goes off.
        window.SetCustom(true);
        QVERIFY(!window.OkEnabled());
        window.SetFieldChecked(5, true); // "Comment" alone still enables "Ok"
        QVERIFY(window.OkEnabled());
        window.SetFieldChecked(5, false);
        QVERIFY(!window.OkEnabled());
        // Without the custom choice the check boxes no longer count, so "Ok" is on although field
        // 5 was just cleared.
        window.SetCustom(false);
        QVERIFY(window.OkEnabled());
        // A search without a name takes the first tool button Qt finds, so a second one added to
        // the window could change what is clicked here.
        window.findChild<QToolButton*>()->click();
        QCOMPARE(services.transformPagesShown, QList<int>{1});
    }

    void copiesThroughTheCapitaliser()
    {
        ScopedOrvaneHome home;
        QTemporaryDir dir;
        const QString path = dir.path() + "/a.mp3";
        // The file has an ID3v1 title and no ID3v2 tag, so a TIT2 frame read back later can only
        // come from the sync.
        QVERIFY(writeFile(path, cat({frames(StreamSpec{}), id3v1("quiet song")})));
        FakeServices services;
        // Upper case makes it plain whether a text passed through the services' transform.
        services.transform = [](const QString& t) { return t.toUpper(); };
        TfrmTagSyncTool window(services, writeOptions());
        window.AddFile(path);
        QStringList told;
        window.inform = [&](const QString& m) { told.append(m); };
        window.btnOkClick();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(told.isEmpty());
        QCOMPARE(services.commands, QStringList{"Synchronizing tags..."});
        TMP3Object m;
        QVERIFY(m.LoadFromFile(LocalPath(path), false).ok());
        QCOMPARE(QString::fromStdString(m.GetFrameText("TIT2")), QString("QUIET SONG"));
        // The transform touches the copy only; the ID3v1 source keeps its lower case.
        QCOMPARE(QString::fromStdString(m.GetV1Title()), QString("quiet song"));

        // Without the capitaliser, "Always overwrite" puts the ID3v1 text back as it is.
        TfrmTagSyncTool again(services, writeOptions());
        again.AddFile(path);
        again.SetCapitalizer(false);
        // TIT2 already holds "QUIET SONG" from the first run, so the plain text can return only if
        // existing frames are overwritten.
        again.SetExistingTags(2);
        again.btnOkClick();
        // Loads again into the same object, since m still holds what was read before the second
        // run.
        QVERIFY(m.LoadFromFile(LocalPath(path), false).ok());
        QCOMPARE(QString::fromStdString(m.GetFrameText("TIT2")), QString("quiet song"));
    }
};

QTEST_MAIN(FrmTagSyncToolTest)
#include "frm_tag_sync_tool_gui_test.moc"
