/*
 * Turns a batch of file names into tag edits and has them written. Plan matches each name and
 * keeps one step per file, SetValue and UnsetValue correct single values, and Perform passes a
 * matched step's fields through EditsFor to the writer. In those fields the set flag decides
 * whether a field is touched, while a set but empty value means removal. PrepareCachedTags takes
 * ready edits and applies them to a loaded copy, saving the result to cache files instead of the
 * source.
 */
#include "wizards/naming/filename_tag_plan.h"

#include "base/files/local_path.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"

namespace {

// Decides which values the transform may change; number markers are left out so their digits stay
// as matched.
bool isText(int marker)
{
    return !IsNumberMarker(marker) && marker != kDefinedGenre;
}

// Covers the markers whose value goes unchanged into one text frame. The others give nullptr,
// because EditsFor handles them separately or, for kDefinedGenre, takes the value from the extras.
const char* frameOf(int marker)
{
    switch (marker) {
    case kSubtitle:
        return "TIT3";
    case kRemix:
        return "TPE4";
    case kTitleSort:
        return "TSOT";
    case kEncodedBy:
        return "TENC";
    case kSoftware:
        return "TSSE";
    case kCopyright:
        return "TCOP";
    case kPublisher:
        return "TPUB";
    case kProduced:
        return "TPRO";
    default:
        return nullptr;
    }
}

} // namespace

