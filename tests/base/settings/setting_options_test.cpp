/*
 * Compares each option of TRegObject with an independent list of what it should be. The row macros
 * turn an accessor name, a storage place and a default into an OptionRow with callable getter and
 * setter, and expectedOptions collects the rows. One test drives the rows through the store and
 * checks the file after each step; the other compares them, position by position, with the table
 * from AllSettingOptions. A new option therefore needs a row here at the same position as its
 * table entry.
 */
#include "base/settings/reg_object.h"
#include "base/settings/setting_option_table.h"
#include "reg_object_test_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

#include <functional>

// Every option of the store, written out independently of the store's own table: its typed
// accessors, where it is stored, the default as the program must store it and a second value.
namespace {

// One expected option. Values appear twice, as the typed variant a getter returns and as the text
// in the file, so that a matching error in reading and writing cannot cancel itself out.
struct OptionRow
{
    // Name without Get or Set. It labels failures and is the key by which isSecret finds the table
    // entry.
    const char* accessor;
    // Written with slashes, so that group + "/" + value is the complete QSettings key.
    QString group;
    QString value;
    QVariant defaultValue; // as the getter returns it
    QString storedDefault; // as the file holds it
    // Must differ from the default, or the test could not tell a changed value from an unchanged
    // one.
    QVariant sample;       // another value, as the getter returns it
    QString storedSample;
    // Takes the store as an argument, so the rows can be built before any store exists.
    std::function<QVariant(TRegObject&)> get;
    std::function<void(TRegObject&, const QVariant&)> set; // empty for read-only options
};

// #Name makes the accessor text, and ## builds the getter and setter names, so a misspelt option
// fails to compile. The sample is the negated default: ConfirmOnQuit with false is stored as "0",
// its sample true as "1", and the row calls GetConfirmOnQuit and SetConfirmOnQuit.
#define BOOL_ROW(Name, group, value, def)                                                          \
    OptionRow                                                                                      \
    {                                                                                              \
#Name, group, value, QVariant(def), (def) ? "1" : "0", QVariant(!(def)),                   \
            (def) ? "0" : "1",                                                                     \
            [](TRegObject &                                                                        \
               r) { return QVariant(r.Get##Name()); }, [](TRegObject & r,                          \
                                                          const QVariant&                          \
                                                              v) { r.Set##Name(v.toBool()); }      \
    }
// The sample is the default plus 1234, which can never equal the default: Padding goes from 2048
// to 3282, and Last Template of the Makelist wizard from -1 to 1233.
#define INT_ROW(Name, group, value, def)                                                           \
    OptionRow                                                                                      \
    {                                                                                              \
#Name, group, value, QVariant(def), QString::number(def), QVariant((def) + 1234),          \
            QString::number((def) + 1234),                                                         \
            [](TRegObject &                                                                        \
               r) { return QVariant(r.Get##Name()); }, [](TRegObject & r,                          \
                                                          const QVariant&                          \
                                                              v) { r.Set##Name(v.toInt()); }       \
    }
// The sample gathers what an INI file has to escape or encode: letters outside ASCII, a comma, a
// backslash and double quotes. The slash checks that it separates groups in keys only, not in
// values.
#define STRING_ROW(Name, group, value, def)                                                        \
    OptionRow                                                                                      \
    {                                                                                              \
#Name, group, value, QVariant(QString(def)), QString(def),                                 \
            QVariant(QString("Grüße, a/b \\ \"c\"")), QString("Grüße, a/b \\ \"c\""),              \
            [](TRegObject &                                                                        \
               r) { return QVariant(r.Get##Name()); }, [](TRegObject & r,                          \
                                                          const QVariant&                          \
                                                              v) { r.Set##Name(v.toString()); }    \
    }
// The empty braces at the end leave the setter an empty std::function, which tests as false, so
// the round trip skips its setter part. The sample reaches the file only through the separate
// QSettings writer.
#define READ_ONLY_ROW(Name, group, value, def)                                                     \
    OptionRow                                                                                      \
    {                                                                                              \
#Name, group, value, QVariant(QString(def)), QString(def), QVariant(QString("installed")), \
            QString("installed"), [](TRegObject & r) { return QVariant(r.Get##Name()); },          \
        {                                                                                          \
        }                                                                                          \
    }
// The getter returns a QChar while the file holds a string of one character, so the two forms of
// each value are built separately.
#define CHAR_ROW(Name, group, value, def)                                                          \
    OptionRow                                                                                      \
    {                                                                                              \
#Name, group, value, QVariant(QChar(def)), QString(QChar(def)), QVariant(QChar('#')),      \
            QString("#"),                                                                          \
            [](TRegObject &                                                                        \
               r) { return QVariant(r.Get##Name()); }, [](TRegObject & r,                          \
                                                          const QVariant&                          \
                                                              v) { r.Set##Name(v.toChar()); }      \
    }

// The order of the rows matters: they are compared with the store's table by index. The home
// folder is a parameter because several path defaults lie inside it, and it is expected to end
// with a slash.
std::vector<OptionRow> expectedOptions(const QString& home)
{
    const QString templates = home + "data/Templates/";
    // Shared default of the tag colours in MP3E/View/Normal/Colors. TID31 is the exception there,
    // with 255.
    const int rowColor = 16773036;
    // Defaults are spelt out instead of being fetched from the store, otherwise a wrong one would
    // agree with itself. LastDirectory is the one that depends on the user running the tests,
    // through QDir::homePath(). DatabasePassword is an ordinary string row: that its default must
    // not reach the file is decided later by isSecret.
    return {
        BOOL_ROW(CompatibleMode, "Preferences", "CompatibleMode", false),
        BOOL_ROW(ConfirmOnQuit, "Preferences", "Confirm On Quit", false),
        INT_ROW(OverrideReadonly, "Preferences", "Override Readonly", 0),
        INT_ROW(Padding, "Preferences", "Padding", 2048),
        INT_ROW(UndoJournalBatches, "Preferences", "Undo Batches", 50),
        INT_ROW(UndoJournalMegabytes, "Preferences", "Undo Megabytes", 500),
        STRING_ROW(LastExtension, "Preferences", "Last Extension", "zip"),
        BOOL_ROW(ShowDecodeErrors, "Preferences", "Show Decode Errors", true),
        BOOL_ROW(ShowTipsAtStart, "Preferences", "Show Tips At Start", true),
        INT_ROW(TimeMode, "Preferences", "Time Mode", 0),
        INT_ROW(BackgroundColor, "Preferences/Background", "Color", 6893612),
        INT_ROW(BackgroundMode, "Preferences/Background", "Mode", 2),
        STRING_ROW(BackgroundPicture, "Preferences/Background", "Picture", ""),
        READ_ONLY_ROW(DataSourceName, "Preferences/Data", "ODBCDSN", "Orvane"),
        READ_ONLY_ROW(DataSourceName97, "Preferences/Data", "ODBCDSN97", "Orvane97"),
        STRING_ROW(DatabasePassword, "Preferences/Data", "DatabasePassword", "tarnwisp"),
        INT_ROW(FrameHeight, "Preferences/Frame", "Height", 570),
        INT_ROW(FrameLeft, "Preferences/Frame", "Left", 0),
        INT_ROW(FrameState, "Preferences/Frame", "State", 0),
        INT_ROW(FrameTop, "Preferences/Frame", "Top", 0),
        INT_ROW(FrameWidth, "Preferences/Frame", "Width", 790),
        STRING_ROW(CacheDir, "Preferences/Paths", "CacheDir", home + "data/tagcache/"),
        STRING_ROW(TempFolder, "Preferences/Paths", "Temp", home + "data/temp/"),
        STRING_ROW(WinampPath, "Preferences/Paths", "Winamp Path", ""),
        BOOL_ROW(SaveOpenWindows, "Preferences/Recent", "Save Open Windows", true),
        STRING_ROW(RecentWindows, "Preferences/Recent", "Recent Windows", ""),
        INT_ROW(CapitalizerMode, "Preferences/Replacer", "Capitalizer Mode", 0),
        STRING_ROW(CapitalizerAction, "Preferences/Replacer", "Capitalizer Action", ""),
        BOOL_ROW(CaseInsensitiveWR, "Preferences/Replacer", "Case Insensitive WR", false),
        STRING_ROW(CharReplace, "Preferences/Replacer", "Char Replace", " /-.("),
        CHAR_ROW(IllegalCharReplace, "Preferences/Replacer", "Illegal Char Replace", '_'),
        READ_ONLY_ROW(ActiveSkin, "Preferences/Skins", "Active Skin", "default.skn"),
        READ_ONLY_ROW(SkinPath, "Preferences/Skins", "Path", ""),
        STRING_ROW(EMail, "Preferences/User", "EMail", "user@example.com"),
        INT_ROW(MP3EDBLAction, "MP3E", "DBLAction", 0),
        INT_ROW(ReadTags, "MP3E", "Read Tags", 13),
        BOOL_ROW(MP3EShowGrid, "MP3E", "Show Grid", false),
        BOOL_ROW(WildFileAdd, "MP3E", "Wild File Add", false),
        STRING_ROW(LastDirectory, "MP3E/AddDir", "Last Directory", QDir::homePath() + "/"),
        STRING_ROW(AddDirMask, "MP3E/AddDir", "Mask", "*.mp3"),
        BOOL_ROW(AddDirRecursive, "MP3E/AddDir", "Recursive", true),
        BOOL_ROW(AddDirTagMode, "MP3E/AddDir", "Tag Mode", true),
        INT_ROW(AddDirTypes, "MP3E/AddDir", "Types", 13),
        BOOL_ROW(AddDirAdvanced, "MP3E/AddDir", "Advanced", true),
        INT_ROW(ColorMethod, "MP3E/View/Normal/Colors", "Color Method", 0),
        INT_ROW(ColorNoTag, "MP3E/View/Normal/Colors", "NoTag", rowColor),
        INT_ROW(Color1, "MP3E/View/Normal/Colors", "1", rowColor),
        INT_ROW(Color12, "MP3E/View/Normal/Colors", "12", rowColor),
        INT_ROW(Color1L, "MP3E/View/Normal/Colors", "1L", rowColor),
        INT_ROW(Color2, "MP3E/View/Normal/Colors", "2", rowColor),
        INT_ROW(Color2L, "MP3E/View/Normal/Colors", "2L", rowColor),
        INT_ROW(ColorL, "MP3E/View/Normal/Colors", "L", rowColor),
        INT_ROW(Color12L, "MP3E/View/Normal/Colors", "12L", rowColor),
        INT_ROW(ColorTID31, "MP3E/View/Normal/Colors", "TID31", 255),
        BOOL_ROW(DBEAutoViewImages, "DBE", "Auto View Images", true),
        INT_ROW(DBEDBLAction, "DBE", "DBLAction", 0),
        STRING_ROW(DBELastAlias, "DBE", "Last Alias", "MP3 Alias"),
        STRING_ROW(DBELastCollection, "DBE", "Last Collection", "MP3 Collection"),
        BOOL_ROW(DBEOptimizeImages, "DBE", "Optimize Images", true),
        STRING_ROW(RemovableMedia1, "DBE", "Removable Media 1", "/media/cdrom/"),
        STRING_ROW(RemovableMedia2, "DBE", "Removable Media 2", "/media/cdrom1/"),
        BOOL_ROW(DBEShowGrid, "DBE", "Show Grid", false),
        BOOL_ROW(DBETaggerAutoIncTrack, "DBE/Tagger", "Auto Inc Track", true),
        BOOL_ROW(DBETaggerCaseConvert, "DBE/Tagger", "Case Convert", true),
        BOOL_ROW(DBETaggerSaveEnabled, "DBE/Tagger", "Save Enabled", true),
        BOOL_ROW(EasyTaggerCaseConvert, "Tag Editors/Easy Tagger", "Case Convert", true),
        BOOL_ROW(EasyTaggerSingleEditCaseConvert, "Tag Editors/Easy Tagger",
                 "Single Edit Case Convert", true),
        BOOL_ROW(EasyTaggerAlbum, "Tag Editors/Easy Tagger", "Album", false),
        BOOL_ROW(EasyTaggerArtist, "Tag Editors/Easy Tagger", "Artist", false),
        BOOL_ROW(EasyTaggerComposer, "Tag Editors/Easy Tagger", "Composer", false),
        BOOL_ROW(EasyTaggerCopyright, "Tag Editors/Easy Tagger", "Copyright", false),
        BOOL_ROW(EasyTaggerEncodedBy, "Tag Editors/Easy Tagger", "Encoded By", false),
        BOOL_ROW(EasyTaggerEncodedUsing, "Tag Editors/Easy Tagger", "Encoded Using", false),
        BOOL_ROW(EasyTaggerMainGenre, "Tag Editors/Easy Tagger", "Main Genre", false),
        BOOL_ROW(EasyTaggerMedia, "Tag Editors/Easy Tagger", "Media", false),
        BOOL_ROW(EasyTaggerPublisher, "Tag Editors/Easy Tagger", "Publisher", false),
        BOOL_ROW(EasyTaggerRemix, "Tag Editors/Easy Tagger", "Remix", false),
        BOOL_ROW(EasyTaggerSubTitle, "Tag Editors/Easy Tagger", "Sub Title", false),
        BOOL_ROW(EasyTaggerTitle, "Tag Editors/Easy Tagger", "Title", false),
        BOOL_ROW(EasyTaggerYear, "Tag Editors/Easy Tagger", "Year", false),
        BOOL_ROW(ID3TaggerAutoConvert, "Tag Editors/ID3 Tagger", "Auto Convert", false),
        BOOL_ROW(ID3TaggerAutoIncTrack, "Tag Editors/ID3 Tagger", "Auto Inc Track", true),
        BOOL_ROW(ID3TaggerAutoplaySong, "Tag Editors/ID3 Tagger", "Autoplay Song", false),
        BOOL_ROW(ID3TaggerCaseConvert, "Tag Editors/ID3 Tagger", "Case Convert", true),
        BOOL_ROW(ID3TaggerReadFileDate, "Tag Editors/ID3 Tagger", "Read File Date", false),
        BOOL_ROW(ID3TaggerSaveID31, "Tag Editors/ID3 Tagger", "Save ID31", true),
        BOOL_ROW(ID3TaggerSaveID32, "Tag Editors/ID3 Tagger", "Save ID32", true),
        BOOL_ROW(ID3TaggerUseFilenameAsOriginalFilename, "Tag Editors/ID3 Tagger",
                 "Use Filename As Original Filename", false),
        BOOL_ROW(ID3TaggerUseRemixAsComment, "Tag Editors/ID3 Tagger", "Use Remix As Comment",
                 false),
        BOOL_ROW(QuickTaggerCaseConvert, "Tag Editors/Quick Tagger", "Case Convert", true),
        BOOL_ROW(QuickTaggerSaveID31, "Tag Editors/Quick Tagger", "Save ID31", true),
        BOOL_ROW(QuickTaggerSaveID32, "Tag Editors/Quick Tagger", "Save ID32", true),
        BOOL_ROW(ShowCDDBHint, "Wizards/CDDB", "Show CDDB hint", true),
        BOOL_ROW(FilenameToTagAutoSelectTemplate, "Wizards/Filename To Tag", "AutoSelectTemplate",
                 true),
        BOOL_ROW(FilenameToTagCaseConvert, "Wizards/Filename To Tag", "Case Convert", true),
        BOOL_ROW(FilenameToTagSaveID31, "Wizards/Filename To Tag", "SaveID31", true),
        BOOL_ROW(FilenameToTagSaveID32, "Wizards/Filename To Tag", "SaveID32", true),
        BOOL_ROW(FilenameToTagUseFullPath, "Wizards/Filename To Tag", "Use Full Path", false),
        INT_ROW(MakelistLastTemplate, "Wizards/Makelist/MP3E", "Last Template", -1),
        STRING_ROW(MakelistMP3EHTMLPath, "Wizards/Makelist/MP3E/HTML", "Path",
                   templates + "MakeList/HTML/"),
        STRING_ROW(MakelistMP3EPlainTextPath, "Wizards/Makelist/MP3E/PlainText", "Path",
                   templates + "MakeList/PlainText/"),
        STRING_ROW(MakelistDBEHTMLPath, "Wizards/Makelist/DBE/HTML", "Path",
                   templates + "MakeList/DBHTML/"),
        STRING_ROW(MakelistDBEPlainTextPath, "Wizards/Makelist/DBE/PlainText", "Path",
                   templates + "MakeList/DBPlainText/"),
        BOOL_ROW(RenameIgnoreIllegalChars, "Wizards/Rename", "Ignore illegal chars", false),
        INT_ROW(RenameLastTemplate, "Wizards/Rename", "Last Template", 0),
        STRING_ROW(RenameTemplatePath, "Wizards/Rename", "Path", templates + "Rename/"),
    };
}

// The options the installation writes have no setter.
template <typename T>
concept HasSkinSetter = requires(T& r)
{
    // Because T is a template parameter, a missing member merely makes the concept false. The same
    // call on TRegObject outside a template would stop the build.
    r.SetActiveSkin(QString());
};
template <typename T>
concept HasDataSourceSetter = requires(T& r)
{
    // The argument type matters as well: the concept holds only if a setter accepts a QString.
    r.SetDataSourceName(QString());
};
// Checked while compiling, so adding either setter to TRegObject breaks the build instead of
// failing a test.
static_assert(!HasSkinSetter<TRegObject> && !HasDataSourceSetter<TRegObject>);

// Takes the kind from the store's own table, the one thing about an option that the rows do not
// repeat. The names are compared by content, since the two char pointers come from different
// literals.
bool isSecret(const char* accessor)
{
    for (const SettingOption& option : AllSettingOptions())
        if (QString(option.accessor) == accessor)
            return option.kind == SettingKind::Secret;
    // An accessor unknown to the table counts as not secret, so its default is expected in the
    // file.
    return false;
}

// Both tests need the temporary home: the settings file lies in it, and the path defaults of the
// store are compared with paths built from it.
class SettingOptions : public ::testing::Test
{
protected:
    ScopedOrvaneHome home;
    // Initialised from home, so it has to be declared after it.
    QString file = home.path() + "orvane.ini";
};

} // namespace

// Takes each option through its whole life: absent, default stored by the first read, changed from
// outside, then set twice. The steps build on one another, so their order must stay.
TEST_F(SettingOptions, EveryOptionReadsItsDefaultThenTheStoredValueAndSetsRoundTrip)
{
    const auto rows = expectedOptions(home.path());
    // A single store serves all rows, so each external change has to be noticed by an object that
    // has already read and written the file.
    TRegObject reg(file);
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.accessor);
        const QString key = row.group + "/" + row.value;

        // Stops the test if the key is already there. Besides a polluted start, this catches two
        // rows with the same key, because the earlier row leaves its sample behind.
        ASSERT_FALSE(StoredOnDisk(file, key).isValid());
        // The call does more than return the default: it is also what puts the value into the file
        // for the next check.
        EXPECT_EQ(row.get(reg), row.defaultValue);
        // Reading a missing value stores its default, except a secret's built-in one.
        EXPECT_EQ(StoredOnDisk(file, key).toString(),
                  isSecret(row.accessor) ? QString() : row.storedDefault);
        // Falling back to the default because a value is absent must not be reported as an error.
        EXPECT_EQ(reg.LastError(), "");

        {
            // Another writer of the store changes the value; the next read finds it.
            QSettings other(file, QSettings::IniFormat);
            // Written as text, in the form a parsed file would give. The end of the block destroys
            // the writer, which flushes the change before the getter runs.
            other.setValue(key, row.storedSample);
        }
        EXPECT_EQ(row.get(reg), row.sample);

        // Empty for the read-only rows, where calling it would throw std::bad_function_call.
        if (row.set) {
            // The file holds the sample at this point, so setting the default is a real change,
            // and setting the sample afterwards is another. A setter that did nothing would fail
            // the first check.
            row.set(reg, row.defaultValue);
            EXPECT_EQ(StoredOnDisk(file, key).toString(), row.storedDefault);
            row.set(reg, row.sample);
            EXPECT_EQ(StoredOnDisk(file, key).toString(), row.storedSample);
            // Closes the circle: what the setter wrote must come back from the getter as the same
            // typed value, for example 3282 for Padding.
            EXPECT_EQ(row.get(reg), row.sample);
        }
    }
}

TEST_F(SettingOptions, StoreTableMatchesTheExpectedOptions)
{
    // RestoreDefaults and the Preferences dialog walk the store's own table: it must name the
    // same options with the same defaults.
    const auto rows = expectedOptions(home.path());
    const auto& table = AllSettingOptions();
    // Has to be an ASSERT, because the loop uses the row index on the table and would run past the
    // end of a shorter one.
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].accessor);
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses. When an
        // entry is inserted or moved, each shifted position fails here, so the first failure marks
        // the place.
        EXPECT_STREQ(table[i].accessor, rows[i].accessor);
        EXPECT_EQ(QString(table[i].group), rows[i].group);
        EXPECT_EQ(QString(table[i].value), rows[i].value);
        // The default is computed by a call, so path defaults can follow the temporary home of
        // this test.
        const QVariant def = table[i].defaultValue();
        // Character defaults are compared as text, '_' as "_", so it does not matter whether the
        // table supplies a QChar or a string. The other kinds are compared as variants.
        if (table[i].kind == SettingKind::Char)
            EXPECT_EQ(def.toString(), rows[i].storedDefault);
        else
            EXPECT_EQ(def, rows[i].defaultValue);
    }
}
