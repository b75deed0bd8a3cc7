/*
 * Turns a looked-up disc into editable rows, and rows into tag edits written to files.
 * RowsFromDisc fills one row per track, CheckTrackCount compares the number of files with the
 * number of tracks, and WriteAlbumRows pairs file i with row i and passes each row through
 * AlbumRowEdits. The pairing is by position alone, so files and rows must be in the same order.
 */
#include "album_rows.h"

#include "tags/mp3/mp3_object.h"

std::vector<AlbumRow> RowsFromDisc(const DiscInfo& disc,
                                   const std::function<QString(const QString&)>& transform)
{
    // An empty std::function would throw when called, so without a transform the text passes
    // through unchanged.
    auto pass = [&](const QString& text) { return transform ? transform(text) : text; };
    std::vector<AlbumRow> rows;
    for (int i = 0; i < disc.TrackCount(); ++i) {
        AlbumRow row;
        row.artist = pass(disc.TrackArtist(i));
        // Year and BPM bypass the transform. Subtitle, remix and genre are not set here and stay
        // empty, which AlbumRowEdits takes as "keep the file's value".
        row.year = disc.TrackYear(i);
        row.copyright = pass(disc.TrackCopyright(i));
        row.title = pass(disc.tracks[size_t(i)].title);
        row.bpm = disc.tracks[size_t(i)].bpm;
        rows.push_back(row);
    }
    return rows;
}

Result CheckTrackCount(int files, const DiscInfo& disc)
{
    if (files == disc.TrackCount())
        return Result();
    // With 11 files and a disc of 12 tracks the caller gets this failure plus a note naming both
    // counts and the album.
    Result r = Result::failure("The number of files selected does not match the number of files "
                               "on the disc. Aborting!");
    r.note(QString("%1 file(s) are selected; \"%2\" has %3 track(s).")
               .arg(files)
               .arg(disc.album)
               .arg(disc.TrackCount()));
    return r;
}

TagEdits AlbumRowEdits(const AlbumRow& row, const QString& album)
{
    TagEdits edits;
    if (!row.artist.isEmpty())
        edits.Artist(row.artist);
    if (!row.title.isEmpty())
        edits.Title(row.title);
    if (!row.subtitle.isEmpty())
        edits.Frame("TIT3", row.subtitle);
    if (!row.remix.isEmpty())
        edits.Frame("TPE4", row.remix);
    if (!row.genre.isEmpty())
        edits.Genre(row.genre);
    if (!row.copyright.isEmpty())
        edits.Frame("TCOP", row.copyright);
    // The lambda holds its own copy of the BPM text, so the edit does not depend on the row still
    // existing when it runs.
    if (!row.bpm.isEmpty())
        edits.Custom(true, false,
                     [bpm = row.bpm.toStdString()](TMP3Object& m) { m.SetBPM(bpm); });
    if (!album.isEmpty())
        edits.Album(album);
    edits.Custom(true, false, [](TMP3Object& m) { m.SetMediaType("CD"); });
    return edits;
}

std::vector<FileResult> WriteAlbumRows(const QStringList& files, const std::vector<AlbumRow>& rows,
                                       const QString& album, const TagWriteOptions& options,
                                       const WritabilityCheck& writable, BatchProgress& progress)
{
    const TagWriter writer(options, writable);
    std::vector<FileResult> results;
    progress.SetCommand("Saving tags...");
    progress.SetMaximum(int(files.size()));
    // Stops at the shorter of the two lists, so neither index can run past its end.
    for (int i = 0; i < files.size() && i < int(rows.size()); ++i) {
        // Asked between files only: a file already begun is finished, and the results then cover
        // just the files handled so far.
        if (progress.StopRequested())
            break;
        progress.StepFile(i + 1, int(files.size()));
        results.push_back(writer.Write(files[i], AlbumRowEdits(rows[size_t(i)], album)));
    }
    return results;
}
