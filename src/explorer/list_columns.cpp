#include "explorer/list_columns.h"

#include "tags/mp3/mp3_object.h"

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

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

const QStringList& DefaultFileColumns()
{
    static const QStringList columns = {"Artist", "Title",   "Album",     "Track",
                                        "Length", "Bitrate", "Rec.Year",  "Genre",
                                        "Size",   "Enc. Type", "Frequency", "Comment(s)"};
    return columns;
}

std::vector<ColumnValue> FileColumnValues(const TMP3Object& file)
{
    std::vector<ColumnValue> values;
    values.reserve(36);
    auto plain = [&](const char* caption, const QString& text) {
        values.push_back({QString::fromLatin1(caption), text, false});
    };
    auto listed = [&](const char* caption, auto getter) {
        bool fromV1 = false;
        const std::string text = (file.*getter)(fromV1);
        values.push_back({QString::fromLatin1(caption), q(text), fromV1});
    };

    plain("Tags", TagSetText(file.HasID3v2(), file.HasID3v1(), file.HasLyrics3()));
    plain("Size", q(file.FileSizeMBText()));
    plain("Bitrate", q(file.BitrateValue()));
    plain("Enc. Type", q(file.EncodingShort()));
    plain("Frequency", q(file.FrequencyValue()));
    plain("Length", q(file.LengthValue()));
    listed("Artist", &TMP3Object::GetListArtist);
    listed("Title", &TMP3Object::GetListTitle);
    listed("Album", &TMP3Object::GetListAlbum);
    listed("Rec.Year", &TMP3Object::GetListYear);
    listed("Genre", &TMP3Object::GetListGenre);
    {
        bool fromV1 = false;
        QString track = q(file.GetListTrack(fromV1));
        static const QStringList empty = {"0/0", "/0", "00/0", "0", "00", "00/00"};
        if (empty.contains(track))
            track.clear();
        values.push_back({"Track", track, fromV1 && !track.isEmpty()});
    }
    listed("Comment(s)", &TMP3Object::GetListComment);
    plain("Subtitle", q(file.GetFrameText("TIT3")));
    plain("Remix", q(file.GetFrameText("TPE4")));
    plain("BPM", q(file.GetBPM()));
    plain("Rel.Year", q(file.GetReleaseYear()));
    plain("Org.Year", q(file.GetOriginalYear()));
    plain("Org.Date", q(file.GetOriginalDate()));
    plain("Rec.Date", q(file.GetRecordingDate()));
    plain("Rel.Date", q(file.GetReleaseDate()));
    plain("Defined Genre", q(file.GetGenreRefinement()));
    plain("Composer", q(file.GetFrameText("TCOM")));
    plain("Software.Set", q(file.GetFrameText("TSSE")));
    plain("Produced", q(file.GetFrameText("TPRO")));
    plain("Publisher", q(file.GetFrameText("TPUB")));
    plain("Encoded By", q(file.GetFrameText("TENC")));
    plain("Media", q(file.GetMediaType()));
    plain("Defined Media", q(file.GetMediaText()));
    plain("Copyright", q(file.GetFrameText("TCOP")));
    plain("Album Sort Order", q(file.GetFrameText("TSOA")));
    plain("Title Sort Order", q(file.GetFrameText("TSOT")));
    plain("Artist Sort Order", q(file.GetFrameText("TSOP")));
    {
        QString cd = q(file.DiscText());
        if (cd == "0/0")
            cd.clear();
        plain("CD", cd);
    }
    if (const int pictures = file.PictureCount(); pictures != 0)
        plain("Pics", QString::number(pictures));
    return values;
}
