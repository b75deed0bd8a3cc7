/*
 * Defines the fields of the two kinds of list, audio files and catalogue records. For files, one
 * table pairs each field's texts with a function that reads its value from a TMP3Object:
 * FileListFields() copies the texts into a ListFieldSet, and FileFieldValue() returns to the same
 * table by index for the value. The catalogue fields carry texts only, as
 * CatalogueListSource::Load() sets their values. Each set is built on first use and then shared by
 * its callers.
 */
#include "listmaking/list_fields.h"

#include "tags/mp3/mp3_object.h"

#include <functional>


namespace {

std::string frame(const TMP3Object& m, const char* id)
{
    return m.GetFrameText(id);
}

// Makes a table entry's value function for a plain text frame. The lambda keeps only the pointer,
// not a copy of the id, so id must outlive it; the string literals used in the table do.
std::function<std::string(const TMP3Object&)> frameOf(const char* id)
{
    return [id](const TMP3Object& m) { return frame(m, id); };
}

// Zero and negative numbers both become "0", and 3 becomes "3". Padding to two digits is not done
// here but asked for through the padded rule in FileListFields().
std::string number(int n)
{
    return std::to_string(n > 0 ? n : 0);
}

// Removes each "(255)" and keeps the text around it, so "(255)Ambient" becomes "Ambient". The
// search restarts from the beginning after each removal, so a "(255)" formed by joining the
// remaining parts goes too: "(2(255)55)" first becomes "(255)" and then an empty text.
std::string withoutUnknownGenre(std::string text)
{
    for (std::size_t at; (at = text.find("(255)")) != std::string::npos;)
        text.erase(at, 5);
    return text;
}

// File-name fields are filled by the caller from the name it lists.
std::string none(const TMP3Object&)
{
    return {};
}

// One row of the file field table. The texts are plain literals, which FileListFields() turns into
// QStrings.
struct FileField
{
    const char* name;
    // Must be unique without regard to case, because IndexOfPlaceholder() ignores case and returns
    // the first match.
    const char* placeholder;
    // Called by FileFieldValue() on each request, so nothing is cached between files. It must not
    // be empty, as calling an empty std::function throws; fields without a value of their own use
    // none.
    std::function<std::string(const TMP3Object&)> value;
    const char* sample;
};

// The single source for both the field set and the values. A row's position is its field index, so
// rows can be moved or added without changing FileListFields() or FileFieldValue().
const std::vector<FileField>& fileFields()
{
    // Built on the first call instead of at program start, and kept until the program ends, so the
    // returned reference stays valid.
    static const std::vector<FileField> fields = {
        {"Bitrate", "%Bitrate%", [](const TMP3Object& m) { return m.BitrateValue(); }, "128"},
        {"Bitrate (incl. kBPS)", "%BitrateLong%",
         [](const TMP3Object& m) { return m.BitrateValue() + " kBPS"; }, "128 kBPS"},
        {"Encoding Type", "%EncodingType%", [](const TMP3Object& m) { return m.EncodingShort(); },
         "VBR"},
        {"Full Filename", "%FullFileName%", none, ""},
        {"Filename", "%FileName%", none, ""},
        {"Path", "%Path%", none, ""},
        {"Frequency", "%Frequency%", [](const TMP3Object& m) { return m.FrequencyValue(); },
         "44100"},
        {"Frequency (incl. Hz)", "%FrequencyLong%",
         [](const TMP3Object& m) { return m.FrequencyValue() + " Hz"; }, "44100 Hz"},
        {"Song Length", "%SongLength%", [](const TMP3Object& m) { return m.LengthValue(); },
         "06:28"},
        {"Artist", "%Artist%", [](const TMP3Object& m) { return m.GetArtist(); }, "Artist"},
        {"Featured Artist", "%FeatArtist%", frameOf("TFEA"), "Featured Artist"},
        {"Band", "%Band%", frameOf("TPE2"), "Band"},
        {"Conductor", "%Conductor%", frameOf("TPE3"), "Conductor"},
        {"Performer Sort Order", "%PerformerSortOrder%", frameOf("TSOP"), "Performer Sort Order"},
        {"Title", "%Title%", [](const TMP3Object& m) { return m.GetTitle(); }, "Title"},
        {"Subtitle", "%Subtitle%", frameOf("TIT3"), "Subtitle"},
        {"Lyricist", "%Lyricist%", frameOf("TEXT"), "Lyricist"},
        {"Composer", "%Composer%", frameOf("TCOM"), "Composer"},
        {"Title Sort Order", "%TitleSortOrder%", frameOf("TSOT"), "Title Sort Order"},
        {"Copyright", "%Copyright%", frameOf("TCOP"), "Copyright"},
        {"Publisher", "%Publisher%", frameOf("TPUB"), "Publisher"},
        {"Original Album", "%OriginalAlbum%", frameOf("TOAL"), "Original Album"},
        {"Original Artist", "%OriginalArtist%", frameOf("TOPE"), "Original Artist"},
        {"Original Lyricist", "%OriginalLyricist%", frameOf("TOLY"), "Original Lyricist"},
        {"Original Release Year", "%OriginalReleaseYear%",
         [](const TMP3Object& m) { return m.GetOriginalYear(); }, "Original Release Year"},
        {"Album", "%Album%", [](const TMP3Object& m) { return m.GetAlbum(); }, "Album"},
        {"Album Sort Order", "%AlbumSortOrder%", frameOf("TSOA"), "Album Sort Order"},
        {"Set Subtitle", "%SetSubtitle%", frameOf("TSST"), "Set Subtitle"},
        {"Media", "%Media%", [](const TMP3Object& m) { return m.GetMediaType(); }, "CD"},
        {"Defined Media", "%DefinedMedia%", [](const TMP3Object& m) { return m.GetMediaText(); },
         "Defined Media"},
        {"Current Track", "%CurrentTrack%", [](const TMP3Object& m) { return number(m.TrackNo()); },
         "3"},
        {"Max Tracks", "%MaxTrack%", [](const TMP3Object& m) { return number(m.TrackOf()); },
         "15"},
        {"Whole Track", "%WholeTrack%", [](const TMP3Object& m) { return m.GetTrack(); }, "3/15"},
        {"Current CD", "%CurrentCD%", [](const TMP3Object& m) { return number(m.DiscNo()); }, "1"},
        {"Max CD", "%MaxCD%", [](const TMP3Object& m) { return number(m.DiscOf()); }, "2"},
        {"Whole CD", "%WholeCD%", [](const TMP3Object& m) { return m.DiscText(); }, "1/2"},
        {"Remix", "%Remix%", frameOf("TPE4"), "Remix"},
        {"Studio", "%Studio%", frameOf("TSTU"), "Studio"},
        {"Initial Key", "%InitialKey%", frameOf("TKEY"), "C#"},
        {"Language", "%Language%", frameOf("TLAN"), "English"},
        {"Genre", "%Genre%", [](const TMP3Object& m) { return m.GetGenre(); }, "Trance"},
        {"Defined Genre", "%DefinedGenre%",
         [](const TMP3Object& m) { return withoutUnknownGenre(m.GetGenreRefinement()); },
         "Defined Genre"},
        {"Mood", "%Mood%", frameOf("TMOO"), "Mood"},
        {"Produced", "%Produced%", frameOf("TPRO"), "Produced"},
        {"Recording Year", "%RecordingYear%",
         [](const TMP3Object& m) { return m.GetRecordingYear(); }, "2000"},
        {"Release Year", "%ReleaseYear%", [](const TMP3Object& m) { return m.GetReleaseYear(); },
         "2001"},
        {"BPM", "%BPM%", [](const TMP3Object& m) { return m.GetBPM(); }, "136.05"},
        {"Internet Radio Station", "%InternetRadioStation%", frameOf("TRSN"),
         "Internet Radio Station"},
        {"Internet Radio Station Owner", "%InternetRadioStationOwner%", frameOf("TRSO"),
         "Internet Radio Station Owner"},
        {"Tempo", "%Tempo%", [](const TMP3Object& m) { return m.GetMMTempo(); }, "Tempo"},
        {"Situation", "%Situation%", [](const TMP3Object& m) { return m.GetMMSituation(); },
         "Situation"},
        {"Preference", "%Preference%", [](const TMP3Object& m) { return m.GetMMPreference(); },
         "Preference"},
        {"Encoded By", "%EncodedBy%", frameOf("TENC"), "Encoded By"},
        {"File Owner", "%FileOwner%", frameOf("TOWN"), "File Owner"},
        {"Software Settings", "%SoftwareSettings%", frameOf("TSSE"), "Software Settings"},
        {"Tagging Time", "%TaggingTime%",
         [](const TMP3Object& m) { return m.GetTaggingTimeText("YYYY-MM-DD"); },
         "2001-01-09 - 10:20:30"},
    };
    return fields;
}

} // namespace

