/*
 * Checks the logic behind the preferences: column layouts, the view list, illegal-character
 * replacements, removable media, skins and value histories. The layout and view tests seed a
 * settings file with "name=value" lists, read it into rows, change the rows, write them back and
 * compare, so that reader and writer are held to the same format. The history tests run against a
 * catalogue opened in a ScopedOrvaneHome, and the skin test against a folder of small files made
 * there. The other tests pass values straight to functions and need no set-up.
 */
#include "app/preferences/history_edits.h"
#include "app/preferences/layout_rows.h"
#include "app/preferences/preference_inputs.h"
#include "app/preferences/view_list.h"
#include "base/settings/reg_object.h"
#include "catalogue/dm_orvane.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Sorts the lines so that a comparison does not depend on the order in which the settings return
// them.
QStringList list(const TRegObject& settings, const QString& group)
{
    QStringList lines;
    settings.ReadLayoutList(group, lines);
    lines.sort();
    return lines;
}

struct Store : ::testing::Test
{
    // The home has to be declared before the settings: members are initialised in declaration
    // order, and the settings path is built from home.path(). Destruction runs the other way, so
    // the settings object goes first.
    ScopedOrvaneHome home;
    TRegObject settings{home.path() + "settings.ini"};
};

using LayoutRows = Store;

TEST_F(LayoutRows, FollowOrderSkipGapsAndKeepUnknownAlignment)
{
    const QString g = "DBE/View/Artist";
    settings.WriteLayoutList(g + "/Order", {"Title=2", "Artist=0", "Gone=7"});
    settings.WriteLayoutList(g + "/Width", {"Title=190", "Artist=150"});
    settings.WriteLayoutList(g + "/Visible", {"Title=0", "Artist=1"});
    settings.WriteLayoutList(g + "/Align", {"Title=2", "Artist=5"});

    // Position 1 has no name and 7 lies beyond the number of entries: both are left out.
    const std::vector<LayoutRow> rows = ReadLayoutRows(settings, g, TLvMode::lmDBE);
    const std::vector<LayoutRow> expected = {{"Artist", "150", 5, true},
                                             {"Title", "190", 2, false}};
    EXPECT_EQ(rows, expected);
    // An alignment without a known text keeps its number, 5, in the row; only its text is empty.
    EXPECT_EQ(AlignText(rows[0].align), "");
    EXPECT_EQ(AlignText(rows[1].align), "Right");
}

TEST_F(LayoutRows, MovedRowAndNewWidthAreStoredUnderItsName)
{
    const QString g = "MP3E/View/Normal";
    std::vector<LayoutRow> rows = ReadLayoutRows(settings, g, TLvMode::lmMP3E);
    // Nothing has been stored yet, so these rows come from the default layout. The check is fatal
    // because rows[2] is used next.
    ASSERT_GE(rows.size(), 3u) << "a new user's layout is the default one";
    const QString moved = rows[2].name;
    // After the swap the moved row sits at index 1, so the edits to rows[1] below belong to it and
    // its stored position must be 1.
    std::swap(rows[1], rows[2]);
    rows[1].width = "333";
    rows[1].align = 1;
    rows[0].visible = false;
    WriteLayoutRows(settings, g, rows);

    QStringList order;
    settings.ReadLayoutList(g + "/Order", order);
    EXPECT_EQ(TRegObject::FindNameByValue(1, order), moved);
    EXPECT_TRUE(list(settings, g + "/Width").contains(moved + "=333"));
    EXPECT_TRUE(list(settings, g + "/Align").contains(moved + "=1"));
    EXPECT_TRUE(list(settings, g + "/Visible").contains(rows[0].name + "=0"));
    // Reading back must give the complete rows again, including those that were not edited.
    EXPECT_EQ(ReadLayoutRows(settings, g, TLvMode::lmMP3E), rows);
}

using ViewLists = Store;

