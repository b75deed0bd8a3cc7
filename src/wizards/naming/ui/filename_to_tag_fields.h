#pragma once

#include "explorer/simple_tag_values.h"
#include "wizards/naming/filename_match.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class TMP3Object;

// The fields of the filename-to-tag wizard's step page and how each reads from a file.
namespace filenametotag {

// The fields of the step page in the order of the form, the marker that fills each (-1: none)
// and the value history its drop-down offers.
struct FieldSpec
{
    SimpleField field;
    int marker;
    const char* objectName;
    const char* caption;
    const char* history;
};
inline constexpr FieldSpec kFieldSpecs[] = {
    {SimpleField::Artist, kArtist, "cbArtist", "Artist/Group", "tblArtists"},
    {SimpleField::Title, kTitle, "cbTitle", "Title", "tblTitles"},
    {SimpleField::Subtitle, kSubtitle, "cbSubtitle", "Sub-Title", "tblSubtitles"},
    {SimpleField::Remix, kRemix, "cbRemix", "Remix", "tblRemixes"},
    {SimpleField::TitleSort, kTitleSort, "edtTitleSort", "Title Sort Order", nullptr},
    {SimpleField::Comment, kComment, "edtComment", "Comment", nullptr},
    {SimpleField::Album, kAlbum, "cbAlbum", "Album", "tblAlbums"},
    {SimpleField::Media, -1, "cbMedia", "Media", nullptr},
    {SimpleField::Genre, -1, "cbGenre", "Genre", nullptr},
    {SimpleField::DefinedGenre, -1, "cbDefinedGenre", "Defined Genre", "tblGenreDef"},
    {SimpleField::RecordingYear, kRecordingYear, "edtRecordingYear", "Recording Year", nullptr},
    {SimpleField::RecordingDate, -1, "edtRecordingDate", "Date", nullptr},
    {SimpleField::ReleaseYear, kReleaseYear, "edtReleaseYear", "Release Year", nullptr},
    {SimpleField::ReleaseDate, -1, "edtReleaseDate", "Date", nullptr},
    {SimpleField::Track, kTrack, "edtTrack", "Current Track / Total Tracks", nullptr},
    {SimpleField::Disc, kDisc, "edtCD", "Current CD / Total CDs", nullptr},
    {SimpleField::BPM, kBPM, "edtBPM", "BPM", nullptr},
    {SimpleField::EncodedBy, kEncodedBy, "cbEncodedBy", "Encoded By", "tblEncodedBy"},
    {SimpleField::SoftwareSettings, kSoftware, "cbSoftwareSettings", "Software Sett.",
     "tblEncodedUsing"},
    {SimpleField::Copyright, kCopyright, "cbCopyright", "Copyright \u00a9", "tblCopyrights"},
    {SimpleField::Publisher, kPublisher, "cbPublisher", "Publisher", "tblCopyrights"},
    {SimpleField::Produced, kProduced, "edtProduced", "Produced", nullptr},
};

// Fields held by both tags (enabled while either "Save ID3" box is checked).
bool inBothTags(SimpleField field);
// Fields whose text the capitalizer changes.
bool isTextField(SimpleField field);
QStringList sortedNames(const std::vector<std::string>& list);
// The file's own value of a field, as the field shows it.
QString ownValue(const TMP3Object& m, SimpleField field);
// The marker that fills a field; -1 for none.
int markerOf(SimpleField field);

} // namespace filenametotag