// The lambda runs once, on the first call; later calls return the same set.
const ListFieldSet& FileListFields()
{
    static const ListFieldSet set = [] {
        std::vector<ListFieldSet::Field> fields;
        // Keeps the table's order and skips no row; otherwise the indexes of this set would no
        // longer fit FileFieldValue().
        for (const FileField& f : fileFields())
            fields.push_back({QString::fromLatin1(f.name), QString::fromLatin1(f.placeholder),
                              QString::fromUtf8(f.sample)});
        ListFieldSet::Rules rules;
        // These are the fields whose value function is none. Their table values are always empty,
        // so they are exempt from the unknown text, and their empty samples are not offered. The
        // spelling must match the table exactly, as ListFieldSet compares these two lists with
        // regard to case.
        rules.neverUnknown = rules.noSample = {"%FullFileName%", "%FileName%", "%Path%"};
        // Only the separate numbers are padded; the whole track and CD texts, such as "3/15", are
        // not listed.
        rules.padded = {"%CurrentTrack%", "%MaxTrack%", "%CurrentCD%", "%MaxCD%"};
        rules.lineStyle = LineStyle::FirstRowBare;
        return ListFieldSet(std::move(fields), rules);
    }();
    return set;
}

// Takes an index from FileListFields(), not from CatalogueListFields(), and does not check its
// range: -1 from a failed lookup must be caught before the call.
std::string FileFieldValue(int index, const TMP3Object& file)
{
    return fileFields()[std::size_t(index)].value(file);
}