TEST_F(ViewLists, StandardViewsFirstThenStoredOrder)
{
    settings.WriteLayoutList("DBE/View Order", {"Genre=1", "Artist=0", "Album=2"});
    settings.WriteLayoutList("DBE/View Visible", {"Genre=0", "Artist=1"});
    // Normal and Result lead the list although the stored order does not mention them. The others
    // follow by number: Artist 0, Genre 1, Album 2. Album has no visibility entry and therefore
    // counts as checked.
    const std::vector<ViewEntry> expected = {
        {"Normal", true}, {"Result", true}, {"Artist", true}, {"Genre", false}, {"Album", true}};
    EXPECT_EQ(ReadViewList(settings), expected);

    std::vector<ViewEntry> changed = expected;
    // Stored positions leave out the two fixed views, so they are the list index minus two. Album
    // moves to index 2 and is stored as 0, Artist moves to index 4 and is stored as 2, and Genre
    // stays at 1.
    std::swap(changed[2], changed[4]);
    changed[3].checked = true;
    WriteViewList(settings, changed);
    EXPECT_EQ(ReadViewList(settings), changed);
    EXPECT_EQ(list(settings, "DBE/View Order"), (QStringList{"Album=0", "Artist=2", "Genre=1"}));
}

TEST_F(ViewLists, WithoutStoredOrderEveryValueViewIsListed)
{
    const std::vector<ViewEntry> views = ReadViewList(settings);
    // Two fixed views and eight others. With no visibility list stored either, each of them has to
    // be checked.
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(views[0].name, "Normal");
    EXPECT_EQ(views[1].name, "Result");
    for (const ViewEntry& view : views)
        EXPECT_TRUE(view.checked) << view.name.toStdString();
}

TEST(ViewMoves, NormalAndResultStayOnTop)
{
    struct Case
    {
        int index, count;
        bool up, down;
    };
    // Index 2 is the first movable place. With six views it can only go down, and index 5, the
    // last, can only go up. With three views index 2 is first and last at once, so it cannot move,
    // and neither can a negative index.
    const Case cases[] = {{0, 6, false, false}, {1, 6, false, false}, {2, 6, false, true},
                          {3, 6, true, true},   {5, 6, true, false},  {2, 3, false, false},
                          {-1, 6, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CanMoveViewUp(c.index, c.count), c.up) << c.index << "/" << c.count;
        EXPECT_EQ(CanMoveViewDown(c.index, c.count), c.down) << c.index << "/" << c.count;
    }
}

TEST(IllegalCharReplacement, OnlyCharactersFileNamesCanHold)
{
    EXPECT_EQ(IllegalCharReplacementProblem(""),
              "This filed cannot be an empty. Please enter another character.");
    for (const char* bad : {"\\", "/", ":", "*", "?", "<", ">", "|"})
        EXPECT_TRUE(IllegalCharReplacementProblem(bad).startsWith("Illegal charachter.\r\n"))
            << bad;
    for (const char* good : {"_", "-", " ", "é"})
        EXPECT_EQ(IllegalCharReplacementProblem(QString::fromUtf8(good)), "") << good;
}

TEST(RemovableMedia, OpticalDrivesAndMediaFoldersOfTheMountTable)
{
    // The fields are device, mount point and type. The disk and tmpfs lines are left out, while
    // /srv/disc counts as an optical drive outside the media folders. A mount table writes a space
    // as \040, which must come back as a real space. The last line names /media/cdrom0 again with
    // a trailing slash; results get that slash too, so it adds no second entry.
    const QString table = "# a comment\n"
                          "/dev/sda1 / ext4 defaults 0 1\n"
                          "/dev/sr0 /media/cdrom0 udf,iso9660 user,noauto 0 0\n"
                          "/dev/sdb1 /run/media/ann/My\\040Stick vfat rw 0 0\n"
                          "tmpfs /tmp tmpfs rw 0 0\n"
                          "/dev/sr1 /srv/disc iso9660 ro 0 0\n"
                          "/dev/sr0 /media/cdrom0/ udf ro 0 0\n";
    EXPECT_EQ(RemovableMediaFoldersFromMountTable(table),
              (QStringList{"/media/cdrom0/", "/run/media/ann/My Stick/", "/srv/disc/"}));
}

