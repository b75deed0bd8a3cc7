/*
 * Lists the options once as an X-macro: ORVANE_SETTING_OPTIONS applies the macro it is given to
 * each row. TRegObject expands it into accessor declarations and AllSettingOptions() into run-time
 * rows, so both follow a new row. The kind is pasted into ORVANE_DECLARE_ names and used as a
 * SettingKind enumerator, so a new kind needs both. The accessor name becomes part of a method
 * name and must be unique in the whole list, a value name only within its group. Defaults are
 * compiled only where an expansion uses them, and that place must include settings_defaults.h.
 */
#pragma once

// The settings of the program as data: one row per option with its kind, the name of its typed
// accessors, its group (a path below the settings root), its value name and its default.
//
// Kinds: Bool (stored as 1 or 0), Int, String, Char (a one-character string), ReadOnlyString
// (written only by the installation, so no setter) and Secret (a string kept out of
// RestoreDefaults, so that restoring the preferences never breaks the catalogue connection).
//
// "ODBCDSN" and "ODBCDSN97" name the catalogue's data sources; the catalogue data module maps
// such a name to its SQLite file. "DatabasePassword" is the catalogue's password setting.
//
// Defaults that name folders are computed at run time from the Orvane home and the user's home
// folder (settings_defaults.h).

#define ORVANE_GROUP_PREFERENCES "Preferences"
// Color and Mode are Int rows and Picture is a String row. Each is stored on its own, so changing
// the mode leaves the other two as they were.
#define ORVANE_GROUP_BACKGROUND "Preferences/Background"
// The two data source names get a getter only, while the Secret row is declared through the String
// macro and so has a setter too. Its separate kind is what lets code walking the rows tell it from
// an ordinary String.
#define ORVANE_GROUP_DATA "Preferences/Data"
// A read stores a missing value: the first GetFrameWidth() on a new file writes 790 and returns
// it. A default changed in the list therefore does not reach files that already hold the value
// until the defaults are restored.
#define ORVANE_GROUP_FRAME "Preferences/Frame"
// The cache and temp defaults are function calls, evaluated each time the row's defaultValue runs.
// Once a read has stored the resulting path, that text is what later reads return, even if the
// Orvane home has moved since.
#define ORVANE_GROUP_PATHS "Preferences/Paths"
// There is no list kind, so whatever Recent Windows holds has to be packed into one string by its
// users.
#define ORVANE_GROUP_RECENT "Preferences/Recent"
// The leading space in the Char Replace default is part of the value, which has five characters.
// Illegal Char Replace takes a char literal, '_', which defaultVariant turns into a one-character
// QString; on reading, only the first character of the stored text counts.
#define ORVANE_GROUP_REPLACER "Preferences/Replacer"
// Both rows are ReadOnlyString, so TRegObject declares GetActiveSkin() and GetSkinPath() but no
// setters; code that calls a setter for them does not compile.
#define ORVANE_GROUP_SKINS "Preferences/Skins"
// The EMail default is not empty, so a caller cannot detect an unset address by testing for an
// empty string.
#define ORVANE_GROUP_USER "Preferences/User"
// DBLAction and Show Grid also exist under DBE. The group keeps the stored values apart, and the
// MP3E and DBE prefixes keep the accessors apart. The groups below this one spell the path out in
// full, so renaming it here does not move them.
#define ORVANE_GROUP_MP3E "MP3E"
// Last Directory is the one row that starts from the user's home folder instead of the Orvane
// home. Its default already ends in "/", as the other computed folders do.
#define ORVANE_GROUP_ADD_DIR "MP3E/AddDir"
// Must stay equal to kMP3ENormalView followed by kColors in settings_groups.h, or the two would
// address different groups. Color Method and the eight tag set names match the constants there;
// TID31 exists only in this list. The shared row default 16773036 splits into blue 255, green 239
// and red 172, a light blue.
#define ORVANE_GROUP_MP3E_COLORS "MP3E/View/Normal/Colors"
// Row colours of the Database Explorer views have no rows here, because the view name is part of
// their group and is known only at run time; GetViewColorMethod() and GetViewTagColor() take it as
// an argument. Both Removable Media defaults end in "/", like the computed folders.
#define ORVANE_GROUP_DBE "DBE"
// The value name Case Convert occurs in five groups, this one included, each with its own stored
// flag. That is why the accessors carry the name of their editor, as in GetDBETaggerCaseConvert().
#define ORVANE_GROUP_DBE_TAGGER "DBE/Tagger"
// The "/" nests Easy Tagger below Tag Editors, and the spaces belong to the key. The two case
// conversion flags default to true and the thirteen field flags, Album to Year, to false, so a new
// settings file starts with no field switched on.
#define ORVANE_GROUP_EASY_TAGGER "Tag Editors/Easy Tagger"
// Save ID31 and Save ID32 are separate flags, so all four combinations can be stored, including
// neither. Their value names contain a space here, unlike those of the Filename To Tag group.
#define ORVANE_GROUP_ID3_TAGGER "Tag Editors/ID3 Tagger"
// Repeats three value names of the ID3 Tagger group with the same defaults, but the values are
// independent: SetQuickTaggerSaveID31(false) leaves GetID3TaggerSaveID31() unchanged.
#define ORVANE_GROUP_QUICK_TAGGER "Tag Editors/Quick Tagger"
// The lower-case "hint" in the value name is harmless, since names compare without regard to case;
// a changed space or letter would name a different value.
#define ORVANE_GROUP_CDDB "Wizards/CDDB"
// AutoSelectTemplate, SaveID31 and SaveID32 are stored without spaces. Spelling them like the ID3
// Tagger names would leave existing values unread and bring the defaults back. The layout lists of
// kFilenameToTagView lie below this group.
#define ORVANE_GROUP_FILENAME_TO_TAG "Wizards/Filename To Tag"
// Last Template defaults to -1 here but to 0 in the Rename group, so readers must cope with a
// negative number. The list has no such row for the DBE lists.
#define ORVANE_GROUP_MAKELIST "Wizards/Makelist/MP3E"
// The group says Makelist but the default folder says MakeList. Case is ignored for groups, yet
// counts for folders on a case-sensitive file system. With the Orvane home /opt/orvane/ the
// default is /opt/orvane/data/Templates/MakeList/HTML/.
#define ORVANE_GROUP_MAKELIST_MP3E_HTML "Wizards/Makelist/MP3E/HTML"
// Uses the value name Path like the other template groups, so only the group separates this folder
// from the HTML one. Two rows with the same group and value name would share one stored value.
#define ORVANE_GROUP_MAKELIST_MP3E_PLAIN "Wizards/Makelist/MP3E/PlainText"
// The folder does not mirror the group path: DBE/HTML defaults to MakeList/DBHTML, so neither can
// be derived from the other.
#define ORVANE_GROUP_MAKELIST_DBE_HTML "Wizards/Makelist/DBE/HTML"
// Follows the same pattern as the DBE HTML group, with MakeList/DBPlainText as the default folder.
#define ORVANE_GROUP_MAKELIST_DBE_PLAIN "Wizards/Makelist/DBE/PlainText"
// Its Path row ends the list and so has no trailing backslash. A row added after it needs one on
// the line before, otherwise the macro stops there and the new row is parsed as ordinary code.
#define ORVANE_GROUP_RENAME "Wizards/Rename"

