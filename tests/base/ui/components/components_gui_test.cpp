/*
 * Drives the form components as a user and as a program would, and checks that the two are told
 * apart: keys and clicks emit changed, while setters and Clear don't. The labelled fields share
 * one table of cases, each with its own way to make, load, edit and undo, and two tests run the
 * whole table through the TLabelledField interface. The other tests cover what is special to one
 * component, such as the two locks of a track, completion in a combo box, hexadecimal input, the
 * colour dialog and tiling. Fields are made anew for each case, so no state passes from one to the
 * next.
 */
#include "base/ui/components/html_color_edit.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_date.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_spin.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/components/picture_combo_box.h"
#include "base/ui/components/textured_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// One kind of field: how to make it, a value to load, what clearing leaves, and a user edit
// with its undoing by keyboard.
struct FieldCase
{
    const char* name;
    // The widget passed in becomes the parent and so owns the field; callers don't delete it.
    std::function<TLabelledField*(QWidget*)> make;
    // Must be in the form the field itself gives back, because Text() is compared with it directly
    // after loading.
    QString loaded;
    // Differs from the loaded text in each case, so a Clear that did nothing would be noticed.
    QString cleared;
    std::function<void(TLabelledField*)> edit;
    // Must lead back to exactly the loaded text, since the test then expects the field to be
    // unchanged.
    std::function<void(TLabelledField*)> undo;
};

// The cast is unchecked: Field must be the type that make created in the same case.
template <typename Field> Field* as(TLabelledField* field)
{
    return static_cast<Field*>(field);
}

QList<FieldCase> fieldCases()
{
    // The expected tempo texts are built with the separator of the current locale, so they don't
    // depend on a machine that writes a point.
    const QString point = QLocale().decimalPoint();
    return {
        {"edit", [](QWidget* p) { return new TLabelledEdit("&Title", p); }, "Abba", "",
         [](TLabelledField* f) {
             // End puts the cursor after the loaded text, so the edit gives "Abbax" and one
             // Backspace restores "Abba".
             QTest::keyClick(as<TLabelledEdit>(f)->Editor(), Qt::Key_End);
             QTest::keyClicks(as<TLabelledEdit>(f)->Editor(), "x");
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledEdit>(f)->Editor(), Qt::Key_Backspace);
         }},
        {"mask edit",
         [](QWidget* p) {
             auto* f = new TLabelledMaskEdit("Date", p);
             // The part after the semicolon is the mask's blank character. With 0 there, an
             // emptied field reads "00-00" and not "-".
             f->SetInputMask("99-99;0");
             return f;
         },
         "12-31", "00-00",
         [](TLabelledField* f) {
             // In a masked editor typing replaces the characters under the mask, so Home and "07"
             // turn "12-31" into "07-31" without deleting anything. The undo types "12" over the
             // same two places.
             QTest::keyClick(as<TLabelledMaskEdit>(f)->Editor(), Qt::Key_Home);
             QTest::keyClicks(as<TLabelledMaskEdit>(f)->Editor(), "07");
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledMaskEdit>(f)->Editor(), Qt::Key_Home);
             QTest::keyClicks(as<TLabelledMaskEdit>(f)->Editor(), "12");
         }},
        {"tempo mask edit",
         [](QWidget* p) {
             auto* f = new TLabelledMaskEdit("BPM", p);
             f->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
             // The clear text is given as digits alone; the mask supplies the separator, so five
             // zeros read as 000, separator, 00.
             f->SetClearText("00000");
             return f;
         },
         "095" + point + "50", "000" + point + "00",
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledMaskEdit>(f)->Editor(), Qt::Key_Home);
             // Replaces the leading 0, so a tempo of 095 becomes 195; typing 0 in the same place
             // undoes it.
             QTest::keyClicks(as<TLabelledMaskEdit>(f)->Editor(), "1");
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledMaskEdit>(f)->Editor(), Qt::Key_Home);
             QTest::keyClicks(as<TLabelledMaskEdit>(f)->Editor(), "0");
         }},
        {"spin",
         [](QWidget* p) {
             auto* f = new TLabelledSpin("Year", p);
             // A spin box can't be empty, so clearing goes to a set value. It differs from the
             // loaded 1999, which Up takes to 2000 and Down brings back.
             f->SetClearValue(2001);
             return f;
         },
         "1999", "2001",
         [](TLabelledField* f) { QTest::keyClick(as<TLabelledSpin>(f)->Editor(), Qt::Key_Up); },
         [](TLabelledField* f) { QTest::keyClick(as<TLabelledSpin>(f)->Editor(), Qt::Key_Down); }},
        {"editable combo box",
         [](QWidget* p) {
             auto* f = new TLabelledComboBox("Artist", TLabelledComboBox::Kind::Editable, p);
             // "Abba" is left out of the items on purpose of the case: an editable box must take
             // text that isn't in its list. "Queen" can't complete "Abbax" either, so the typed x
             // stays the only edit.
             f->SetItems({"Queen"});
             return f;
         },
         "Abba", "",
         [](TLabelledField* f) {
             // The keys go to the inner line edit, as Editor() returns the combo box around it.
             QTest::keyClick(as<TLabelledComboBox>(f)->Editor()->lineEdit(), Qt::Key_End);
             QTest::keyClicks(as<TLabelledComboBox>(f)->Editor()->lineEdit(), "x");
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledComboBox>(f)->Editor()->lineEdit(), Qt::Key_Backspace);
         }},
        {"drop-down list",
         [](QWidget* p) {
             auto* f = new TLabelledComboBox("Genre", TLabelledComboBox::Kind::DropDownList, p);
             // Down moves from "Blues" to "Rock" and Up moves back. Clearing selects the empty
             // entry that the field puts before these two.
             f->SetItems({"Blues", "Rock"});
             return f;
         },
         "Blues", "",
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledComboBox>(f)->Editor(), Qt::Key_Down);
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledComboBox>(f)->Editor(), Qt::Key_Up);
         }},
        {"date",
         [](QWidget* p) {
             auto* f = new TLabelledDate("Date Of Purchase", p);
             // Like the year, a date has no empty state, so clearing sets this date.
             f->SetClearDate(QDate(2001, 1, 1));
             return f;
         },
         "2020-05-17", "2001-01-01",
         [](TLabelledField* f) { QTest::keyClick(as<TLabelledDate>(f)->Editor(), Qt::Key_Up); },
         [](TLabelledField* f) { QTest::keyClick(as<TLabelledDate>(f)->Editor(), Qt::Key_Down); }},
        {"track", [](QWidget* p) { return new TLabelledTrack("Track", p); }, "5/12", "",
         [](TLabelledField* f) {
             // Edits the total and leaves the number alone: "5/12" becomes "5/13" and then "5/12"
             // again.
             QTest::keyClick(as<TLabelledTrack>(f)->TotalEditor(), Qt::Key_Up);
         },
         [](TLabelledField* f) {
             QTest::keyClick(as<TLabelledTrack>(f)->TotalEditor(), Qt::Key_Down);
         }},
    };
}

