/*
 * Defines the column captions of the file and catalogue lists and computes the cell texts for one
 * file. FileColumnValues walks the file captions with a running index and hands each wanted value
 * to a sink. The link between a value and its caption is purely by position, so the caption list
 * and the sequence of calls must change together. The second overload asks for every column and
 * collects the results with their captions.
 */
#include "explorer/list_columns.h"

#include "tags/mp3/mp3_object.h"

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// All three present gives "21L"; ID3v1 alone gives "1".
QString TagSetText(bool hasID3v2, bool hasID3v1, bool hasLyrics3)
{
    QString text;
    if (hasID3v2)
        text += '2';
    if (hasID3v1)
        text += '1';
    if (hasLyrics3)
        text += 'L';
    return text.isEmpty() ? QStringLiteral("None") : text;
}

// The order is binding, because FileColumnValues counts through this list. A caption inserted here
// without a matching step there would shift every later value into the wrong column.
const QStringList& FileColumnCaptions()
{
    static const QStringList captions = {
        "Path",        "Filename",      "Tags",        "Size",
        "Bitrate",     "Enc. Type",     "Frequency",   "Length",
        "Artist",      "Title",         "Album",       "Rec.Year",
        "Genre",       "Track",         "Comment(s)",  "Subtitle",
        "Remix",       "BPM",           "Rel.Year",    "Org.Year",
        "Org.Date",    "Rec.Date",      "Rel.Date",    "Defined Genre",
        "Composer",    "Software.Set",  "Produced",    "Publisher",
        "Encoded By",  "Media",         "Defined Media", "Copyright",
        "Album Sort Order", "Title Sort Order", "Artist Sort Order", "CD",
        "Pics"};
    return captions;
}

const QStringList& CatalogueColumnCaptions()
{
    static const QStringList captions = {
        "Alias", "Filename", "Album",     "Artist",    "Title",  "Subtitle", "Remix",  "Year",
        "Length", "Size",    "Bpm",       "Genre",     "Tags",   "Track",    "CD",     "Enc. Type",
        "Bitrate", "Frequency", "Mood",   "Tempo",     "Rating", "Feat. Artist"};
    return captions;
}

// These names repeat entries of FileColumnCaptions and have to keep the same spelling to refer to
// the same columns.
const QStringList& DefaultFileColumns()
{
    static const QStringList columns = {"Artist", "Title",   "Album",     "Track",
                                        "Length", "Bitrate", "Rec.Year",  "Genre",
                                        "Size",   "Enc. Type", "Frequency", "Comment(s)"};
    return columns;
}

void FileColumnValues(const TMP3Object& file, const std::vector<int>& columnOf,
                      const ColumnSink& sink)
{
    // Index of the caption last handled: "Path" and "Filename" come from the file name.
    int index = 1;
    // Each value is computed only when its caption is a column of the list.
    auto plain = [&](auto value) {
        // The index advances even when the column is not wanted, otherwise the following values
        // would be matched to the wrong captions. A columnOf shorter than the caption list is
        // allowed; captions beyond its end count as not shown.
        ++index;
        if (index < int(columnOf.size()) && columnOf[index] >= 0)
            sink(columnOf[index], value(), false);
    };
    // Same counting as plain, for getters that also report through their argument whether the text
    // came from the ID3v1 tag.
    auto listed = [&](auto getter) {
        ++index;
        if (index < int(columnOf.size()) && columnOf[index] >= 0) {
            bool fromV1 = false;
            const QString text = q((file.*getter)(fromV1));
            sink(columnOf[index], text, fromV1);
        }
    };
    // The first step raises the index from 1 to 2, the position of "Tags". Each later step takes
    // the next caption, up to "Pics" at 36.
    plain([&] { return TagSetText(file.HasID3v2(), file.HasID3v1(), file.HasLyrics3()); });
    plain([&] { return q(file.FileSizeMBText()); });
    plain([&] { return q(file.BitrateValue()); });
    plain([&] { return q(file.EncodingShort()); });
    plain([&] { return q(file.FrequencyValue()); });
    plain([&] { return q(file.LengthValue()); });
    listed(&TMP3Object::GetListArtist);
    listed(&TMP3Object::GetListTitle);
    listed(&TMP3Object::GetListAlbum);
    listed(&TMP3Object::GetListYear);
    listed(&TMP3Object::GetListGenre);
    // Written out instead of using listed, because the text is adjusted before it goes to the
    // sink.
    ++index;
    if (index < int(columnOf.size()) && columnOf[index] >= 0) {
        bool fromV1 = false;
        QString track = q(file.GetListTrack(fromV1));
        static const QStringList empty = {"0/0", "/0", "00/0", "0", "00", "00/00"};
        // A track that amounts to zero is shown as an empty cell, so "0/0" is cleared while "3/0"
        // stays.
        if (empty.contains(track))
            track.clear();
        // A cleared track no longer counts as coming from ID3v1, as there is no value left to
        // mark.
        sink(columnOf[index], track, fromV1 && !track.isEmpty());
    }
    listed(&TMP3Object::GetListComment);
    plain([&] { return q(file.GetFrameText("TIT3")); });
    plain([&] { return q(file.GetFrameText("TPE4")); });
    plain([&] { return q(file.GetBPM()); });
    plain([&] { return q(file.GetReleaseYear()); });
    plain([&] { return q(file.GetOriginalYear()); });
    plain([&] { return q(file.GetOriginalDate()); });
    plain([&] { return q(file.GetRecordingDate()); });
    plain([&] { return q(file.GetReleaseDate()); });
    plain([&] { return q(file.GetGenreRefinement()); });
    plain([&] { return q(file.GetFrameText("TCOM")); });
    plain([&] { return q(file.GetFrameText("TSSE")); });
    plain([&] { return q(file.GetFrameText("TPRO")); });
    plain([&] { return q(file.GetFrameText("TPUB")); });
    plain([&] { return q(file.GetFrameText("TENC")); });
    plain([&] { return q(file.GetMediaType()); });
    plain([&] { return q(file.GetMediaText()); });
    plain([&] { return q(file.GetFrameText("TCOP")); });
    plain([&] { return q(file.GetFrameText("TSOA")); });
    plain([&] { return q(file.GetFrameText("TSOT")); });
    plain([&] { return q(file.GetFrameText("TSOP")); });
    plain([&] {
        const QString cd = q(file.DiscText());
        // Only the exact text "0/0" is blanked here.
        return cd == "0/0" ? QString() : cd;
    });
    // "Pics" is set only for a file with pictures.
    ++index;
    if (index < int(columnOf.size()) && columnOf[index] >= 0)
        if (const int pictures = file.PictureCount(); pictures != 0)
            sink(columnOf[index], QString::number(pictures), false);
}

std::vector<ColumnValue> FileColumnValues(const TMP3Object& file)
{
    const QStringList& captions = FileColumnCaptions();
    std::vector<int> all(captions.size());
    // Maps each caption to itself, so the column the sink receives is also the index of its
    // caption. The entries for "Path" and "Filename" are never used, since counting starts after
    // them.
    for (int i = 0; i < int(all.size()); ++i)
        all[i] = i;
    std::vector<ColumnValue> values;
    FileColumnValues(file, all, [&](int column, const QString& text, bool fromID3v1) {
        values.push_back({captions[column], text, fromID3v1});
    });
    return values;
}
