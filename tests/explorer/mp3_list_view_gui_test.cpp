// The audio file list view: layouts, column values, colours, selection and the file-system
// change operations.
#include "base/settings/reg_object.h"
#include "explorer/ui/mp3_list_view.h"
#include "explorer_fixtures.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace explorerfixtures;

namespace {

// Settings prefix for the layout; the tests append /Order, /Visible, /Width, /Align and /Static to
// it, so views given this key within one test share a stored layout.
const QString kKey = "MP3E/View/Normal";

// Reads the captions from the model in column order. A column switched off in the settings is
// expected to be absent from the model, so this list also shows which columns were built.
QStringList headers(const TMP3ListView& view)
{
    QStringList captions;
    for (int i = 0; i < view.model()->columnCount(); ++i)
        captions.append(view.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
    return captions;
}

} // namespace

// Each test writes a layout into a fresh settings file, lets a real list view load it, adds small
// generated audio files and checks what the model reports. Path, Filename and Tags are fixed
// columns in lmMP3E mode, so the first configured column has model index 3; the literal indexes in
// the tests depend on that.
class Mp3ListViewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<QTemporaryDir> files;
    // Declared after home, so it is destroyed first, while the folder that holds its ini file
    // still exists.
    std::unique_ptr<TRegObject> settings;
    // Filled by the reporter that makeView installs. Views built directly in a test do not report
    // here.
    QStringList errors;

    // A view with the given extra columns visible in that order, reading every tag kind.
    std::unique_ptr<TMP3ListView> makeView(const QStringList& columns)
    {
        // Order takes the bare captions in sequence, while Visible below takes "Caption=1"
        // entries: for Artist and Title it receives "Artist=1" and "Title=1". Width and Align are
        // left untouched, so a second call keeps widths saved by an earlier view.
        settings->WriteOrderList(kKey + "/Order", columns);
        QStringList visible;
        for (const QString& column : columns)
            visible.append(column + "=1");
        settings->WriteLayoutList(kKey + "/Visible", visible);
        settings->SetReadTags(13);
        auto view = std::make_unique<TMP3ListView>(*settings, TLvMode::lmMP3E);
        // The key has to be set before LoadLayout, which reads the columns stored under it.
        view->SetLvRegKey(kKey);
        view->SetErrorReporter([this](const QString& text) { errors.append(text); });
        view->LoadLayout();
        return view;
    }

