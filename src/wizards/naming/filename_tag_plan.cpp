#include "wizards/naming/filename_tag_plan.h"

#include "base/files/local_path.h"
#include "tagging/tag_writer.h"

namespace {

bool isText(int marker)
{
    return !IsNumberMarker(marker) && marker != kDefinedGenre;
}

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
        step.format = formats.size() == 1 ? formats.first() : formats.value(i);
        step.matched = MatchTemplate(step.nameText, step.format, step.fields);
        if (step.matched && transform)
            for (int m = 0; m < FilenameFields::kCount; ++m)
                if (isText(m) && !step.fields.values[std::size_t(m)].isEmpty())
                    step.fields.values[std::size_t(m)] = transform(step.fields.values[std::size_t(m)]);
        plan.m_steps.push_back(std::move(step));
    }
    return plan;
}

void FilenameTagPlan::SetValue(int index, int marker, const QString& value)
{
    if (index < 0 || index >= int(m_steps.size()) || marker < 0 ||
        marker >= FilenameFields::kCount)
        return;
    FilenameFields& fields = m_steps[std::size_t(index)].fields;
    fields.values[std::size_t(marker)] = value;
    fields.set[std::size_t(marker)] = !value.isEmpty();
}

int FilenameTagPlan::MatchedCount() const
{
    int count = 0;
    for (const Step& step : m_steps)
        count += step.matched ? 1 : 0;
    return count;
}

TagEdits FilenameTagPlan::EditsFor(const FilenameFields& fields, int fileCount)
{
    TagEdits edits;
    const auto value = [&](int marker) -> const QString& {
        return fields.values[std::size_t(marker)];
    };
    const auto has = [&](int marker) {
        return fields.set[std::size_t(marker)] && !value(marker).isEmpty();
    };
    if (has(kArtist))
        edits.Artist(value(kArtist));
    if (has(kTitle))
        edits.Title(value(kTitle));
    if (has(kAlbum))
        edits.Album(value(kAlbum));
    if (has(kComment))
        edits.Comment(value(kComment));
    if (has(kRecordingYear))
        edits.Year(value(kRecordingYear));
    if (has(kReleaseYear))
        edits.Custom(true, false, [year = value(kReleaseYear).toStdString()](TMP3Object& m) {
            m.SetReleaseYear(year);
        });
    if (has(kBPM))
        edits.Custom(true, false,
                     [bpm = value(kBPM).toStdString()](TMP3Object& m) { m.SetBPM(bpm); });
    if (has(kTrack)) {
        const int track = value(kTrack).toInt();
        edits.Custom(true, false, [track, fileCount](TMP3Object& m) {
            m.SetTrackNo(track);
            if (track > 0 && m.TrackOf() < 1)
                m.SetTrackOf(fileCount);
        });
        edits.V1Number(TagEdits::V1Field::Track, track >= 0 && track <= 255 ? track : 0);
    }
    if (has(kDisc)) {
        const int disc = value(kDisc).toInt();
        edits.Custom(true, false, [disc, fileCount](TMP3Object& m) {
            m.SetDiscNo(disc);
            if (disc > 0 && m.DiscOf() < 1)
                m.SetDiscOf(fileCount);
        });
    }
    for (int marker = 0; marker < FilenameFields::kCount; ++marker)
        if (const char* frame = frameOf(marker); frame && has(marker))
            edits.Frame(frame, value(marker));
    return edits;
}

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
            results.push_back({step.file, Result::failure(QString("%1: Format not valid (\"%2\" "
                                                                  "on \"%3\")")
                                                              .arg(step.file, step.format,
                                                                   step.nameText))});
            continue;
        }
        const TagEdits edits = EditsFor(step.fields, total);
        if (edits.empty()) {
            results.push_back({step.file, {}});
            continue;
        }
        results.push_back(writer.Write(step.file, edits));
    }
    return results;
}

QStringList FilenameFieldLines(const FilenameFields& fields)
{
    QStringList lines;
    for (int m = 0; m < FilenameFields::kCount; ++m)
        if (fields.set[std::size_t(m)] && m != kDefinedGenre)
            lines.append(FilenameFieldCaption(m) + ": " + fields.values[std::size_t(m)]);
    return lines;
}

Result PrepareCachedTags(const QString& file, const TagEdits& edits, const TMP3Options& options,
                         const QString& id3v2Cache, const QString& id3v1Cache)
{
    TMP3Object m(options);
    if (Status loaded = m.LoadFromFile(LocalPath(file), false); !loaded)
        return Result::from(loaded);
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
