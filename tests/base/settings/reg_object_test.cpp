/*
 * Exercises TRegObject, a settings store over an INI file: how stored texts become booleans,
 * integers, characters and lists, and what the store writes back. A test typically seeds the file
 * with WriteTextFile or a scoped QSettings, calls the store, then looks at the disk through
 * StoredOnDisk or CountStoredValues, which bypass the in-process cache of QSettings. LastError
 * tells about the latest call, OpenError about the construction. Reading an absent option normally
 * stores its default, so even a getter can change the file.
 */
#include "base/settings/reg_object.h"
#include "reg_object_test_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

class RegObject : public ::testing::Test
{
protected:
    ScopedOrvaneHome home;
    // Must stay below home, because members are initialised in the order of their declaration.
    QString file = home.path() + "orvane.ini";
};

} // namespace

TEST_F(RegObject, BooleanReadingRuleOverStoredTexts)
{
    WriteTextFile(file, "[Flags]\n"
                        "Two=2\n"
                        "Zero=0\n"
                        "MinusOne=-1\n"
                        "Seven=7\n"
                        "Binary=@ByteArray(\\x1)\n"
                        "Word=yes\n"
                        "Empty=\n");
    TRegObject reg(file);
    struct Case
    {
        const char* name;
        bool defaultValue;
        bool expected;
        QString error;
    };
    // Positive integers are true, zero and negative ones false, and binary data is false without
    // an error. These rows pass the opposite default, so falling back to it would show: Two=2 must
    // give true against false. Text that is no integer gives the default itself, hence Word
    // appears with both.
    const Case cases[] = {
        {"Two", false, true, ""},
        {"Zero", true, false, ""},
        {"MinusOne", true, false, ""},
        {"Seven", false, true, ""},
        {"Binary", true, false, ""},
        {"Word", true, true, "'yes' is not a valid integer value"},
        {"Word", false, false, "'yes' is not a valid integer value"},
        {"Empty", true, true, "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.ReadBoolSetting("Flags", c.name, c.defaultValue), c.expected);
        EXPECT_EQ(reg.LastError(), c.error);
    }
    // A value that cannot be read is left for the user to see, never overwritten.
    EXPECT_EQ(StoredOnDisk(file, "Flags/Word").toString(), "yes");
}

TEST_F(RegObject, BooleanReadingRuleOverStoredIntegersAndBinaryData)
{
    TRegObject reg(file);
    {
        // The scope ends before the reads, and the destructor of QSettings flushes the values.
        // Written in this process, they can reach the store as typed variants instead of parsed
        // texts. Blob holds the character 1 and still reads as false, because it is binary.
        QSettings writer(file, QSettings::IniFormat);
        writer.setValue("Flags/MinusOne", -1);
        writer.setValue("Flags/Seven", 7);
        writer.setValue("Flags/Blob", QByteArray("1"));
    }
    EXPECT_FALSE(reg.ReadBoolSetting("Flags", "MinusOne", true));
    EXPECT_TRUE(reg.ReadBoolSetting("Flags", "Seven", false));
    EXPECT_FALSE(reg.ReadBoolSetting("Flags", "Blob", true));
    EXPECT_EQ(reg.LastError(), "");
}

TEST_F(RegObject, ValuesOfTheWrongKindGiveTheDefaultAndTheReasonAndStayStored)
{
    WriteTextFile(file, "[Preferences]\n"
                        "Padding=abc\n"
                        "Last%20Extension=@ByteArray(mp3)\n"
                        "Big=99999999999\n");
    TRegObject reg(file);
    EXPECT_EQ(reg.GetPadding(), 2048);
    EXPECT_EQ(reg.LastError(), "Invalid data type for 'Padding'");
    EXPECT_EQ(reg.GetLastExtension(), "zip");
    EXPECT_EQ(reg.LastError(), "Invalid data type for 'Last Extension'");
    // 99999999999 is a number but exceeds the 32-bit maximum of 2147483647, so it counts as the
    // wrong kind.
    EXPECT_EQ(reg.ReadIntegerSetting("Preferences", "Big", 5), 5);
    EXPECT_EQ(reg.LastError(), "Invalid data type for 'Big'");
    // An absent value is no error, and this read clears the message that Big has just left.
    EXPECT_EQ(reg.ReadIntegerSetting("Preferences", "Absent", 5), 5);
    EXPECT_EQ(reg.LastError(), "");
    EXPECT_EQ(StoredOnDisk(file, "Preferences/Padding").toString(), "abc");
}

TEST_F(RegObject, CharacterOptionsUseTheFirstCharacterOrTheDefault)
{
    // In the INI syntax of QSettings a backslash in a key separates groups and %20 is a space, so
    // the first entry is Preferences/Replacer/Illegal Char Replace.
    WriteTextFile(file, "[Preferences]\n"
                        "Replacer\\Illegal%20Char%20Replace=xyz\n"
                        "Empty=\n");
    TRegObject reg(file);
    EXPECT_EQ(reg.GetIllegalCharReplace(), QChar('x'));
    EXPECT_EQ(reg.ReadCharSetting("Preferences", "Empty", '-'), QChar('-'));
    EXPECT_EQ(reg.ReadCharSetting("Preferences", "Absent", '+'), QChar('+'));
    EXPECT_EQ(StoredOnDisk(file, "Preferences/Absent").toString(), "+");
    // A character outside ASCII has to survive the encoding of the file.
    reg.SetIllegalCharReplace(QChar(0xE9));
    EXPECT_EQ(StoredOnDisk(file, "Preferences/Replacer/Illegal Char Replace").toString(),
              QString(QChar(0xE9)));
}

TEST_F(RegObject, GroupAndValueNamesIgnoreCase)
{
    WriteTextFile(file, "[preferences]\n"
                        "padding=4096\n"
                        "background\\COLOR=255\n");
    TRegObject reg(file);
    EXPECT_EQ(reg.GetPadding(), 4096);
    // Group paths may be written with backslashes or slashes, here with a third spelling of the
    // same names.
    EXPECT_EQ(reg.ReadIntegerSetting("PREFERENCES\\Background", "color", 0), 255);
    EXPECT_EQ(reg.GetBackgroundColor(), 255);

    reg.SetPadding(100);
    reg.WriteIntegerSetting("Preferences\\BACKGROUND", "Color", 7);
    EXPECT_EQ(StoredOnDisk(file, "preferences/padding").toInt(), 100);
    EXPECT_EQ(StoredOnDisk(file, "preferences/background/COLOR").toInt(), 7);
    // The writes replaced the stored values instead of adding differently spelt ones.
    EXPECT_EQ(CountStoredValues(file, "preferences"), 1);
    EXPECT_EQ(CountStoredValues(file, "preferences/background"), 1);
    // A plain QSettings lookup tells the spellings apart here, so an invalid result shows that no
    // second key was added.
    EXPECT_FALSE(StoredOnDisk(file, "Preferences/Padding").isValid());
}

TEST_F(RegObject, ReadsSeeWhatAnotherProcessWroteMeanwhile)
{
    TRegObject reg(file);
    // This read also makes the store load its data, so the next one succeeds only if the replaced
    // file is noticed.
    EXPECT_EQ(reg.GetPadding(), 2048);
    WriteTextFile(file, "[Preferences]\nPadding=8192\nConfirm%20On%20Quit=1\n");
    EXPECT_EQ(reg.GetPadding(), 8192);
    EXPECT_TRUE(reg.GetConfirmOnQuit());
}

TEST_F(RegObject, LayoutListsWriteReadAndClear)
{
    TRegObject reg(file);
    const QString width = "MP3E\\View\\Normal\\Width";
    const QString align = "MP3E/View/Normal/Align";

    // Entries are Name=number. In a Width list a bad or missing number becomes 50 (Title, Album),
    // in an Align list 0. The entry without a name is dropped, and the slash in Bitrate/Freq stays
    // part of the name instead of opening a subgroup.
    reg.WriteLayoutList(width, {"Title=abc", "Artist=120", "Album", "=5", "Bitrate/Freq=40"});
    reg.WriteLayoutList(align, {"Title=abc", "Artist=2"});
    EXPECT_EQ(StoredOnDisk(file, "MP3E/View/Normal/Width/Title").toInt(), 50);
    EXPECT_EQ(StoredOnDisk(file, "MP3E/View/Normal/Align/Title").toInt(), 0);

    // Reading appends to the caller's list, so the entry already in it must survive.
    QStringList lines{"kept=1"};
    reg.ReadLayoutList(width, lines);
    lines.sort();
    EXPECT_EQ(lines,
              QStringList({"Album=50", "Artist=120", "Bitrate/Freq=40", "Title=50", "kept=1"}));

    reg.ClearLayoutList(width);
    QStringList cleared;
    reg.ReadLayoutList(width, cleared);
    EXPECT_TRUE(cleared.isEmpty());
    QStringList alignLines;
    reg.ReadLayoutList(align, alignLines);
    EXPECT_EQ(alignLines.size(), 2);
}

TEST_F(RegObject, OrderListReplacesEveryOtherValue)
{
    WriteTextFile(file, "[DBE]\nView%20Order\\Genre=5\nView%20Order\\artist=9\n");
    TRegObject reg(file);
    // Each name is stored with its position, starting at 0. Genre and the old artist=9 have to go,
    // otherwise the count below would exceed 3.
    reg.WriteOrderList("DBE\\View Order", {"Artist", "Title", "Album"});
    QStringList lines;
    reg.ReadLayoutList("dbe/view order", lines);
    lines.sort();
    EXPECT_EQ(lines, QStringList({"Album=2", "Artist=0", "Title=1"}));
    EXPECT_EQ(CountStoredValues(file, "DBE/View Order"), 3);
}

TEST_F(RegObject, LayoutListReadSkipsValuesThatAreNoNumbers)
{
    WriteTextFile(file,
                  "[MP3E]\nView\\Normal\\Width\\Title=wide\nView\\Normal\\Width\\Artist=80\n");
    TRegObject reg(file);
    QStringList lines;
    reg.ReadLayoutList("MP3E/View/Normal/Width", lines);
    EXPECT_EQ(lines, QStringList({"Artist=80"}));
    // The reason for the skipped value can still be read after the whole list has been processed.
    EXPECT_EQ(reg.LastError(), "Invalid data type for 'Title'");
}

TEST_F(RegObject, FindNameByValue)
{
    const QStringList lines{"Artist=0", "Title=1", "Album=01", "Genre=1"};
    // The first match wins: Title comes before Genre, which also holds 1. With no match the name
    // is empty.
    EXPECT_EQ(TRegObject::FindNameByValue(1, lines), "Title");
    EXPECT_EQ(TRegObject::FindNameByValue(0, lines), "Artist");
    EXPECT_EQ(TRegObject::FindNameByValue(5, lines), "");
    EXPECT_EQ(TRegObject::FindNameByValue(0, {}), "");
}

TEST_F(RegObject, RestoreDefaultsResetsOptionsButKeepsLayoutsAndThePassword)
{
    TRegObject reg(file);
    reg.SetCapitalizerAction("0123");
    reg.SetPadding(4096);
    reg.SetDatabasePassword("changed");
    reg.SetViewColorMethod("Album", 1);
    reg.SetViewTagColor("Normal", "12L", 42);
    reg.WriteOrderList("MP3E/View/Normal/Order", {"Artist", "Title"});
    {
        // The active skin has no setter, so the test writes it the way an outside program would.
        QSettings installer(file, QSettings::IniFormat);
        installer.setValue("Preferences/Skins/Active Skin", "other.skn");
    }

    reg.RestoreDefaults();

    EXPECT_EQ(reg.GetCapitalizerAction(), "");
    EXPECT_EQ(reg.GetPadding(), 2048);
    EXPECT_EQ(reg.GetActiveSkin(), "default.skn");
    EXPECT_EQ(reg.GetDatabasePassword(), "changed");
    EXPECT_EQ(reg.GetViewColorMethod("Album"), 0);
    EXPECT_EQ(reg.GetViewTagColor("Normal", "12L"), 16773036);
    // Restoring writes the defaults to the file, also for values this test never touched, such as
    // this one and Case Convert below.
    EXPECT_EQ(StoredOnDisk(file, "DBE/View/Result/Colors/NoTag").toInt(), 16773036);
    EXPECT_EQ(StoredOnDisk(file, "Preferences/Replacer/Capitalizer Action").toString(), "");
    EXPECT_EQ(StoredOnDisk(file, "Tag Editors/Easy Tagger/Case Convert").toInt(), 1);
    QStringList order;
    reg.ReadLayoutList("MP3E/View/Normal/Order", order);
    EXPECT_EQ(order.size(), 2);
}

TEST_F(RegObject, DamagedFileIsKeptAsideAndDefaultsAreUsed)
{
    // The section header lacks its closing bracket, which QSettings reports as a format error.
    const QByteArray damaged = "[Preferences\nPadding=4096\n";
    WriteTextFile(file, damaged);
    // With this name taken, the copy must go to .damaged.1 and leave the earlier one intact.
    WriteTextFile(file + ".damaged", "an earlier damaged file");
    {
        TRegObject reg(file);
        EXPECT_TRUE(reg.OpenError().startsWith("Error starting registry. Message: "));
        EXPECT_TRUE(reg.OpenError().contains(file + ".damaged.1"));
        EXPECT_EQ(reg.GetPadding(), 2048);
    }
    EXPECT_EQ(ReadTextFile(file + ".damaged.1"), damaged);
    EXPECT_EQ(ReadTextFile(file + ".damaged"), "an earlier damaged file");
    // The damaged file has been moved out of the way, so a second start finds nothing to complain
    // about.
    TRegObject again(file);
    EXPECT_EQ(again.OpenError(), "");
    EXPECT_EQ(again.GetPadding(), 2048);
}

TEST_F(RegObject, WriteThatCannotReachTheFileReportsIt)
{
    WriteTextFile(home.path() + "not-a-folder", "x");
    TRegObject reg(home.path() + "not-a-folder/orvane.ini");
    reg.SetPadding(4096);
    EXPECT_EQ(reg.LastError(), "Failed to set data for 'Padding'");
    // The getter still returns its default, but storing that default fails and is reported under
    // the name of this option.
    EXPECT_EQ(reg.GetConfirmOnQuit(), false);
    EXPECT_EQ(reg.LastError(), "Failed to set data for 'Confirm On Quit'");
}

TEST_F(RegObject, SettingsFileIsPrivateToItsOwner)
{
    WriteTextFile(file, "[Preferences]\n");
    // Group and others may read the file at first, so the check below shows that the store took
    // those rights away.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOther | QFileDevice::ReadGroup);
    TRegObject reg(file);
    reg.SetDatabasePassword("secret");
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(RegObject, TheBuiltInPasswordIsUsedButNeverWrittenToTheFile)
{
    TRegObject reg(file);
    EXPECT_EQ(reg.GetDatabasePassword(), "tarnwisp");
    // Other defaults are stored on their first read. The built-in password is returned without
    // leaving a key behind, and only a chosen one reaches the file.
    EXPECT_FALSE(StoredOnDisk(file, "Preferences/Data/DatabasePassword").isValid());
    reg.SetDatabasePassword("chosen");
    EXPECT_EQ(TRegObject(file).GetDatabasePassword(), "chosen");
}

TEST_F(RegObject, DefaultConstructorUsesTheSettingsFileOfTheOrvaneHome)
{
    TRegObject reg;
    EXPECT_EQ(reg.FilePath(), home.path() + "orvane.ini");
    reg.SetTimeMode(1);
    EXPECT_EQ(StoredOnDisk(home.path() + "orvane.ini", "Preferences/Time Mode").toInt(), 1);
}