// CatalogueListSource::Load() finds these fields by placeholder, so their order is free. A
// placeholder renamed here must be renamed there too, or its lookup gives -1; a field added here
// needs a matching SetValue() there.
const ListFieldSet& CatalogueListFields()
{
    static const ListFieldSet set = [] {
        std::vector<ListFieldSet::Field> fields = {
            {"Featured Artist", "%Featured%", "Featured Artist"},
            {"Album", "%Album%", "Album"},
            {"Alias", "%Alias%", "Alias"},
            {"Artist", "%Artist%", "Artist"},
            {"Bitrate", "%Bitrate%", "128"},
            {"Bitrate including kBps", "%BitrateEx%", "128 kbps"},
            {"CD", "%CD%", "01"},
            {"Encoding type", "%Enctype%", "Variable Bitrate"},
            {"Encoding type (Short)", "%EnctypeShort%", "VBR"},
            {"Filename", "%Filename%", "filename.mp3"},
            {"Filename (Full)", "%FilenameFull%", "/music/test/filename.mp3"},
            {"Path", "%Path%", "/music/test/"},
            {"Frequency", "%Frequency%", "44000"},
            {"Frequency including Hz", "%FrequencyEx%", "44000 Hz"},
            {"Genre", "%Maingenre%", "Techno"},
            {"Remix", "%Remix%", "Remix"},
            {"Song length", "%Songlength%", "07:03"},
            {"Subtitle", "%Subtitle%", "Subtitle"},
            {"Title", "%Title%", "Title"},
            {"Track", "%Track%", "01"},
            {"Year", "%Year%", "2000"},
        };
        ListFieldSet::Rules rules;
        // noSample stays empty, so here the file name fields have samples too, unlike those of the
        // file list.
        rules.neverUnknown = {"%Filename%", "%FilenameFull%", "%Path%"};
        rules.padded = {"%Track%", "%CD%"};
        // Puts each record's surrounding texts around its value, the first one included, where the
        // file list leaves the first contributing row bare.
        rules.lineStyle = LineStyle::EveryRowWrapped;
        return ListFieldSet(std::move(fields), rules);
    }();
    return set;
}
