// The rename wizard through its pages: a new template made from fields, a template in use,
// names corrected in the preview, files that must keep their names, and rows that follow.
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "scripted_naming_dialogs.h"
#include "support/test_home.h"
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/ui/frm_rename_wizard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace batchfixtures;

// QtTest runs the private slots in declaration order on one object, so they share the two
// temporary folders and each slot sees the files left by earlier ones. The first slot checks that
// the template folder is still empty, so a slot that writes templates there has to come after it.
// Each slot builds its own settings, services and wizard.
class RenameWizardTest : public QObject
{
    Q_OBJECT

    QString makeFile(const QString& name, const char* artist, const char* title)
    {
        // The artist and title frames are what the templates turn into names; the audio frames
        // after the tag make the file more than a bare tag.
        const QString file = music.path() + "/" + name;
        writeFile(file, cat({tagV23({frameV23("TPE1", textBody(artist)),
                                     frameV23("TIT2", textBody(title))}),
                             frames(StreamSpec{})}));
        return file;
    }
    // A failed QVERIFY2 returns only from this helper: the failure is recorded, but the calling
    // slot runs on.
    static void click(QWidget& window, const char* name)
    {
        auto* button = window.findChild<QPushButton*>(name);
        QVERIFY2(button, name);
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }

    QTemporaryDir music, templates;

private slots:
    void newTemplateFromFieldsRenamesAndTheRowsFollow()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetRenameTemplatePath(templates.path());
        // With -1 as the last template the wizard opens with "rbCreate" checked, which leads
        // through the field page.
        settings.SetRenameLastTemplate(-1);
        // The slash in "AC/DC" cannot stand in a file name, so the preview below expects "AC_DC -
        // Live.mp3".
        const QString a = makeFile("a.mp3", "A", "B"), c = makeFile("c.mp3", "AC/DC", "Live");
        const QString taken = makeFile("d.mp3", "X", "Y");
        // Occupies the name that d.mp3 would get from artist X and title Y; the junk bytes show
        // later that it was not overwritten.
        QVERIFY(writeFile(music.path() + "/X - Y.mp3", junk(3)));
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.SetErrorReporter([](const QString&) {});
        list.LoadLayout();
        // The returned row numbers 0, 1 and 2 are the ones passed to the wizard's AddFile below,
        // which ties each file to its list row.
        QCOMPARE(list.AddFile(a), 0);
        QCOMPARE(list.AddFile(c), 1);
        QCOMPARE(list.AddFile(taken), 2);

        FakeServices services;
        QStringList shown;
        auto dialogs = std::make_unique<ScriptedNamingDialogs>(&shown);
        // Taken before the move: the dialogs object stays at the same address when the wizard
        // takes ownership, so answers can still be queued through this reference.
        ScriptedNamingDialogs& script = *dialogs;
        TfrmRenameWizard wizard(services, settings);
        wizard.SetDialogs(std::move(dialogs));
        wizard.AddFile(a, 0);
        wizard.AddFile(c, 1);
        wizard.AddFile(taken, 2);
        wizard.SetListView(&list);
        wizard.Prepare();
        QVERIFY(wizard.findChild<QRadioButton*>("rbCreate")->isChecked());
        wizard.btnNextClick();
        QCOMPARE(wizard.Step(), 1);
        // No field has been chosen yet, so this click yields the message checked next instead of
        // moving on.
        wizard.btnNextClick();
        QCOMPARE(shown.takeLast(), QString("You must choose one ore more fields\r\nbefore you can "
                                           "proceed to the next step."));
        auto* available = wizard.findChild<QListWidget*>("lbAvailable");
        for (const char* field : {"Artist", "Title"}) {
            // Clearing first leaves one field selected per click, so the rows come out as Artist,
            // then Title.
            available->clearSelection();
            available->findItems(field, Qt::MatchExactly).first()->setSelected(true);
            click(wizard, "btnAdd");
        }
        wizard.btnNextClick();
        QCOMPARE(wizard.Step(), 2);
        auto* rows = wizard.findChild<QTreeWidget*>("lvRows");
        QCOMPARE(rows->topLevelItemCount(), 2);
        // Makes Title the current row: as the last one it cannot move down, and the prefix typed
        // next goes into rows[1].
        rows->setCurrentItem(rows->topLevelItem(1));
        QVERIFY(!wizard.findChild<QPushButton*>("btnRowDown")->isEnabled());
        QTest::keyClicks(wizard.findChild<QLineEdit*>("edtPrefix"), " - ");
        QCOMPARE(wizard.Template().rows[1].prefix, QString(" - "));
        // The preview line shows the first file's name.
        QCOMPARE(wizard.findChild<QLabel*>("lblPreview")->text(), QString("A - B"));
        QCOMPARE(wizard.findChild<QLineEdit*>("edtCurrentTemplate")->text(), QString("Noname00.hrw"));

        // Not saved yet: Cancel stays, No goes on without saving.
        wizard.btnNextClick();
        // The yesNoCancel queue is still empty, so the script answered Cancel.
        QCOMPARE(wizard.Step(), 2);
        script.yesNoCancel = {NamingDialogs::Answer::No};
        wizard.btnNextClick();
        QCOMPARE(wizard.Step(), 3);
        // Answering No moved on to the preview without writing a template file.
        QVERIFY(QDir(templates.path()).isEmpty());
        QCOMPARE(wizard.findChild<QPushButton*>("btnNext")->text(), QString("&Finish"));