    QString folder() const { return files->path() + "/"; }

private slots:
    // Qt Test calls this before every test function and again before every data row, so settings,
    // files and errors from one row cannot reach the next.
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        files = std::make_unique<QTemporaryDir>();
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        errors.clear();
    }

    void layoutEdgeCases_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("width");
        QTest::addColumn<QStringList>("align");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("aligns");
        // Artist is visible and has a width but no Order entry, so it gets no column and just the
        // three fixed ones remain.
        QTest::newRow("no order values")
            << QStringList{} << QStringList{"Artist=1"} << QStringList{"Artist=100"}
            << QStringList{} << QStringList{"Path", "Filename", "Tags"} << QList<int>{}
            << QList<int>{};
        // Album and Artist both claim position 0. Album keeps it, Artist is dropped, and Title
        // moves up from position 2 to sit directly after Album, with its own width of 90.
        QTest::newRow("duplicate order closes up")
            << QStringList{"Album=0", "Artist=0", "Title=2"}
            << QStringList{"Album=1", "Artist=1", "Title=1"}
            << QStringList{"Album=70", "Artist=80", "Title=90"} << QStringList{}
            << QStringList{"Path", "Filename", "Tags", "Album", "Title"} << QList<int>{70, 90}
            << QList<int>{0, 0};
        // Title is hidden, so Album follows Artist directly. Artist has no usable width and falls
        // back to 50, and its out-of-range alignment 3 falls back to 0, while Album keeps 120 and
        // 2.
        QTest::newRow("hidden, bad width, align 3")
            << QStringList{"Artist=0", "Title=1", "Album=2"}
            << QStringList{"Artist=1", "Title=0", "Album=1"} << QStringList{"Album=120"}
            << QStringList{"Artist=3", "Album=2"}
            << QStringList{"Path", "Filename", "Tags", "Artist", "Album"} << QList<int>{50, 120}
            << QList<int>{0, 2};
    }

    void layoutEdgeCases()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, width);
        QFETCH(QStringList, align);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, aligns);
        settings->WriteLayoutList(kKey + "/Order", order);
        settings->WriteLayoutList(kKey + "/Visible", visible);
        settings->WriteLayoutList(kKey + "/Width", width);
        // Replaces any numeric Artist width with text that is not a number. It shows only in the
        // third row, since the other two build no Artist column.
        settings->WriteStringSetting(kKey + "/Width", "Artist", "wide");
        settings->WriteLayoutList(kKey + "/Align", align);
        TMP3ListView view(*settings, TLvMode::lmMP3E);
        view.SetLvRegKey(kKey);
        view.LoadLayout();
        QCOMPARE(headers(view), expected);
        const auto& columns = view.ListModel()->Columns();
        for (int i = 0; i < widths.size(); ++i) {
            // Adding 3 skips Path, Filename and Tags, so widths[0] belongs to the first configured
            // column.
            QCOMPARE(view.columnWidth(3 + i), widths[i]);
            QCOMPARE(int(columns[3 + i].align), aligns[i]);
        }
        // Tags stays centred in every row, whatever the Align entries say.
        QCOMPARE(columns[2].align, ColumnAlign::Centre);
    }

    // The settings start empty, so LoadLayout has to supply the default columns itself and write
    // them back under the key.
    void newUserGetsDefaultColumnsAndTheyAreStored()
    {
        TMP3ListView view(*settings, TLvMode::lmMP3E);
        view.SetLvRegKey(kKey);
        view.LoadLayout();
        const QStringList captions = headers(view);
        QCOMPARE(captions.mid(0, 7), (QStringList{"Path", "Filename", "Tags", "Artist", "Title",
                                                  "Album", "Track"}));
        QStringList stored;
        settings->ReadLayoutList(kKey + "/Order", stored);
        // Stored positions leave out the fixed columns: Artist is model column 3 but is stored as
        // 0.
        QVERIFY(stored.contains("Artist=0"));
        // Every caption fits its column from the start.
        const QFontMetrics metrics = view.horizontalHeader()->fontMetrics();
        for (int i = 0; i < captions.size(); ++i)
            QVERIFY2(metrics.horizontalAdvance(captions[i]) < view.columnWidth(i),
                     qPrintable(captions[i]));

        // In lmDBE mode the defaults differ: Tags comes first, with no Path or Filename before it,
        // and there is an Alias column. A separate key keeps the two layouts apart.
        TMP3ListView catalogue(*settings, TLvMode::lmDBE);
        catalogue.SetLvRegKey("DBE/View/Normal");
        catalogue.LoadLayout();
        QCOMPARE(headers(catalogue).first(), QString("Tags"));
        QVERIFY(headers(catalogue).contains("Alias"));
    }

    void widthsAreSavedBack()
    {
        auto view = makeView({"Artist", "Title"});
        // Column 0 is the fixed Path, whose width is stored under /Static. Column 4 is Title,
        // after three fixed columns and Artist, and its width goes under /Width.
        view->setColumnWidth(0, 333);
        view->setColumnWidth(4, 77);
        view->SaveLayoutWidths();
        QCOMPARE(settings->ReadIntegerSetting(kKey + "/Static", "Path", 0), 333);
        QCOMPARE(settings->ReadIntegerSetting(kKey + "/Width", "Title", 0), 77);
        // makeView rewrites Order and Visible but no widths, so the new view can get 333 and 77
        // only from what SaveLayoutWidths stored.
        auto again = makeView({"Artist", "Title"});
        QCOMPARE(again->columnWidth(0), 333);
        QCOMPARE(again->columnWidth(4), 77);
    }

    // kinds is a bit mask of the tags to write. Bit 16 is a switch private to this test that asks
    // for track 0 of 0; fromID3v1 tells whether the cell must be marked as an ID3v1 value.
    void columnValues_data()
    {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fromID3v1");
        QTest::newRow("TSOP over TPE1") << int(WithID3v2) << "Artist" << "Sorted" << false;
        // The ID3v2 tag is written without a title, so the cell falls back to the ID3v1 title and
        // is marked as coming from there.
        QTest::newRow("ID3v1 title behind ID3v2 without one")
            << int(WithID3v2 | WithID3v1) << "Title" << "V1 Title" << true;
        // Year 0 counts as no value, so the cell is empty and carries no ID3v1 mark even though
        // the file has only that tag.
        QTest::newRow("ID3v1 year 0000 is empty") << int(WithID3v1) << "Rec.Year" << "" << false;
        QTest::newRow("ID3v2 track 5 of 12") << int(WithID3v2) << "Track" << "05/12" << false;
        QTest::newRow("ID3v1 track 7") << int(WithID3v1) << "Track" << "07" << true;
        QTest::newRow("ID3v2 track 0 of 0") << int(WithID3v2 | 16) << "Track" << "" << false;
        // The set is spelled 2 for ID3v2, 1 for ID3v1 and L for Lyrics3, in that order.
        QTest::newRow("tag set") << int(WithID3v2 | WithID3v1 | WithLyrics3) << "Tags" << "21L"
                                 << false;
        QTest::newRow("no tags") << int(NoTags) << "Tags" << "None" << false;
        QTest::newRow("bitrate") << int(NoTags) << "Bitrate" << "128" << false;
        QTest::newRow("no pictures") << int(WithID3v2) << "Pics" << "" << false;
    }

    void columnValues()
    {
        QFETCH(int, kinds);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QFETCH(bool, fromID3v1);
        const bool zeroTrack = kinds & 16;
        // The mask with 15 strips the private bit 16, so only tag kinds reach MakeFile.
        const QString file = MakeFile(folder(), "values.mp3", kinds & 15, [&](TMP3Object& f) {
            if (kinds & WithID3v2) {
                f.SetFrameText("TPE1", "Performer");
                f.SetFrameText("TSOP", "Sorted");
                f.SetTrackNo(zeroTrack ? 0 : 5);
                f.SetTrackOf(zeroTrack ? 0 : 12);
            }
            if (kinds & WithID3v1) {
                f.SetV1Title("V1 Title");
                f.SetV1Year(0);
                f.SetV1Track(7);
            }
        });
        auto view = makeView({"Artist", "Title", "Rec.Year", "Track", "Bitrate", "Pics"});
        const int row = view->AddFile(file);
        QCOMPARE(errors, QStringList{});
        QCOMPARE(view->GetColumnText(row, caption), expected);
        // The two indexes have different origins: ColumnTextIndex counts Filename as 0, the model
        // counts Path as 0. Title is text index 3 here and model column 4, hence the 1.
        QCOMPARE(view->ListModel()->CellFromID3v1(row, view->ColumnTextIndex(caption) + 1),
                 fromID3v1);
        QCOMPARE(view->GetFileName(row), file);
    }

    void sizeTextUsesTheLocaleSeparator()
    {
        const QString file = MakeSizedFile(folder(), "size.mp3", 3456789);
        auto view = makeView({"Size"});
        const int row = view->AddFile(file);
        // 3456789 bytes divided by 1048576 is 3.29665, shown with three decimals as 3.297; the
        // separator comes from the system locale.
        QCOMPARE(view->GetColumnText(row, "Size"),
                 "3" + QLocale::system().decimalPoint() + "297 MB");
    }

    void id3v1ValuesAreColouredOnlyBesideOtherTags()
    {
        auto view = makeView({"Artist"});
        // Method 1 turns on row backgrounds by tag set: colour 1 for files with only ID3v1, colour
        // 12 for files with ID3v1 and ID3v2. Values are 0x00BBGGRR, so 0x00112233 is expected as
        // red 0x33, green 0x22, blue 0x11.
        view->SetColorMethod(1);
        view->SetColor1(0x00112233);
        view->SetColor12(0x00445566);
        auto edit = [](TMP3Object& f) { f.SetV1Artist("Old Artist"); };
        const int both = view->AddFile(MakeFile(folder(), "both.mp3", WithID3v1 | WithID3v2, edit));
        const int only = view->AddFile(MakeFile(folder(), "only.mp3", WithID3v1, edit));
        TMP3ListModel* model = view->ListModel();
        const int artist = model->ColumnOf("Artist");
        const QColor id3v1Text(255, 0, 0); // the stored default 255 is red in 0x00BBGGRR
        // In this row the artist exists only in the ID3v1 tag beside an ID3v2 tag, so that one
        // cell turns red while its Filename cell stays black.
        QCOMPARE(view->GetTagSet(both), QString("21"));
        QCOMPARE(model->index(both, artist).data(Qt::ForegroundRole).value<QBrush>().color(),
                 id3v1Text);
        QCOMPARE(model->index(both, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::black));
        QCOMPARE(model->index(both, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x66, 0x55, 0x44));
        // With ID3v1 as the only tag there is nothing to tell apart, so the same artist value
        // stays black.
        QCOMPARE(view->GetTagSet(only), QString("1"));
        QCOMPARE(model->index(only, artist).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::black));
        QCOMPARE(model->index(only, artist).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0x33, 0x22, 0x11));
        // Method 0 must give no background at all, not a white one, and must act on rows already
        // in the list.
        view->SetColorMethod(0);
        QVERIFY(!model->index(only, artist).data(Qt::BackgroundRole).isValid());
    }

    void selectedFileNameIsTheLowestSelectedRow()
    {
        auto view = makeView({});
        const QString file = MakeFile(folder(), "a.mp3", NoTags);
        // The same file may be added repeatedly; each call makes its own row, which is then
        // renamed to tell the rows apart.
        for (int i = 0; i < 7; ++i)
            view->AddFile(file);
        for (int i = 0; i < 7; ++i)
            view->SetItemFileName(i, QString("row%1.mp3").arg(i));
        // With nothing selected the result is an empty string.
        QCOMPARE(view->GetSelectedFileName(), QString());
        // Row 5 is selected before row 2, so returning the first row selected would fail the
        // check.
        view->selectionModel()->select(view->model()->index(5, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(view->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(view->GetSelectedFileName(), folder() + "row2.mp3");
    }

    void shellNotificationOperations()
    {
        auto view = makeView({});
        const QString file = MakeFile(folder(), "a.mp3", NoTags);
        // One real file backs all four rows, and its folder and name are then overwritten, so the
        // paths below need not exist on disk. Rows keep the order of the calls, 0 to 3.
        auto row = [&](const QString& path, const QString& name) {
            const int r = view->AddFile(file);
            view->SetItemPath(r, path);
            view->SetItemFileName(r, name);
        };
        row("/music/rock/", "one.mp3");
        row("/music/pop/", "two.mp3");
        row("/music/rock/", "three.mp3");
        row("/other/music/", "four.mp3");
        QCOMPARE(view->FindPathPrefix("/music/"), 0);
        QCOMPARE(view->FindPath("/music/pop/"), 1);
        QCOMPARE(view->FindFile("/music/rock/", "three.mp3"), 2);
        // A miss returns -1. The next check shows that matching is case sensitive, since /MUSIC/
        // does not find /music/.
        QCOMPARE(view->FindFile("/music/rock/", "missing.mp3"), -1);
        QCOMPARE(view->FindFile("/MUSIC/rock/", "one.mp3"), -1);

        // Takes full paths and changes both folder and name. Row 2 thereby leaves the rock folder,
        // which decides how many rows RemoveFolder takes away further down.
        view->RenameFile("/music/rock/three.mp3", "/music/jazz/3.mp3");
        QCOMPARE(view->GetFileName(2), QString("/music/jazz/3.mp3"));
        // Only the leading folder changes; the same text deeper in a path stays.
        view->RenameFolder("/music/", "/archive/music/");
        QCOMPARE(view->GetFileName(0), QString("/archive/music/rock/one.mp3"));
        QCOMPARE(view->GetFileName(3), QString("/other/music/four.mp3"));

        // Only row 0 is still in this folder, so four rows become three: pop, jazz and
        // /other/music.
        view->RemoveFolder("/archive/music/rock/");
        QCOMPARE(view->RowCount(), 3);
        view->RemoveFile("/archive/music/pop/", "two.mp3");
        view->RemoveFile("/archive/music/jazz/", "3.mp3");
        view->RemoveFile("/other/music/", "four.mp3");
        QCOMPARE(view->RowCount(), 0);
        // Repainting must be on again after the operations, even when the list has ended up empty.
        QVERIFY(view->updatesEnabled());
    }

    void columnTextByCaption()
    {
        auto view = makeView({"Artist", "Album"});
        const int r = view->AddFile(MakeFile(folder(), "a.mp3", NoTags));
        // Path gives -1 and an unknown caption gives -2, so a negative result alone does not mean
        // the column is missing.
        QCOMPARE(view->ColumnTextIndex("Path"), -1);
        QCOMPARE(view->ColumnTextIndex("Filename"), 0);
        QCOMPARE(view->ColumnTextIndex("Album"), 3);
        QCOMPARE(view->ColumnTextIndex("Mood"), -2);
        // The last argument sets the ID3v1 mark on the cell. SetColumnTextByList then changes the
        // text but keeps the mark, while SetColumnText clears it.
        view->SetColumnTextFrom(r, "Artist", "X", true);
        QVERIFY(view->ListModel()->CellFromID3v1(r, 3));
        view->SetColumnTextByList(r, {"Path", "Filename", "Tags", "Artist"}, "Artist", "Y");
        QCOMPARE(view->GetColumnText(r, "Artist"), QString("Y"));
        QVERIFY(view->ListModel()->CellFromID3v1(r, 3));
        view->SetColumnText(r, "Artist", "Z");
        QVERIFY(!view->ListModel()->CellFromID3v1(r, 3));
        // Writing to a caption that has no column is ignored, and reading it back gives an empty
        // string.
        view->SetColumnText(r, "Mood", "ignored");
        QCOMPARE(view->GetColumnText(r, "Mood"), QString());
    }

    void catalogueRowsAreFilledByCaptionAndKeepTheirTagSetInTheCaption()
    {
        TMP3ListView view(*settings, TLvMode::lmDBE);
        view.SetLvRegKey("DBE/View/Normal");
        view.LoadLayout();
        QCOMPARE(headers(view).first(), QString("Tags"));
        // The row is appended without a file, so its values, the tag set included, come only from
        // the texts written below.
        const int r = view.ListModel()->AppendRow();
        const QStringList captions = {"Tags", "Artist", "Title"};
        view.SetColumnTextByList(r, captions, "Tags", "21L");
        view.SetColumnTextByList(r, captions, "Artist", "Someone");
        view.SetColumnTextByList(r, captions, "Title", "Something");
        QCOMPARE(view.GetColumnText(r, "Artist"), QString("Someone"));
        QCOMPARE(view.GetTagSet(r), QString("21L"));
    }

    void addWithTagMask()
    {
        auto view = makeView({});
        const QString both = MakeFile(folder(), "both.mp3", WithID3v1 | WithID3v2);
        const QString all = MakeFile(folder(), "all.mp3", WithID3v1 | WithID3v2 | WithLyrics3);
        // With mask 5 the file holding ID3v1 and ID3v2 is added as row 0. The one that also has
        // Lyrics3 returns -1 and leaves no row behind.
        QCOMPARE(view->AddFileWithTagMask(both, 5), 0);
        QCOMPARE(view->AddFileWithTagMask(all, 5), -1);
        QCOMPARE(view->RowCount(), 1);
        QCOMPARE(view->GetTagSet(0), QString("21"));
    }

    void unreadableFileIsReportedOnceAndTheBatchGoesOn()
    {
        auto view = makeView({"Artist"});
        // The missing file still takes up row 0, which is why the good file is looked up at row 1
        // and the count is 2.
        view->AddFile(folder() + "missing.mp3");
        view->AddFile(MakeFile(folder(), "ok.mp3", WithID3v2));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("Error: "));
        QVERIFY(errors[0].endsWith(" File: " + folder() + "missing.mp3"));
        QCOMPARE(view->RowCount(), 2);
        QCOMPARE(view->GetTagSet(1), QString("2"));
    }

    // Sorted as text, the bitrates would run 128, 320, 96. The expected order compares them as
    // numbers and puts the empty value first.
    void headerClickSortsNumbersAsNumbers()
    {
        auto view = makeView({"Bitrate"});
        const QString file = MakeFile(folder(), "a.mp3", NoTags);
        const QStringList bitrates = {"96", "320", "", "128"};
        for (const QString& bitrate : bitrates) {
            const int r = view->AddFile(file);
            view->SetColumnText(r, "Bitrate", bitrate);
            // Naming each row after its bitrate lets the selection be recognised once sorting has
            // moved the rows.
            view->SetItemFileName(r, "b" + bitrate);
        }
        view->selectionModel()->select(view->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const int column = view->ListModel()->ColumnOf("Bitrate");
        // Setting the indicator emits the same header signal as a click on the caption, so sorting
        // runs without simulated mouse input.
        view->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
        QStringList order;
        for (int r = 0; r < view->RowCount(); ++r)
            order.append(view->GetColumnText(r, "Bitrate"));
        QCOMPARE(order, (QStringList{"", "96", "128", "320"}));
        // The selected 320 moves from row 1 to row 3, and the selection has to follow it rather
        // than stay at row 1.
        QCOMPARE(view->GetSelectedFileName(), folder() + "b320");
        view->horizontalHeader()->setSortIndicator(column, Qt::DescendingOrder);
        QCOMPARE(view->GetColumnText(0, "Bitrate"), QString("320"));
    }
};

// Supplies main with the application object that widgets need; the moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(Mp3ListViewTest)
#include "mp3_list_view_gui_test.moc"