// Sends real key events, so the text passes through the same filtering as a user's typing, which
// SetText doesn't apply. The result is read from the box and not from its editor.
QString typedInto(THtmlColorEdit& box, const QString& keys)
{
    box.Editor()->clear();
    QTest::keyClicks(box.Editor(), keys);
    return box.Text();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row.
class ComponentsTest : public QObject
{
    Q_OBJECT
private slots:
    void clearEmptiesUnlockedFieldsAndKeepsLockedOnes()
    {
        for (const FieldCase& c : fieldCases()) {
            for (const bool locked : {false, true}) {
                QWidget form;
                TLabelledField* field = c.make(&form);
                field->SetText(c.loaded);
                QVERIFY2(field->Text() == c.loaded, c.name);
                // The saved mark is set before clearing, so that its loss shows: an unlocked field
                // must drop it together with its text, a locked one must keep both.
                field->SetSaved(true);
                field->SetLocked(locked);
                // Created after the setup, so it records only what Clear emits, which must be
                // nothing.
                QSignalSpy edits(field, &TLabelledField::changed);

                field->Clear();

                // Built after Clear, so that a failure message shows the text the field ended up
                // with.
                const QString why = QString("%1, %2: %3")
                                        .arg(c.name, locked ? "locked" : "unlocked", field->Text());
                QVERIFY2(field->Text() == (locked ? c.loaded : c.cleared), qPrintable(why));
                QVERIFY2(field->IsSaved() == locked, qPrintable(why));
                QVERIFY2(edits.isEmpty(), qPrintable(why));
            }
        }
    }

    void userEditsAreChangesUntilTypedBack()
    {
        for (const FieldCase& c : fieldCases()) {
            QWidget form;
            // The field is laid out and shown, since this test works it by keyboard and mouse.
            auto* layout = new QVBoxLayout(&form);
            TLabelledField* field = c.make(&form);
            layout->addWidget(field);
            form.show();
            QSignalSpy edits(field, &TLabelledField::changed);
            field->SetText(c.loaded);
            // Takes the loaded text as the base for IsChanged, so it must come after SetText.
            field->Remember();
            QVERIFY2(!field->IsChanged() && edits.isEmpty(), c.name);

            c.edit(field);
            QVERIFY2(field->IsChanged(), qPrintable(QString("%1: %2").arg(c.name, field->Text())));
            // The number of signals isn't fixed here, because some edits take two keystrokes and
            // may report each.
            QVERIFY2(!edits.isEmpty(), c.name);

            c.undo(field);
            QVERIFY2(field->Text() == c.loaded,
                     qPrintable(QString("%1: %2").arg(c.name, field->Text())));
            // IsChanged has to compare with the remembered value. A flag set by the first
            // keystroke would still be on here.
            QVERIFY2(!field->IsChanged(), c.name);

            // Ticking the save box is an edit of what is written; unticking it undoes it.
            edits.clear();
            // The box is found by its object name, so "save" must stay the name in every kind of
            // field.
            field->findChild<QCheckBox*>("save")->click();
            QVERIFY2(field->IsChanged() && edits.size() == 1, c.name);
            field->findChild<QCheckBox*>("save")->click();
            QVERIFY2(!field->IsChanged(), c.name);
        }
    }

    void trackNumbersLockOneByOne()
    {
        TLabelledTrack track("Track");
        track.SetText("5/12");
        track.SetSaved(true);
        track.SetTotalLocked(true);
        // With only the total locked, the field as a whole doesn't count as locked. Clear then
        // takes 5/12 to 0/12 and drops the saved mark.
        QVERIFY(!track.IsLocked());
        track.Clear();
        QCOMPARE(track.Current(), 0);
        QCOMPARE(track.Total(), 12);
        QVERIFY(!track.IsSaved());

        track.SetText("7/12");
        track.SetSaved(true);
        // The total is still locked from above, so now both numbers are. Only then is the whole
        // field locked, and Clear leaves the text and the saved mark alone.
        track.SetCurrentLocked(true);
        QVERIFY(track.IsLocked());
        track.Clear();
        QCOMPARE(track.Text(), QString("7/12"));
        QVERIFY(track.IsSaved());

        track.SetLockVisible(false);
        // isHidden tells whether the button itself was hidden. isVisible would be no use, being
        // false for any child of a track that was never shown.
        QVERIFY(track.findChild<QAbstractButton*>("lock")->isHidden());
        QVERIFY(track.findChild<QAbstractButton*>("totalLock")->isHidden());
    }

    void trackTextForms_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("number and total") << "5/12" << 5 << 12 << "5/12";
        // Reading goes through numbers, so the leading zero is lost, and a total of 0 is left out
        // together with its slash.
        QTest::newRow("number alone") << "07" << 7 << 0 << "7";
        QTest::newRow("empty") << "" << 0 << 0 << "";
        QTest::newRow("total not a number") << "3/x" << 3 << 0 << "3";
        // A missing number is written as 0 when there is a total, since "/9" alone isn't a form
        // the field gives back.
        QTest::newRow("total alone") << "/9" << 0 << 9 << "0/9";
    }

    void trackTextForms()
    {
        QFETCH(QString, given);
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QString, text);
        TLabelledTrack track("Track");
        // Starts from two numbers that aren't 0, so a zero expected by a row proves that SetText
        // reset that part and didn't just leave it as created.
        track.SetText("1/1");
        track.SetText(given);
        QCOMPARE(track.Current(), current);
        QCOMPARE(track.Total(), total);
        QCOMPARE(track.Text(), text);
    }

    void editableComboCompletesWithoutRegardToCase()
    {
        TLabelledComboBox artist("Artist");
        artist.SetItems({"Beatles", "Queen", "Queensryche"});
        QSignalSpy edits(&artist, &TLabelledField::changed);
        artist.show();
        // Key handling and completion depend on focus, which a widget gets only in the active
        // window.
        QApplication::setActiveWindow(&artist);
        QVERIFY(QTest::qWaitForWindowActive(&artist));
        artist.setFocus();
        // Up to "qUEEN" both "Queen" and "Queensryche" fit; the S leaves only the second. The text
        // takes the spelling of the entry, and the five letters that weren't typed stay selected,
        // so that further typing replaces them.
        QTest::keyClicks(artist.Editor()->lineEdit(), "qUEENS");
        QCOMPARE(artist.Text(), QString("Queensryche"));
        QCOMPARE(artist.Editor()->lineEdit()->selectedText(), QString("ryche"));
        QVERIFY(!edits.isEmpty());
        // The typed text stays when the history changes.
        artist.SetItems({"Abba"});
        QCOMPARE(artist.Text(), QString("Queensryche"));
    }

    void dropDownListOffersItsEntriesAfterAnEmptyOne()
    {
        TLabelledComboBox genre("Genre", TLabelledComboBox::Kind::DropDownList);
        genre.SetItems({"Blues", "Rock"});
        // Two entries and the empty one make three. Items() gives back only the two that were set.
        QCOMPARE(genre.Editor()->count(), 3);
        QCOMPARE(genre.Editor()->itemText(0), QString());
        QCOMPARE(genre.Items(), QStringList({"Blues", "Rock"}));
        genre.SetText("Rock");
        QCOMPARE(genre.Text(), QString("Rock"));
        // Matching is case-sensitive here, unlike completion in the editable box; a text that
        // isn't in the list selects the empty entry.
        genre.SetText("rock");
        QCOMPARE(genre.Text(), QString());
        genre.SetText("Blues");
        // The choice is kept by its text and not by its position: "Blues" moves from index 1 to
        // index 2. When the next list lacks it, the field falls back to empty.
        genre.SetItems({"Jazz", "Blues"});
        QCOMPARE(genre.Text(), QString("Blues"));
        genre.SetItems({"Jazz"});
        QCOMPARE(genre.Text(), QString());
    }

    void fieldTellsWhenTheFocusLeavesIt()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* title = new TLabelledEdit("Title", &form);
        auto* artist = new TLabelledComboBox("Artist", TLabelledComboBox::Kind::Editable, &form);
        layout->addWidget(title);
        layout->addWidget(artist);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QSignalSpy leftTitle(title, &TLabelledField::left);
        QSignalSpy leftArtist(artist, &TLabelledField::left);
        title->setFocus();
        // Focus given to the field must reach its editor; otherwise the field could never report
        // losing it.
        QVERIFY(title->Editor()->hasFocus());
        artist->setFocus();
        // Exactly one signal is expected, although the focus passes between inner widgets of two
        // composite fields.
        QCOMPARE(leftTitle.size(), 1);
        title->setFocus();
        QCOMPARE(leftArtist.size(), 1);
    }

    void colorBoxKeepsHexadecimalDigitsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        // The two g are dropped and four digits remain. Short input is filled with zeros on the
        // left, so FF00 means 00FF00.
        QTest::newRow("letters past F are dropped") << "ffgg00"
                                                    << "#FF00"
                                                    << "#00ff00";
        QTest::newRow("lower case with #") << "#12ab34"
                                           << "#12AB34"
                                           << "#12ab34";
        QTest::newRow("a seventh digit is refused") << "1234567"
                                                    << "#123456"
                                                    << "#123456";
        // Three digits are a number too and not the CSS short form: ABC gives 000ABC and not
        // AABBCC.
        QTest::newRow("blanks and signs are dropped") << "a b-c"
                                                      << "#ABC"
                                                      << "#000abc";
    }

    void colorBoxKeepsHexadecimalDigitsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, color);
        THtmlColorEdit box;
        QSignalSpy edits(&box, &THtmlColorEdit::changed);
        QCOMPARE(typedInto(box, typed), text);
        QVERIFY(box.IsValid());
        QCOMPARE(box.Color().name(), color);
        // Text() shows the digits as typed, while Digits() gives all six in upper case and without
        // the sign: "#ABC" gives "000ABC".
        QCOMPARE(box.Digits(), color.mid(1).toUpper());
        QVERIFY(!edits.isEmpty());
    }

    void colorBoxRejectsTextThatIsNoColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name") << "red";
        QTest::newRow("seven digits") << "#1234567";
        QTest::newRow("a letter past F") << "#12345G";
        QTest::newRow("two signs") << "##123456";
    }

    void colorBoxRejectsTextThatIsNoColour()
    {
        QFETCH(QString, text);
        THtmlColorEdit box;
        // Starts from a valid colour, so an invalid one below must come from the rejected text and
        // not from a new box.
        box.SetColor(QColor(1, 2, 3));
        QSignalSpy edits(&box, &THtmlColorEdit::changed);
        box.SetText(text);
        // Text set by the program is kept as it is, even when it is no colour; only typing is
        // filtered.
        QCOMPARE(box.Text(), text);
        QVERIFY(!box.IsValid());
        QVERIFY(!box.Color().isValid());
        QVERIFY(box.Digits().isEmpty());
        QVERIFY(box.Editor()->property("invalid").toBool());
        QVERIFY(edits.isEmpty());
        // A valid text must also take the mark off again, and the mark is the "invalid" property
        // on the editor.
        box.SetText("#010203");
        QVERIFY(!box.Editor()->property("invalid").toBool());
        QCOMPARE(box.Color(), QColor(1, 2, 3));
    }

    void colorDialogSetsTheColour_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("button") << "choose";
        QTest::newRow("swatch") << "swatch";
    }

    void colorDialogSetsTheColour()
    {
        QFETCH(QString, opener);
        THtmlColorEdit box;
        box.SetText("#102030");
        box.show();
        QSignalSpy edits(&box, &THtmlColorEdit::changed);
        QColor offered;
        // The click below doesn't return until the modal dialog closes, so the answer has to be
        // queued first. It runs inside the dialog's own event loop, which also keeps the captured
        // locals alive while it uses them.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
            dialog->accept();
        });
        QTest::mouseClick(box.findChild<QWidget*>(opener), Qt::LeftButton);
        // Shows that the dialog opened on the colour of the box; offered would still be an invalid
        // colour if the lambda hadn't reached the dialog.
        QCOMPARE(offered, QColor(0x10, 0x20, 0x30));
        QCOMPARE(box.Text(), QString("#ABCDEF"));
        QCOMPARE(edits.size(), 1);
    }

    void pictureComboTellsOnlyChoicesByHand()
    {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        TPictureComboBox types;
        // The last entry has no picture, and it must still be selectable by its text.
        types.SetItems(QList<TPictureComboBox::Item>{
            {QIcon(red), "Other"}, {QIcon(red), "Cover (front)"}, {QIcon(), "Cover (back)"}});
        QSignalSpy edits(&types, &TPictureComboBox::changed);
        QCOMPARE(types.Text(), QString("Other"));
        QVERIFY(!types.itemIcon(1).isNull());
        types.SetText("Cover (back)");
        QCOMPARE(types.Value(), 2);
        // An unknown text leaves nothing selected, which is value -1. SetValue(0) then returns to
        // the first entry, the starting point for the key press below.
        types.SetText("Booklet");
        QCOMPARE(types.Value(), -1);
        types.SetValue(0);
        // Covers the four settings above, two of them by known value and two that lose and regain
        // the selection.
        QVERIFY(edits.isEmpty());
        QTest::keyClick(&types, Qt::Key_Down);
        QCOMPARE(types.Text(), QString("Cover (front)"));
        QCOMPARE(edits.size(), 1);
    }

    void texturedPanelTilesItsPicture()
    {
        // Red and blue side by side in a tile one pixel high, so columns should alternate and rows
        // be alike.
        QImage checker(2, 1, QImage::Format_RGB32);
        checker.setPixel(0, 0, qRgb(255, 0, 0));
        checker.setPixel(1, 0, qRgb(0, 0, 255));
        TTexturedPanel panel;
        // 7 isn't a multiple of the tile width, so the last column is a tile cut in half and must
        // still be red.
        panel.resize(7, 3);
        panel.SetTexture(checker);
        // grab() renders the panel into a pixmap without showing it.
        const QImage shot = panel.grab().toImage();
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 3; ++y)
                QCOMPARE(shot.pixel(x, y), x % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
        }
    }
};

// Creates the QApplication that widgets need before the tests run. The class with Q_OBJECT is
// declared in a .cpp file, so its moc output has to be included here, after the class.
QTEST_MAIN(ComponentsTest)
#include "components_gui_test.moc"
