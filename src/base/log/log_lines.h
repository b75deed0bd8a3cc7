/*
 * Fixed texts for the source and message places of an AppLog line. FormatLine adds the brackets,
 * the time and the CR LF, so the strings hold none of them: kSourceOrvane with kLogStarted gives a
 * line ending in "[Orvane]Log started." Being inline constexpr, each is a single object however
 * many source files include the header. Spelling, case and closing dots differ between the texts,
 * so code that searches a log should use these constants rather than retype them.
 */
#pragma once

// The sources and texts of the application log, in the order a normal run writes them.
namespace log_lines {

// FormatLine puts a source between brackets without escaping it, so a "]" inside one would blur
// where the message starts.
inline constexpr char kSourceOrvane[] = "Orvane";
inline constexpr char kSourceDatabase[] = "Orvane-DB";
inline constexpr char kSourceCreate[] = "Orvane-Create";
inline constexpr char kSourceActivate[] = "Orvane-Activate";
inline constexpr char kSourceClose[] = "Orvane-Close";
inline constexpr char kSourceFree[] = "Orvane-Free";

// Start-up (source Orvane).
inline constexpr char kLogStarted[] = "Log started.";
inline constexpr char kDatabaseTestFailed[] = "Database test FAILED.";
// Ends in a colon, as a heading for lines that follow; the list form of AppLog::Write can put
// heading and details under one time stamp.
inline constexpr char kDatabaseErrorReport[] = "Database error message report:";
inline constexpr char kDatabaseTestPassed[] = "Database test passed.";
inline constexpr char kApplicationInitiated[] = "Application initiated.";
inline constexpr char kSplashCreated[] = "Splash created.";
inline constexpr char kMainformCreated[] = "Mainform created.";
inline constexpr char kDataModuleCreated[] = "Data module created.";

// Main window creation (source Orvane-Create).
inline constexpr char kMainformInit[] = "Mainform init..";
inline constexpr char kHtmlHelpHooked[] = "HTML help hooked..";
inline constexpr char kDragAndDropPrepared[] = "Drag and drop prepared..";
inline constexpr char kSkinobjectAllocated[] = "Skinobject allocated..";
inline constexpr char kPlayerobjectAllocated[] = "Playerobject allocated..";
inline constexpr char kWordreplacerInitiated[] = "Wordreplacer initiated..";

// Catalogue connection (source Orvane-DB).
inline constexpr char kConnectingAccess97[] = "Connecting to Access97 database.";
inline constexpr char kConnectingAccess2k[] = "Connecting to Access2k database.";
inline constexpr char kConnectionFailed[] = "Connection FAILED..";
inline constexpr char kConnectionPassed[] = "Connection passed..";

// First activation of the main window (source Orvane-Activate).
inline constexpr char kWordreplacerDataRead[] = "Wordreplacer data read..";
inline constexpr char kSkinLoaded[] = "Skin loaded..";
inline constexpr char kPlayerInitiated[] = "Player initiated..";
inline constexpr char kRegisterSettingsLoaded[] = "Register settings loaded.";
// Begins in lower case, unlike its neighbours, which matters to a case-sensitive search.
inline constexpr char kPreviousWindowsLoaded[] = "previous windows loaded..";
inline constexpr char kMainTimerEnabled[] = "Main timer enabled..";
inline constexpr char kTipOfTheDayRunning[] = "Tip of the day thread up and running..";
inline constexpr char kLogClosed[] = "Log closed..";

// Closing the main window (source Orvane-Close).
inline constexpr char kClosingOrvane[] = "Closing Orvane.";
inline constexpr char kTimemodeSet[] = "Timemode set.";
// Two words here, but "Wordreplacer" in the creation, activation and destruction texts.
inline constexpr char kWordReplacerSaved[] = "Word replacer saved.";
inline constexpr char kOpenWindowsSaved[] = "Open windows saved.";
inline constexpr char kMainposSaved[] = "Mainpos saved.";

// Destruction of the main window (source Orvane-Free).
inline constexpr char kDragNDropUnloaded[] = "Drag n drop unloaded.";
inline constexpr char kHtmlHelpUnloaded[] = "HTML Help unloaded.";
inline constexpr char kWordreplacerOrg[] = "Wordreplacer org.";
inline constexpr char kWordreplacerRepl[] = "Wordreplacer repl.";
inline constexpr char kSkinFreed[] = "Skin freed.";
inline constexpr char kPlayerobjectFreed[] = "Playerobject freed.";
inline constexpr char kClosingLogGoodbye[] = "Closing log. Goodbye world.";

} // namespace log_lines