        auto* preview = wizard.findChild<QTreeWidget*>("lvPreview");
        QCOMPARE(preview->topLevelItemCount(), 3);
        QCOMPARE(preview->topLevelItem(0)->text(2), QString("A - B.mp3"));
        QCOMPARE(preview->topLevelItem(1)->text(2), QString("AC_DC - Live.mp3"));
        // "X - Y.mp3" is taken, so the third row carries the reason in column 3.
        QVERIFY(preview->topLevelItem(2)->text(3).contains("exists already"));
        // A corrected name.
        preview->setCurrentItem(preview->topLevelItem(1));
        // One queued answer for the text question that "btnEdit" asks; it replaces the name built
        // from the template.
        script.texts = {"x.mp3"};
        click(wizard, "btnEdit");
        QCOMPARE(preview->topLevelItem(1)->text(2), QString("x.mp3"));

        wizard.btnNextClick();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(music.path() + "/A - B.mp3"));
        QVERIFY(QFile::exists(music.path() + "/x.mp3"));
        // The file whose target was taken keeps its old name while the other two are renamed.
        QVERIFY(QFile::exists(taken));
        QCOMPARE(readFile(music.path() + "/X - Y.mp3"), junk(3));
        QCOMPARE(list.GetFileName(0), music.path() + "/A - B.mp3");
        QCOMPARE(list.GetFileName(1), music.path() + "/x.mp3");
        QCOMPARE(list.GetFileName(2), taken);
        QVERIFY(shown.last().contains("exists already"));
        // The file that could not be renamed still counts in the progress.
        QVERIFY(services.progressTexts.join('|').contains("File 3 of 3"));
        // The template was never saved, so no stored one is remembered.
        QCOMPARE(settings.GetRenameLastTemplate(), -1);
    }

    void aStoredTemplateIsUsedOrRefused()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetRenameTemplatePath(templates.path());
        TRenameTemplate stored;
        // Title without a prefix, then Artist after " by ": title B and artist A give "B by
        // A.mp3".
        stored.rows = {{"Title", "", ""}, {"Artist", " by ", ""}};
        QVERIFY(WriteRenameTemplate(templates.path() + "/By.hrw", stored));
        QVERIFY(writeFile(templates.path() + "/Broken.hrw", ByteVector{'x'}));
        settings.SetRenameLastTemplate(1); // "By", after "Broken"
        const QString a = makeFile("one.mp3", "A", "B");

        FakeServices services;
        QStringList shown;
        TfrmRenameWizard wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(a, 0);
        wizard.Prepare();
        auto* use = wizard.findChild<QListWidget*>("lbUse");
        QVERIFY(wizard.findChild<QRadioButton*>("rbUse")->isChecked());
        QCOMPARE(use->currentItem()->text(), QString("By"));
        // Row 0 is "Broken", whose single byte is no valid template, so Next must stay on step 0.
        use->setCurrentRow(0);
        wizard.btnNextClick();
        QCOMPARE(wizard.Step(), 0);
        QVERIFY(shown.takeLast().contains("The template file you selected is not valid."));
        use->setCurrentRow(1);
        wizard.btnNextClick();
        // A stored template goes from step 0 straight to the preview, past the field page. Going
        // back passes step 2 and then returns to 0, not 1.
        QCOMPARE(wizard.Step(), 3);
        QCOMPARE(wizard.Plan()->steps()[0].newName, QString("B by A.mp3"));
        // Back to the template manager, and to the start: "Cancel" renames nothing.
        wizard.btnPreviousClick();
        QCOMPARE(wizard.Step(), 2);
        wizard.btnPreviousClick();
        QCOMPARE(wizard.Step(), 0);
        wizard.reject();
        QVERIFY(QFile::exists(a));
        QCOMPARE(settings.GetRenameLastTemplate(), 1);
    }

    void saveAsAsksBeforeReplacingATemplate()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        // The subfolder does not exist yet, so saving has to create it; it also keeps the
        // templates of the earlier slot out of this one.
        settings.SetRenameTemplatePath(templates.path() + "/sub");
        settings.SetRenameLastTemplate(-1);
        FakeServices services;
        QStringList shown;
        auto dialogs = std::make_unique<ScriptedNamingDialogs>(&shown);
        ScriptedNamingDialogs& script = *dialogs;
        TfrmRenameWizard wizard(services, settings);
        wizard.SetDialogs(std::move(dialogs));
        wizard.Prepare();
        wizard.btnNextClick();
        click(wizard, "btnAddAll");
        wizard.btnNextClick();
        // Typed without an extension; the saved file is Mine.hrw.
        script.texts = {"Mine"};
        click(wizard, "btnSaveAs");
        QVERIFY(QFile::exists(templates.path() + "/sub/Mine.hrw"));
        QCOMPARE(wizard.findChild<QLineEdit*>("edtCurrentTemplate")->text(), QString("Mine.hrw"));
        // Keeps the saved bytes for the comparison at the end; the lambda's QFile closes on
        // return, before the second save.
        const QByteArray first = [&] {
            QFile f(templates.path() + "/sub/Mine.hrw");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The extra row makes the template differ from the saved file, so an unwanted overwrite
        // would show in the bytes.
        click(wizard, "btnAddRow");
        // The first save used up the queued name, so it is queued again.
        script.texts = {"Mine"};
        click(wizard, "btnSaveAs"); // asked, answered No: the file stays
        QVERIFY(shown.last().contains("Rename template \"Mine.hrw\" already exists."));
        QFile f(templates.path() + "/sub/Mine.hrw");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), first);
    }
};

QTEST_MAIN(RenameWizardTest)
#include "rename_wizard_gui_test.moc"
