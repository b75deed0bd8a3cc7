#pragma once

#include <QString>
#include <array>

// The values a file name gives, by marker number: "%00" Artist/Group, "%01" Title, ...
// "%17" Produced. Empty where the format has no marker for a field.
struct FilenameFields
{
    static constexpr int kCount = 18;
    std::array<QString, kCount> values;
    // Which markers the format set (a value may be set and empty at the end of a name).
    std::array<bool, kCount> set{};
    bool operator==(const FilenameFields&) const = default;
};

// The markers and what they fill.
enum FilenameMarker {
    kArtist = 0, kTitle = 1, kSubtitle = 2, kRemix = 3, kComment = 4, kAlbum = 5,
    kReleaseYear = 6, kRecordingYear = 7, kTitleSort = 8, kTrack = 9, kDisc = 10, kBPM = 11,
    kEncodedBy = 12, kSoftware = 13, kDefinedGenre = 14, kCopyright = 15, kPublisher = 16,
    kProduced = 17, kDiscard = 99
};

// The wizard's caption of a marker ("Artist/Group", "Title", ...); empty for numbers that fill
// nothing.
QString FilenameFieldCaption(int marker);
// Markers whose value must be a decimal number.
bool IsNumberMarker(int marker);

// The text a format is matched against: the file's name without its extension, or with
// useFullPath the whole path without its leading "/" and without the extension.
QString NameText(const QString& fileName, bool useFullPath);

// Matches a format such as "%09. %00 - %01" against a name text. Each marker takes the text up
// to the first occurrence of the literal text after it (never an empty value), a marker at the
// end takes the rest; literal text must stand in the name exactly (letter case counts) and the
// whole name must be used. Markers %06, %07, %09, %10 and %11 need decimal numbers; %14, %99 and
// numbers without a field consume their text and set nothing. An empty format, two markers in a
// row or a "%" not followed by two digits never match.
bool MatchTemplate(const QString& nameText, const QString& format, FilenameFields& fields);
