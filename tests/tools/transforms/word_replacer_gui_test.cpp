// The Word / Character Converter: rules, word-start characters and the action sequence edited
// through the dialog's buttons come back as the choices the main window stores.
#include "tools/ui/frm_word_replacer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

// Each test builds a fresh dialog from sample(), works it through its public methods or through
// widgets found by findChild, and reads the outcome from Choices(). Where the dialog would turn to
// the user, the test first assigns a function to showError, editRule or askCharacter that records
// the message or gives the answer. Qt Test runs the private slots one by one, and no dialog is
// carried over from one to the next.
class WordReplacerTest : public QObject
{
    Q_OBJECT

private:
    static TextTransformChoices sample()
    {
        TextTransformChoices c;
        c.rules = WordRules{{"dj", "feat"}, {"DJ", "ft."}};
        c.settings.actions = "20";
        c.settings.caseInsensitive = true;
        c.settings.wordStarts = " /-";
        c.capitalizerMode = 2;
        return c;
    }

private slots:
    void unchangedChoicesComeBackAsTheyWere()
    {
        TfrmWordReplacer dialog(sample(), TfrmWordReplacer::CapitalizerPage);
        const TextTransformChoices back = dialog.Choices();
        QCOMPARE(back.rules.originals, sample().rules.originals);
        QCOMPARE(back.rules.replacements, sample().rules.replacements);
        QCOMPARE(back.settings.actions, QString("20"));
        QCOMPARE(back.settings.wordStarts, QString(" /-"));
        QVERIFY(back.settings.caseInsensitive);
        QCOMPARE(back.capitalizerMode, 2);
        // With capitalizerMode 2 the example label is expected all in lower case.
        QCOMPARE(dialog.findChild<QLabel*>("lblExample")->text(),
                 QString("example of text capitalization"));
        // The sample's actions are 20, so the first row belongs to digit 2, listed as Capitalizer
        // Word Mode.
        QCOMPARE(dialog.findChild<QListWidget*>("lbActions")->item(0)->text(),
                 QString("Capitalizer Word Mode"));
    }

    void addingADuplicateOriginalIsRefusedWithTheMessage()
    {
        TfrmWordReplacer dialog(sample(), TfrmWordReplacer::WordPage);
        QStringList errors;
        dialog.showError = [&](const QString& m) { errors.append(m); };
        dialog.editRule = [](const QString&, const QString&) {
            return std::optional(std::pair(QString("dj"), QString("Deejay")));
        };
        dialog.Add();
        QCOMPARE(errors, QStringList{"Duplicates are not allowed (dj)"});
        QCOMPARE(dialog.Choices().rules.originals.size(), 2);

        // Another case is another original: the comparison is exact.
        dialog.editRule = [](const QString&, const QString&) {
            return std::optional(std::pair(QString("Dj"), QString("DJ")));
        };
        dialog.Add();
        QCOMPARE(dialog.Choices().rules.originals, QStringList({"dj", "feat", "Dj"}));
    }

    void editAndDeleteActOnTheSelectedRowOfTheCurrentPage()
    {
        TfrmWordReplacer dialog(sample(), TfrmWordReplacer::WordPage);
        auto* edit = dialog.findChild<QPushButton*>("btnEdit");
        auto* words = dialog.findChild<QTreeWidget*>("lvWords");
        QVERIFY(!edit->isEnabled());
        words->setCurrentItem(words->topLevelItem(1));
        QVERIFY(edit->isEnabled());
        // The original comes back unchanged and only the replacement differs, so this also shows
        // that a row is not refused as a duplicate of itself.
        dialog.editRule = [](const QString& original, const QString&) {
            return std::optional(std::pair(original, QString("featuring")));
        };
        dialog.Edit();
        QCOMPARE(dialog.Choices().rules.replacements, QStringList({"DJ", "featuring"}));
        // The edited row is still the current one, so the rule for feat goes and dj stays.
        dialog.Delete();
        QCOMPARE(dialog.Choices().rules.originals, QStringList({"dj"}));

        dialog.SetPage(TfrmWordReplacer::CapitalizerPage);
        auto* chars = dialog.findChild<QTreeWidget*>("lvChars");
        chars->setCurrentItem(chars->topLevelItem(0));
        dialog.askCharacter = [](const QString& prefill) {
            // Row 0 holds the slash, not the blank that begins the sample's word starts; another
            // prefill would get an empty answer. Of the answer "(x" only the first character is
            // taken, so " /-" becomes " (-".
            return std::optional(prefill == "/" ? QString("(x") : QString());
        };
        dialog.Edit();
        QCOMPARE(dialog.Choices().settings.wordStarts, QString(" (-"));
        // An empty answer adds nothing.
        dialog.askCharacter = [](const QString&) { return std::optional(QString()); };
        dialog.Add();
        QCOMPARE(dialog.Choices().settings.wordStarts, QString(" (-"));
        dialog.askCharacter = [](const QString&) { return std::optional(QString(".")); };
        dialog.Add();
        QCOMPARE(dialog.Choices().settings.wordStarts, QString(" (-."));
    }

    void theActionListGivesTheDigitsInOrder()
    {
        TfrmWordReplacer dialog(sample(), TfrmWordReplacer::ActionsPage);
        auto* choice = dialog.findChild<QComboBox*>("cbActions");
        auto* add = dialog.findChild<QPushButton*>("btnAddAction");
        auto* remove = dialog.findChild<QPushButton*>("btnDeleteAction");
        auto* list = dialog.findChild<QListWidget*>("lbActions");
        QVERIFY(!remove->isEnabled());
        choice->setCurrentText("Capitalizer First Character");
        add->click();
        // Capitalizer First Character is digit 5 and goes to the end, so 20 becomes 205. Deleting
        // row 0 then takes the 2 away and leaves 05.
        QCOMPARE(dialog.Choices().settings.actions, QString("205"));
        list->setCurrentRow(0);
        QVERIFY(remove->isEnabled());
        remove->click();
        QCOMPARE(dialog.Choices().settings.actions, QString("05"));
        // Without a name, findChild returns the first radio button it comes to, which is expected
        // to stand for mode 0. The sample began with 2, so the click shows a change.
        dialog.findChild<QRadioButton*>()->click();
        QCOMPARE(dialog.Choices().capitalizerMode, 0);
    }
};

// The macro supplies main with the application object that widgets need. Since the Q_OBJECT class
// is declared in this source file, its generated moc code has to be included below.
QTEST_MAIN(WordReplacerTest)
#include "word_replacer_gui_test.moc"
