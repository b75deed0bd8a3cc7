#pragma once

#include <QString>

// The forms in which the advanced tag editor shows values that a frame holds otherwise.
namespace atetext {

// An involved-people list ("role", "name", "role", "name" separated by '\0') as one
// "role: name" line per pair.
QString PeopleLines(const QString& frameText);
// The lines back as the frame's text; a line without ':' is a role without a name.
QString PeopleText(const QString& lines);
// A tempo as "120.50" (point, two decimals), from any separator; empty for no tempo.
QString TempoText(const QString& text);
// "yyyy-MM-dd" when the text is such a date, else empty.
QString IsoDate(const QString& text);

} // namespace atetext
