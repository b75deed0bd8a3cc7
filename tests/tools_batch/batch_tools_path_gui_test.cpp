// The batch tools as a user reaches them: a file list window made with the program's tool set,
// two files selected, each tool opened from its command and worked through its window; the
// files, the rows and the list's selection show what it did.
#include "app/ui/explorer_tool_set.h"
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "support/test_home.h"
#include "tools/ui/frm_folder_organizer.h"
#include "tools/ui/frm_match_to_time.h"
#include "tools/ui/frm_mpeg_checker.h"
#include "tools/ui/frm_tag_sync_tool.h"
#include "tools/ui/frm_tag_wipe_wizard.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace batchfixtures;

namespace {

// Works the modal window of type W as soon as it is shown.
template <class W> void whenShown(std::function<void(W&)> work)
{
    // Must be called before the action is triggered, because trigger() does not return while the
    // modal window is open. The timer fires inside that window's event loop, and a modal window of
    // another type is left alone while the polling goes on.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // Stopped before the work begins, since the work may run an event loop of its own in
            // which another tick would start it a second time.
            timer->stop();
            timer->deleteLater();
            work(*window);
        }
    });
    timer->start();
}

} // namespace

// Runs the tools one after another on the same two files. Each step starts from the tags, rows and
// selection that the previous one left, so the steps cannot be reordered without changing the
// expected values.
class BatchToolsPathTest : public QObject
{
    Q_OBJECT

private slots:
    void everyToolFromTheFileList()
    {
        // Comes first so that the home is in place when the settings object is constructed, and is
        // still there when that object is destroyed.
        ScopedOrvaneHome home;
        TRegObject settings;
        QTemporaryDir music, sorted;
        const ByteVector audio = frames(StreamSpec{});
        const QString a = music.path() + "/a.mp3", b = music.path() + "/b.mp3";
        // The two files differ only in the ID3v1 tag at the end of a. The size comparison after
        // the wipe depends on that.
        QVERIFY(writeFile(a, cat({tagV23({frameV23("TPE1", textBody("Band"))}, 100), audio,
                                  id3v1("Old")})));
        QVERIFY(writeFile(b, cat({tagV23({frameV23("TPE1", textBody("Band"))}, 100), audio})));

        FakeServices services;
        TfrmMP3Explorer window(services, settings, MakeExplorerTools(settings));
        window.SetDialogs(std::make_unique<ScriptedDialogs>());
        TMP3ListView* list = window.mp3listviewMPE;
        window.AddFilesWithProgress({a, b}, "Adding files...");
        // The tools work on the selected rows, and UpdateState brings the actions in line with the
        // selection before they are checked.
        list->selectAll();
        window.UpdateState();
        const ExplorerActions& act = window.Actions();
        for (QAction* action : {act.actMPEGChecker, act.actMatchToTime, act.actWipeTagsWizard,
                                act.actTagSync, act.actFolderOrganiser})
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));

        // Stays 0 if the checker window never appears, so the comparison below also proves that
        // the window was opened and worked.
        int checked = 0;
        whenShown<TfrmMPEGChecker>([&](TfrmMPEGChecker& w) {
            w.btnStartClick();
            checked = int(w.Results().size());
            w.accept();
        });
        act.actMPEGChecker->trigger();
        QCOMPARE(checked, 2);

        // The ID3v1 tag of a goes; its row shows the tags it has now.
        QCOMPARE(list->GetTagSet(0), QString("21"));
        whenShown<TfrmTagWipeWizard>([](TfrmTagWipeWizard& w) {
            w.SetKindChecked(TfrmTagWipeWizard::KindID3v1, true);
            w.btnNextClick();
        });
        act.actWipeTagsWizard->trigger();
        // Equal sizes show that all 128 bytes of the ID3v1 tag are gone and that the ID3v2 tag
        // with its padding kept its length.
        QCOMPARE(readFile(a).size(), readFile(b).size());
        QCOMPARE(list->GetTagSet(0), QString("2"));

        // ID3v2 into ID3v1: both files get one, and their rows show it.
        whenShown<TfrmTagSyncTool>([](TfrmTagSyncTool& w) {
            w.SetSyncMode(1);
            // Switched off so that the sync copies the text without changing its case.
            w.SetCapitalizer(false);
            w.btnOkClick();
        });
        act.actTagSync->trigger();
        QCOMPARE(list->GetTagSet(0), QString("21"));
        QCOMPARE(list->GetTagSet(1), QString("21"));

        QStringList told;
        whenShown<TmatchtoTimeForm>([&](TmatchtoTimeForm& w) {
            // Replaced before the click, so the message lands in told and no box waits for an
            // answer.
            w.inform = [&](const QString& m) { told.append(m); };
            w.OkBtnClick();
        });
        act.actMatchToTime->trigger();
        QCOMPARE(told, QStringList{"A total time of 00:02 was selected."});
        // Both rows have to be selected still, because the folder organizer below takes its files
        // from this selection.
        QCOMPARE(list->SelectedRows(), (QList<int>{0, 1}));

        whenShown<TfrmFolderOrganizer>([&](TfrmFolderOrganizer& w) {
            // The questions for a field and a folder are answered by these functions, so each must
            // be set before the button that asks is clicked.
            w.askField = [] { return std::optional<QString>("Artist"); };
            w.btnAddFieldClick();
            w.askFolder = [&] { return sorted.path(); };
            w.btnBrowseClick();
            w.SetMethod(FolderOrganizerOptions::Method::Move);
            w.btnOkClick();
        });
        act.actFolderOrganiser->trigger();
        // The artist Band from the TPE1 frame becomes the folder, and the rows already point to
        // the new paths.
        QCOMPARE(list->GetFileName(0), sorted.path() + "/Band/a.mp3");
        QCOMPARE(list->GetFileName(1), sorted.path() + "/Band/b.mp3");
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(sorted.path() + "/Band/b.mp3"));
    }
};

QTEST_MAIN(BatchToolsPathTest)
#include "batch_tools_path_gui_test.moc"