TEST(Skins, DefaultFirstThenOthersByTheirHeaderName)
{
    ScopedOrvaneHome home;
    const QString folder = home.path() + "skins/";
    QDir().mkpath(folder);
    // ASSERT_TRUE returns from the enclosing function without a value, so the lambda must return
    // void. A failure here leaves the lambda but not the test.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The name starts after six bytes and ends at a zero byte. That byte is appended as a char,
    // because a string literal converted to QByteArray would stop at it. For the default skin the
    // stored name gives way to <DEFAULT>.
    write("default.skn", QByteArray("abcdef") + "Standard" + '\0');
    // The extension matches in any case, and the bytes after the zero are not part of the name.
    write("blue.SKN", QByteArray("abcdef") + "Deep Blue" + '\0' + "pictures");
    // Three bytes are too short to reach a name, and the next file has a readable name but another
    // extension. Neither may be listed.
    write("broken.skn", "abc");
    write("notes.txt", QByteArray("abcdef") + "Text" + '\0');
    const std::vector<SkinEntry> skins = InstalledSkins(folder);
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].fileName, "default.skn");
    EXPECT_EQ(skins[0].name, "<DEFAULT>");
    EXPECT_EQ(skins[1].fileName, "blue.SKN");
    EXPECT_EQ(skins[1].name, "Deep Blue");
}

struct History : ::testing::Test
{
    ScopedOrvaneHome home;
    TdmOrvane catalogue;

    // The catalogue must be open before values are added; if opening fails, the test body is not
    // run. Rock goes in twice and is kept twice, which lets the tests show that an edit reaches
    // each matching row.
    void SetUp() override
    {
        ASSERT_TRUE(catalogue.OpenFile(home.path() + "catalogue.sqlite").ok);
        for (const char* value : {"Rock", "Pop", "Rock", "Jazz"})
            catalogue.AddValueHistory("tblGenreDef", value);
    }
    QStringList values(const QString& table = "tblGenreDef")
    {
        QStringList list;
        catalogue.ReadValueHistory(list, table);
        list.sort();
        return list;
    }
};

TEST_F(History, RenameStoresAccentsAsApostrophesInEveryMatchingRow)
{
    // The acute accent and the backtick both become a plain apostrophe. The two Rock rows are both
    // renamed and stay two rows.
    ASSERT_TRUE(RenameHistoryValue(catalogue.database(), "tblGenreDef", "Rock",
                                   QString::fromUtf8("Rock ´n` Roll"))
                    .ok);
    EXPECT_EQ(values(), (QStringList{"Jazz", "Pop", "Rock 'n' Roll", "Rock 'n' Roll"}));
}

TEST_F(History, DeleteRemovesEveryMatchingRowAndTextIsData)
{
    // The quote in this value would end an SQL string if the text were pasted into a statement. It
    // has to be stored and matched as plain text, and the table must still be readable at the end.
    catalogue.AddValueHistory("tblGenreDef", "x'); DROP TABLE tblGenreDef; --");
    ASSERT_TRUE(DeleteHistoryValue(catalogue.database(), "tblGenreDef", "Rock").ok);
    ASSERT_TRUE(
        DeleteHistoryValue(catalogue.database(), "tblGenreDef", "x'); DROP TABLE tblGenreDef; --")
            .ok);
    EXPECT_EQ(values(), (QStringList{"Jazz", "Pop"}));
}

TEST_F(History, TablesOtherThanValueHistoriesAreRefused)
{
    // A table name cannot be bound as a parameter, so it has to be a known history table. Another
    // existing name and a name with a second statement attached are both refused, and the four
    // rows stay as they were.
    EXPECT_FALSE(DeleteHistoryValue(catalogue.database(), "tblDetail", "Rock").ok);
    EXPECT_FALSE(RenameHistoryValue(catalogue.database(), "tblGenreDef; DELETE FROM tblDetail",
                                    "Rock", "Pop")
                     .ok);
    EXPECT_EQ(values(), (QStringList{"Jazz", "Pop", "Rock", "Rock"}));
    // Adding or removing a history field means changing this count too.
    EXPECT_EQ(int(HistoryFields().size()), 13);
}

} // namespace
