// The make-list wizard picks its fields on the shared field page: the buttons move and order
// the fields, a chosen field leaves the available list (so it cannot be chosen twice), and the
// wizard goes on with the fields in the order the page holds them.
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "listmaking/ui/field_chooser_page.h"
#include "listmaking/ui/frm_make_list.h"
#include "listmaking/ui/make_list_dialogs.h"
#include "listmaking/ui/plain_template_editor.h"
#include "support/test_home.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

class RecordingDialogs : public MakeListDialogs
{
public:
    QStringList* shown;
    explicit RecordingDialogs(QStringList* log) : shown(log) {}
    void Inform(QWidget*, const QString& text) override { shown->append(text); }
};

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

void choose(QListWidget* list, const QString& text)
{
    list->clearSelection();
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    list->setCurrentItem(items.first());
}

} // namespace

class FieldPageTest : public QObject
{
    Q_OBJECT

private slots:
    void theMakeListWizardChoosesAndOrdersFieldsOnTheSharedPage()
    {
        ScopedOrvaneHome home;
        TRegObject settings(home.path() + "test.ini");
        settings.SetMakelistMP3EPlainTextPath(home.path() + "plain/");
        settings.SetTempFolder(home.path());
        FakeServices services;
        QStringList shown;
        TfrmMakeList wizard(services, settings);
        wizard.SetDialogs(std::make_unique<RecordingDialogs>(&shown));
        wizard.Prepare();
        auto* page = wizard.findChild<FieldChooserPage*>();
        QVERIFY(page);
        QListWidget* available = page->Available();
        QListWidget* selected = page->Selected();
        const int fieldCount = available->count();
        QVERIFY(fieldCount > 2);

        wizard.SetListType(TfrmMakeList::PlainText);
        wizard.Next();
        wizard.Next(); // a new template
        QCOMPARE(wizard.Step(), 2);
        const auto click = [&](const char* name) {
            auto* button = page->findChild<QPushButton*>(name);
            QVERIFY(button && button->isEnabled());
            button->click();
        };
        choose(available, "Title");
        click("btnAdd");
        choose(available, "Artist");
        click("btnAdd");
        QCOMPARE(texts(selected), (QStringList{"Title", "Artist"}));
        QVERIFY(!texts(available).contains("Title"));
        choose(selected, "Artist");
        click("btnUp");
        QCOMPARE(texts(selected), (QStringList{"Artist", "Title"}));

        // Fields set from outside leave the available list too; unknown names stay out.
        wizard.SetSelectedFields({"Title", "No Such Field"});
        QCOMPARE(texts(selected), QStringList{"Title"});
        QCOMPARE(available->count(), fieldCount - 1);
        click("btnAddAll");
        QCOMPARE(selected->count(), fieldCount);
        QCOMPARE(available->count(), 0);
        click("btnRemoveAll");
        QCOMPARE(available->count(), fieldCount);

        // Without a field the wizard stays; with one it goes on.
        wizard.Next();
        QCOMPARE(wizard.Step(), 2);
        QCOMPARE(shown.size(), 1);
        choose(available, "Artist");
        click("btnAdd");
        wizard.Next();
        QCOMPARE(wizard.Step(), 3);
    }
};

QTEST_MAIN(FieldPageTest)
#include "field_page_gui_test.moc"
