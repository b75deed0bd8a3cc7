#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_edits.h"
#include "wizards/naming/filename_match.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TagWriter;

// Text fields pass through this before they are shown and written (the user's text transforms
// when "Capitalizer" is checked); empty: taken as they are.
using TextTransform = std::function<QString(const QString&)>;

// The fields of the wizard's step page that no marker fills. An unset field stays as the file has
// it; an empty text (or a total of 0) takes the field away.
struct FilenameExtraFields
{
    std::optional<QString> genre; // a name of the genre table
    std::optional<QString> definedGenre;
    std::optional<QString> media;         // a name of the media-type table
    std::optional<QString> recordingDate; // "MM-DD"
    std::optional<QString> releaseDate;
    std::optional<int> totalTracks;
    std::optional<int> totalDiscs;
    bool operator==(const FilenameExtraFields&) const = default;
};

// Tags from file names for a batch: each file's name text matched against its format, the
// values shown as a preview, then written through the tagging floor. Only the fields the format
// fills are written; every other frame and field of the files stays as it is.
class FilenameTagPlan
{
public:
    struct Step
    {
        QString file;
        int row = -1;
        QString nameText;
        QString format;
        bool matched = false;
        FilenameFields fields;
    };

    // formats holds one format per file, or a single one for every file.
    static FilenameTagPlan Plan(const QStringList& files, const QList<int>& rows,
                                const QStringList& formats, bool useFullPath,
                                const TextTransform& transform = {});

    const std::vector<Step>& steps() const { return m_steps; }
    // A value corrected by the user (marker number, text); an empty text takes the field away.
    void SetValue(int index, int marker, const QString& value);
    // The user leaves a field as the file has it again.
    void UnsetValue(int index, int marker);
    int MatchedCount() const;

    // The edits one file's values make: only the fields set, a field set to an empty text
    // removed. A track or disc number above 0 keeps the file's total (or the extras' total when
    // given), or takes fileCount when the file has none.
    static TagEdits EditsFor(const FilenameFields& fields, int fileCount,
                             const FilenameExtraFields& extras = {});

    // Writes the matched files, "Writing tags..." and "File %d of %d"; a file whose name does not
    // fit its format fails with "Format not valid". One result per file; a stop ends the batch
    // between files.
    std::vector<FileResult> Perform(const TagWriter& writer, BatchProgress& progress) const;

private:
    std::vector<Step> m_steps;
};

struct TMP3Options;

// Prepares one file's new tags in its tag cache files without touching the file: the file is
// read, the edits applied, and the tags chosen written to the cache files (so that an editor can
// correct them before they are committed). Empty cache names are skipped.
Result PrepareCachedTags(const QString& file, const TagEdits& edits, const TMP3Options& options,
                         const QString& id3v2Cache, const QString& id3v1Cache);

// The fields of one file as lines "Caption: value" in marker order (the preview's text).
QStringList FilenameFieldLines(const FilenameFields& fields);
