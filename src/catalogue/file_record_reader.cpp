/*
 * Builds the function that turns one audio file into a catalogue record: it loads the file through
 * TMP3Object and copies tag texts and audio properties into the record's fields.
 */
#include "catalogue/file_record_reader.h"

#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CatalogueRecordReader makeFileRecordReader(TMP3Options options)
{
    // The options are captured by value, because the returned function outlives this call. Each
    // call makes its own TMP3Object, so nothing carries over from one file to the next.
    return [options](const QString& path, CatalogueRecord& r, QString& error) {
        TMP3Object mp3(options);
        Status loaded = mp3.LoadFromFile(LocalPath(path), false);
        if (!loaded) {
            error = q(loaded.message());
            return false;
        }
        // Reset only after a successful load: a failed one leaves the caller's record as it was
        // and sets just the error, while a reused record keeps nothing from the file before.
        r = CatalogueRecord{};
        r.artist = q(mp3.GetArtist());
        r.title = q(mp3.GetTitle());
        r.subtitle = q(mp3.GetFrameText("TIT3"));
        r.album = q(mp3.GetAlbum());
        r.remix = q(mp3.GetFrameText("TPE4"));
        r.year = q(mp3.GetYear());
        r.songLength = q(mp3.LengthValue());
        r.size = mp3.FileSize();
        r.bpm = q(mp3.GetBPM());
        r.genre = q(mp3.GetGenre());
        r.tags = mp3.TagSetValue();
        r.track = q(mp3.GetTrack());
        r.cd = q(mp3.DiscText());
        r.vbr = mp3.IsVBR();
        r.bitrate = mp3.MPEG().Bitrate();
        r.frequency = mp3.MPEG().SampleRate();
        r.tempo = q(mp3.GetMMTempo());
        r.mood = q(mp3.GetMMMood());
        r.rating = q(mp3.GetMMPreference());
        r.featuredArtist = q(mp3.GetFrameText("TFEA"));
        r.artistSortFrame = q(mp3.GetFrameText("TSOP"));
        r.titleSortFrame = q(mp3.GetFrameText("TSOT"));
        r.albumSortFrame = q(mp3.GetFrameText("TSOA"));
        return true;
    };
}