// Unmatched files get a step too, so a step's index is the file's index in the list, which
// SetValue and UnsetValue rely on.
FilenameTagPlan FilenameTagPlan::Plan(const QStringList& files, const QList<int>& rows,
                                      const QStringList& formats, bool useFullPath,
                                      const TextTransform& transform)
{
    FilenameTagPlan plan;
    plan.m_steps.reserve(std::size_t(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        Step step;
        step.file = files[i];
        step.row = i < rows.size() ? rows[i] : -1;
        step.nameText = NameText(step.file, useFullPath);
        // With several formats, value(i) gives an empty string past the end of the list, and an
        // empty format never matches, so a file without a format ends up unmatched.
        step.format = formats.size() == 1 ? formats.first() : formats.value(i);
        step.matched = MatchTemplate(step.nameText, step.format, step.fields);
        for (int m = 0; m < FilenameFields::kCount; ++m) {
            QString& value = step.fields.values[std::size_t(m)];
            // A marker that took nothing from the name (one at its end) leaves the field as
            // the file has it: only the user empties a field on purpose.
            if (value.isEmpty())
                step.fields.set[std::size_t(m)] = false;
            else if (transform && isText(m))
                value = transform(value);
        }
        plan.m_steps.push_back(std::move(step));
    }
    return plan;
}

// The value is stored as given, without the transform or the decimal check of the match. The
// step's matched flag does not change, so Perform still reports an unmatched step as a failure
// after a correction.
void FilenameTagPlan::SetValue(int index, int marker, const QString& value)
{
    if (index < 0 || index >= int(m_steps.size()) || marker < 0 || marker >= FilenameFields::kCount)
        return;
    FilenameFields& fields = m_steps[std::size_t(index)].fields;
    fields.values[std::size_t(marker)] = value;
    fields.set[std::size_t(marker)] = true;
}

void FilenameTagPlan::UnsetValue(int index, int marker)
{
    if (index < 0 || index >= int(m_steps.size()) || marker < 0 || marker >= FilenameFields::kCount)
        return;
    FilenameFields& fields = m_steps[std::size_t(index)].fields;
    fields.values[std::size_t(marker)].clear();
    fields.set[std::size_t(marker)] = false;
}

int FilenameTagPlan::MatchedCount() const
{
    int count = 0;
    for (const Step& step : m_steps)
        count += step.matched ? 1 : 0;
    return count;
}

// Only collects edits; no file is read here. The lambdas run later, when the edits are applied to
// a loaded tag object, so they capture their values by copy and look up what the file already
// holds at that moment.
TagEdits FilenameTagPlan::EditsFor(const FilenameFields& fields, int fileCount,
                                   const FilenameExtraFields& extras)
{
    TagEdits edits;
    const auto value = [&](int marker) -> const QString& {
        return fields.values[std::size_t(marker)];
    };
    const auto has = [&](int marker) { return fields.set[std::size_t(marker)]; };
    // Artist, title, album and comment: an empty text takes the frame and the ID3v1 field away.
    if (has(kArtist))
        edits.Artist(value(kArtist));
    if (has(kTitle))
        edits.Title(value(kTitle));
    if (has(kAlbum))
        edits.Album(value(kAlbum));
    if (has(kComment))
        edits.Comment(value(kComment));
    if (has(kRecordingYear)) {
        // The year also has an ID3v1 field, which is cleared along with the frame. The release
        // year below has no ID3v1 counterpart, so there only the frame goes.
        if (value(kRecordingYear).isEmpty())
            edits.RemoveFrame("TDRC").V1Number(TagEdits::V1Field::Year, 0);
        else
            edits.Year(value(kRecordingYear));
    }
    if (has(kReleaseYear)) {
        if (value(kReleaseYear).isEmpty())
            edits.RemoveFrame("TDRL");
        else
            edits.Custom(true, false, [year = value(kReleaseYear).toStdString()](TMP3Object& m) {
                m.SetReleaseYear(year);
            });
    }
    if (has(kBPM)) {
        if (value(kBPM).isEmpty())
            edits.RemoveFrame("TBPM");
        else
            edits.Custom(true, false,
                         [bpm = value(kBPM).toStdString()](TMP3Object& m) { m.SetBPM(bpm); });
    }
    // A number and its total share one frame: a number removed takes the frame, a total alone
    // changes the total of a number the file has.
    const auto position = [&](int marker, std::optional<int> total, const char* id, bool v1) {
        // An emptied number ends the work for this frame, so a total given in the extras is not
        // applied after the removal.
        if (has(marker) && value(marker).isEmpty()) {
            edits.RemoveFrame(id);
            if (v1)
                edits.V1Number(TagEdits::V1Field::Track, 0);
            return;
        }
        const bool track = marker == kTrack;
        const auto number = [track](const TMP3Object& m) {
            return track ? m.TrackNo() : m.DiscNo();
        };
        const auto of = [track](const TMP3Object& m) { return track ? m.TrackOf() : m.DiscOf(); };
        const auto setNumber = [track](TMP3Object& m, int n) {
            track ? m.SetTrackNo(n) : m.SetDiscNo(n);
        };
        const auto setOf = [track](TMP3Object& m, int n) {
            track ? m.SetTrackOf(n) : m.SetDiscOf(n);
        };
        if (has(marker)) {
            // Leading zeros drop out, so "03" gives 3. Text that is no valid int gives 0, and with
            // 0 no total is filled in from fileCount.
            const int n = value(marker).toInt();
            // The total is looked up after the number is set. With track 3 in a batch of 12 and no
            // total in the extras, a file without a total gets 3 of 12, while one that already has
            // 10 keeps 10. A total in the extras wins over both.
            edits.Custom(true, false, [=](TMP3Object& m) {
                setNumber(m, n);
                if (total)
                    setOf(m, *total);
                else if (n > 0 && of(m) < 1)
                    setOf(m, fileCount);
            });
            // The ID3v1 track is a single byte, so a number outside 0 to 255, such as 300, is
            // stored there as 0.
            if (v1)
                edits.V1Number(TagEdits::V1Field::Track, n >= 0 && n <= 255 ? n : 0);
        } else if (total) {
            // A total alone is written only where the file already has a number or a total, so it
            // does not create the frame in files without either.
            edits.Custom(true, false, [=](TMP3Object& m) {
                if (number(m) > 0 || of(m) > 0)
                    setOf(m, *total);
            });
        }
    };
    position(kTrack, extras.totalTracks, "TRCK", true);
    position(kDisc, extras.totalDiscs, "TPOS", false);
    for (int marker = 0; marker < FilenameFields::kCount; ++marker)
        if (const char* frame = frameOf(marker); frame && has(marker))
            edits.Frame(frame, value(marker)); // an empty text removes the frame
    if (extras.genre || extras.definedGenre) {
        const std::optional<std::string> name =
            extras.genre ? std::optional(extras.genre->toStdString()) : std::nullopt;
        const std::optional<std::string> refinement =
            extras.definedGenre ? std::optional(extras.definedGenre->toStdString()) : std::nullopt;
        // Genre name and refinement share one frame, so the half not given is read from the file
        // and written back. With only the refinement "Live" given, a file holding "Rock" is set to
        // "Rock" and "Live". The frame is removed only when both halves are empty.
        edits.Custom(true, false, [name, refinement](TMP3Object& m) {
            const std::string n = name.value_or(m.GetGenreText());
            const std::string r = refinement.value_or(m.GetGenreRefinement());
            if (n.empty() && r.empty())
                m.RemoveFrame("TCON");
            else
                m.SetGenre(n, r);
        });
        // ID3v1 stores the genre as a number and has no place for a refinement, so a refinement
        // alone leaves that field untouched.
        if (extras.genre)
            edits.V1Number(TagEdits::V1Field::Genre,
                           TGenreObject().IndexOfName(extras.genre->toStdString()));
    }
    if (extras.media) {
        if (extras.media->isEmpty())
            edits.RemoveFrame("TMED");
        else
            edits.Custom(true, false, [media = extras.media->toStdString()](TMP3Object& m) {
                m.SetMediaType(media);
            });
    }
    const auto date = [&](const std::optional<QString>& text, bool recording) {
        if (!text)
            return;
        edits.Custom(true, false, [d = text->toStdString(), recording](TMP3Object& m) {
            // A day and month need the year of their frame; without one there is nothing to
            // date.
            const std::string year = recording ? m.GetRecordingYear() : m.GetReleaseYear();
            if (!d.empty() && year.empty())
                return;
            recording ? m.SetRecordingDate(d) : m.SetReleaseDate(d);
        });
    };
    // The dates come after the year edits because the lambda checks the year the tag object holds
    // when it runs, which may be one set from the file name.
    date(extras.recordingDate, true);
    date(extras.releaseDate, false);
    return edits;
}

// A stop is noticed before a file is begun, so the results can be fewer than the steps but keep
// their order. The number of steps, unmatched ones included, is what EditsFor receives as the file
// count.
std::vector<FileResult> FilenameTagPlan::Perform(const TagWriter& writer,
                                                 BatchProgress& progress) const
{
    std::vector<FileResult> results;
    const int total = int(m_steps.size());
    progress.SetCommand("Writing tags...");
    progress.SetMaximum(total);
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        const Step& step = m_steps[std::size_t(i)];
        progress.StepFile(i + 1, total);
        if (!step.matched) {
            // The three texts go into one arg call because it replaces in a single pass. With
            // chained calls, a marker such as "%01" inside the inserted format would be taken for
            // a placeholder.
            results.push_back(
                {step.file, Result::failure(QString("%1: Format not valid (\"%2\" "
                                                    "on \"%3\")")
                                                .arg(step.file, step.format, step.nameText))});
            continue;
        }
        const TagEdits edits = EditsFor(step.fields, total);
        // Nothing to change counts as success, and the writer is not called for the file.
        if (edits.empty()) {
            results.push_back({step.file, {}});
            continue;
        }
        results.push_back(writer.Write(step.file, edits));
    }
    return results;
}