// Row colour default of the list views: 0x00FFEFAC in the 0x00BBGGRR encoding.
#define ORVANE_DEFAULT_ROW_COLOR 16773036

// X(kind, accessor name, group, value name, default)
#define ORVANE_SETTING_OPTIONS(X)                                                                  \
    X(Bool, CompatibleMode, ORVANE_GROUP_PREFERENCES, "CompatibleMode", false)                     \
    X(Bool, ConfirmOnQuit, ORVANE_GROUP_PREFERENCES, "Confirm On Quit", false)                     \
    X(Int, OverrideReadonly, ORVANE_GROUP_PREFERENCES, "Override Readonly", 0)                     \
    X(Int, Padding, ORVANE_GROUP_PREFERENCES, "Padding", 2048)                                     \
    X(Int, UndoJournalBatches, ORVANE_GROUP_PREFERENCES, "Undo Batches", 50)                      \
    X(Int, UndoJournalMegabytes, ORVANE_GROUP_PREFERENCES, "Undo Megabytes", 500)                 \
    X(String, LastExtension, ORVANE_GROUP_PREFERENCES, "Last Extension", "zip")                    \
    X(Bool, ShowDecodeErrors, ORVANE_GROUP_PREFERENCES, "Show Decode Errors", true)                \
    X(Bool, ShowTipsAtStart, ORVANE_GROUP_PREFERENCES, "Show Tips At Start", true)                 \
    X(Int, TimeMode, ORVANE_GROUP_PREFERENCES, "Time Mode", 0)                                     \
    X(Int, BackgroundColor, ORVANE_GROUP_BACKGROUND, "Color", 6893612)                             \
    X(Int, BackgroundMode, ORVANE_GROUP_BACKGROUND, "Mode", 2)                                     \
    X(String, BackgroundPicture, ORVANE_GROUP_BACKGROUND, "Picture", "")                           \
    X(ReadOnlyString, DataSourceName, ORVANE_GROUP_DATA, "ODBCDSN", "Orvane")                      \
    X(ReadOnlyString, DataSourceName97, ORVANE_GROUP_DATA, "ODBCDSN97", "Orvane97")                \
    X(Secret, DatabasePassword, ORVANE_GROUP_DATA, "DatabasePassword", "tarnwisp")                 \
    X(Int, FrameHeight, ORVANE_GROUP_FRAME, "Height", 570)                                         \
    X(Int, FrameLeft, ORVANE_GROUP_FRAME, "Left", 0)                                               \
    X(Int, FrameState, ORVANE_GROUP_FRAME, "State", 0)                                             \
    X(Int, FrameTop, ORVANE_GROUP_FRAME, "Top", 0)                                                 \
    X(Int, FrameWidth, ORVANE_GROUP_FRAME, "Width", 790)                                           \
    X(String, CacheDir, ORVANE_GROUP_PATHS, "CacheDir", DefaultTagCacheFolder())                   \
    X(String, TempFolder, ORVANE_GROUP_PATHS, "Temp", DefaultTempFolder())                         \
    X(String, WinampPath, ORVANE_GROUP_PATHS, "Winamp Path", "")                                   \
    X(Bool, SaveOpenWindows, ORVANE_GROUP_RECENT, "Save Open Windows", true)                       \
    X(String, RecentWindows, ORVANE_GROUP_RECENT, "Recent Windows", "")                            \
    X(Int, CapitalizerMode, ORVANE_GROUP_REPLACER, "Capitalizer Mode", 0)                          \
    X(String, CapitalizerAction, ORVANE_GROUP_REPLACER, "Capitalizer Action", "")                  \
    X(Bool, CaseInsensitiveWR, ORVANE_GROUP_REPLACER, "Case Insensitive WR", false)                \
    X(String, CharReplace, ORVANE_GROUP_REPLACER, "Char Replace", " /-.(")                         \
    X(Char, IllegalCharReplace, ORVANE_GROUP_REPLACER, "Illegal Char Replace", '_')                \
    X(ReadOnlyString, ActiveSkin, ORVANE_GROUP_SKINS, "Active Skin", "default.skn")                \
    X(ReadOnlyString, SkinPath, ORVANE_GROUP_SKINS, "Path", "")                                    \
    X(String, EMail, ORVANE_GROUP_USER, "EMail", "user@example.com")                               \
    X(Int, MP3EDBLAction, ORVANE_GROUP_MP3E, "DBLAction", 0)                                       \
    X(Int, ReadTags, ORVANE_GROUP_MP3E, "Read Tags", 13)                                           \
    X(Bool, MP3EShowGrid, ORVANE_GROUP_MP3E, "Show Grid", false)                                   \
    X(Bool, WildFileAdd, ORVANE_GROUP_MP3E, "Wild File Add", false)                                \
    X(String, LastDirectory, ORVANE_GROUP_ADD_DIR, "Last Directory", DefaultStartFolder())         \
    X(String, AddDirMask, ORVANE_GROUP_ADD_DIR, "Mask", "*.mp3")                                   \
    X(Bool, AddDirRecursive, ORVANE_GROUP_ADD_DIR, "Recursive", true)                              \
    X(Bool, AddDirTagMode, ORVANE_GROUP_ADD_DIR, "Tag Mode", true)                                 \
    X(Int, AddDirTypes, ORVANE_GROUP_ADD_DIR, "Types", 13)                                         \
    X(Bool, AddDirAdvanced, ORVANE_GROUP_ADD_DIR, "Advanced", true)                                \
    X(Int, ColorMethod, ORVANE_GROUP_MP3E_COLORS, "Color Method", 0)                               \
    X(Int, ColorNoTag, ORVANE_GROUP_MP3E_COLORS, "NoTag", ORVANE_DEFAULT_ROW_COLOR)                \
    X(Int, Color1, ORVANE_GROUP_MP3E_COLORS, "1", ORVANE_DEFAULT_ROW_COLOR)                        \
    X(Int, Color12, ORVANE_GROUP_MP3E_COLORS, "12", ORVANE_DEFAULT_ROW_COLOR)                      \
    X(Int, Color1L, ORVANE_GROUP_MP3E_COLORS, "1L", ORVANE_DEFAULT_ROW_COLOR)                      \
    X(Int, Color2, ORVANE_GROUP_MP3E_COLORS, "2", ORVANE_DEFAULT_ROW_COLOR)                        \
    X(Int, Color2L, ORVANE_GROUP_MP3E_COLORS, "2L", ORVANE_DEFAULT_ROW_COLOR)                      \
    X(Int, ColorL, ORVANE_GROUP_MP3E_COLORS, "L", ORVANE_DEFAULT_ROW_COLOR)                        \
    X(Int, Color12L, ORVANE_GROUP_MP3E_COLORS, "12L", ORVANE_DEFAULT_ROW_COLOR)                    \
    X(Int, ColorTID31, ORVANE_GROUP_MP3E_COLORS, "TID31", 255)                                     \
    X(Bool, DBEAutoViewImages, ORVANE_GROUP_DBE, "Auto View Images", true)                         \
    X(Int, DBEDBLAction, ORVANE_GROUP_DBE, "DBLAction", 0)                                         \
    X(String, DBELastAlias, ORVANE_GROUP_DBE, "Last Alias", "MP3 Alias")                           \
    X(String, DBELastCollection, ORVANE_GROUP_DBE, "Last Collection", "MP3 Collection")            \
    X(Bool, DBEOptimizeImages, ORVANE_GROUP_DBE, "Optimize Images", true)                          \
    X(String, RemovableMedia1, ORVANE_GROUP_DBE, "Removable Media 1", "/media/cdrom/")             \
    X(String, RemovableMedia2, ORVANE_GROUP_DBE, "Removable Media 2", "/media/cdrom1/")            \
    X(Bool, DBEShowGrid, ORVANE_GROUP_DBE, "Show Grid", false)                                     \
    X(Bool, DBETaggerAutoIncTrack, ORVANE_GROUP_DBE_TAGGER, "Auto Inc Track", true)                \
    X(Bool, DBETaggerCaseConvert, ORVANE_GROUP_DBE_TAGGER, "Case Convert", true)                   \
    X(Bool, DBETaggerSaveEnabled, ORVANE_GROUP_DBE_TAGGER, "Save Enabled", true)                   \
    X(Bool, EasyTaggerCaseConvert, ORVANE_GROUP_EASY_TAGGER, "Case Convert", true)                 \
    X(Bool, EasyTaggerSingleEditCaseConvert, ORVANE_GROUP_EASY_TAGGER, "Single Edit Case Convert", \
      true)                                                                                        \
    X(Bool, EasyTaggerAlbum, ORVANE_GROUP_EASY_TAGGER, "Album", false)                             \
    X(Bool, EasyTaggerArtist, ORVANE_GROUP_EASY_TAGGER, "Artist", false)                           \
    X(Bool, EasyTaggerComposer, ORVANE_GROUP_EASY_TAGGER, "Composer", false)                       \
    X(Bool, EasyTaggerCopyright, ORVANE_GROUP_EASY_TAGGER, "Copyright", false)                     \
    X(Bool, EasyTaggerEncodedBy, ORVANE_GROUP_EASY_TAGGER, "Encoded By", false)                    \
    X(Bool, EasyTaggerEncodedUsing, ORVANE_GROUP_EASY_TAGGER, "Encoded Using", false)              \
    X(Bool, EasyTaggerMainGenre, ORVANE_GROUP_EASY_TAGGER, "Main Genre", false)                    \
    X(Bool, EasyTaggerMedia, ORVANE_GROUP_EASY_TAGGER, "Media", false)                             \
    X(Bool, EasyTaggerPublisher, ORVANE_GROUP_EASY_TAGGER, "Publisher", false)                     \
    X(Bool, EasyTaggerRemix, ORVANE_GROUP_EASY_TAGGER, "Remix", false)                             \
    X(Bool, EasyTaggerSubTitle, ORVANE_GROUP_EASY_TAGGER, "Sub Title", false)                      \
    X(Bool, EasyTaggerTitle, ORVANE_GROUP_EASY_TAGGER, "Title", false)                             \
    X(Bool, EasyTaggerYear, ORVANE_GROUP_EASY_TAGGER, "Year", false)                               \
    X(Bool, ID3TaggerAutoConvert, ORVANE_GROUP_ID3_TAGGER, "Auto Convert", false)                  \
    X(Bool, ID3TaggerAutoIncTrack, ORVANE_GROUP_ID3_TAGGER, "Auto Inc Track", true)                \
    X(Bool, ID3TaggerAutoplaySong, ORVANE_GROUP_ID3_TAGGER, "Autoplay Song", false)                \
    X(Bool, ID3TaggerCaseConvert, ORVANE_GROUP_ID3_TAGGER, "Case Convert", true)                   \
    X(Bool, ID3TaggerReadFileDate, ORVANE_GROUP_ID3_TAGGER, "Read File Date", false)               \
    X(Bool, ID3TaggerSaveID31, ORVANE_GROUP_ID3_TAGGER, "Save ID31", true)                         \
    X(Bool, ID3TaggerSaveID32, ORVANE_GROUP_ID3_TAGGER, "Save ID32", true)                         \
    X(Bool, ID3TaggerUseFilenameAsOriginalFilename, ORVANE_GROUP_ID3_TAGGER,                       \
      "Use Filename As Original Filename", false)                                                  \
    X(Bool, ID3TaggerUseRemixAsComment, ORVANE_GROUP_ID3_TAGGER, "Use Remix As Comment", false)    \
    X(Bool, QuickTaggerCaseConvert, ORVANE_GROUP_QUICK_TAGGER, "Case Convert", true)               \
    X(Bool, QuickTaggerSaveID31, ORVANE_GROUP_QUICK_TAGGER, "Save ID31", true)                     \
    X(Bool, QuickTaggerSaveID32, ORVANE_GROUP_QUICK_TAGGER, "Save ID32", true)                     \
    X(Bool, ShowCDDBHint, ORVANE_GROUP_CDDB, "Show CDDB hint", true)                               \
    X(Bool, FilenameToTagAutoSelectTemplate, ORVANE_GROUP_FILENAME_TO_TAG, "AutoSelectTemplate",   \
      true)                                                                                        \
    X(Bool, FilenameToTagCaseConvert, ORVANE_GROUP_FILENAME_TO_TAG, "Case Convert", true)          \
    X(Bool, FilenameToTagSaveID31, ORVANE_GROUP_FILENAME_TO_TAG, "SaveID31", true)                 \
    X(Bool, FilenameToTagSaveID32, ORVANE_GROUP_FILENAME_TO_TAG, "SaveID32", true)                 \
    X(Bool, FilenameToTagUseFullPath, ORVANE_GROUP_FILENAME_TO_TAG, "Use Full Path", false)        \
    X(Int, MakelistLastTemplate, ORVANE_GROUP_MAKELIST, "Last Template", -1)                       \
    X(String, MakelistMP3EHTMLPath, ORVANE_GROUP_MAKELIST_MP3E_HTML, "Path",                       \
      DefaultTemplateFolder("MakeList/HTML"))                                                      \
    X(String, MakelistMP3EPlainTextPath, ORVANE_GROUP_MAKELIST_MP3E_PLAIN, "Path",                 \
      DefaultTemplateFolder("MakeList/PlainText"))                                                 \
    X(String, MakelistDBEHTMLPath, ORVANE_GROUP_MAKELIST_DBE_HTML, "Path",                         \
      DefaultTemplateFolder("MakeList/DBHTML"))                                                    \
    X(String, MakelistDBEPlainTextPath, ORVANE_GROUP_MAKELIST_DBE_PLAIN, "Path",                   \
      DefaultTemplateFolder("MakeList/DBPlainText"))                                               \
    X(Bool, RenameIgnoreIllegalChars, ORVANE_GROUP_RENAME, "Ignore illegal chars", false)          \
    X(Int, RenameLastTemplate, ORVANE_GROUP_RENAME, "Last Template", 0)                            \
    X(String, RenameTemplatePath, ORVANE_GROUP_RENAME, "Path", DefaultTemplateFolder("Rename"))
