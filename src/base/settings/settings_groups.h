#pragma once

#include <array>

// Groups of the layout lists and per-view colours, and the value names of the row colours.
namespace settings_groups {

// Layout keys of the audio file list views; the lists live in their Align, Order, Visible and
// Width subgroups, the row colours in Colors.
inline constexpr char kMP3ENormalView[] = "MP3E/View/Normal";
inline constexpr char kDBEViewPrefix[] = "DBE/View/"; // followed by the view name
inline constexpr char kFilenameToTagView[] = "Wizards/Filename To Tag/View/Normal";

inline constexpr char kAlignList[] = "/Align";
inline constexpr char kOrderList[] = "/Order";
inline constexpr char kVisibleList[] = "/Visible";
inline constexpr char kWidthList[] = "/Width";
inline constexpr char kColors[] = "/Colors";

// The Database Explorer's list of views.
inline constexpr char kDBEViewOrder[] = "DBE/View Order";
inline constexpr char kDBEViewVisible[] = "DBE/View Visible";

// The views the Database Explorer always has: its main list and the search result list.
inline constexpr std::array<const char*, 2> kStandardDBEViews = {"Normal", "Result"};

inline constexpr char kColorMethodValue[] = "Color Method";
// Row colours by tag set: no tag, then the sets named by their tags (1 ID3v1, 2 ID3v2, L Lyrics3).
inline constexpr std::array<const char*, 8> kTagSetColorValues = {"NoTag", "1",  "12", "1L",
                                                                  "2",     "2L", "L",  "12L"};

} // namespace settings_groups