// A field that is set but empty still gets a line, so a pending removal shows as a caption without
// a value.
QStringList FilenameFieldLines(const FilenameFields& fields)
{
    QStringList lines;
    for (int m = 0; m < FilenameFields::kCount; ++m)
        if (fields.set[std::size_t(m)] && m != kDefinedGenre)
            lines.append(FilenameFieldCaption(m) + ": " + fields.values[std::size_t(m)]);
    return lines;
}

// Both caches are saved from the same edited object. A failed load returns before a cache is
// written, but when the ID3v1 save fails the ID3v2 cache has already been saved.
Result PrepareCachedTags(const QString& file, const TagEdits& edits, const TMP3Options& options,
                         const QString& id3v2Cache, const QString& id3v1Cache)
{
    TMP3Object m(options);
    if (Status loaded = m.LoadFromFile(LocalPath(file), false); !loaded)
        return Result::from(loaded);
    // An edit is applied only if it concerns a tag whose cache was asked for; an edit for ID3v1
    // alone is skipped when only the ID3v2 cache is named.
    for (const TagEdit& edit : edits.edits())
        if ((edit.id3v2 && !id3v2Cache.isEmpty()) || (edit.id3v1 && !id3v1Cache.isEmpty()))
            edit.apply(m);
    if (!id3v2Cache.isEmpty())
        if (Status saved = m.SaveID3v2ToFile(LocalPath(id3v2Cache)); !saved)
            return Result::from(saved);
    if (!id3v1Cache.isEmpty())
        if (Status saved = m.SaveID3v1ToFile(LocalPath(id3v1Cache)); !saved)
            return Result::from(saved);
    return {};
}
