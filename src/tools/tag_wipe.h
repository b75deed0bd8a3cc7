#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_edits.h"
#include "tagging/tag_writer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The tag wipe: whole tags, or chosen fields of them, taken away from files. Built as edits
// that apply to a file only where it holds what they take away, so a file keeps every tag and
// frame the user did not choose byte for byte, and a file with nothing to take is not written.
struct TagWipeOptions {
    enum class Mode { Keep, RemoveTag, RemoveFields };
    Mode id3v1 = Mode::Keep;
    Mode id3v2 = Mode::Keep;
    Mode lyrics3 = Mode::Keep;
    // Indexes into the field lists below.
    QList<int> id3v1Fields;
    QList<int> id3v2Fields;
    QList<int> lyrics3Fields;

    bool any() const
    {
        return id3v1 != Mode::Keep || id3v2 != Mode::Keep || lyrics3 != Mode::Keep;
    }
};

// "Artist", "Title", "Album", "Year", "Track", "Genre", "Comment".
const QStringList& TagWipeID3v1Fields();
// The 59 entries of the ID3v2 page, "Lead Artist" to "Encoded Date".
const QStringList& TagWipeID3v2Fields();
// The frame ids an ID3v2 entry removes (every frame of each id): the version 4 id, and the
// version 3 form where the file may hold that instead.
QStringList TagWipeID3v2FrameIds(int entry);
// "Lyrics/Text", "Artist", "Album", "Title", "Lyrics Author", "Additional Information",
// "Linked Images".
const QStringList& TagWipeLyrics3Fields();

// An entry of a field list named as the command line takes it: lower case, spaces and
// slashes as "-" ("lead-artist", "lyrics-text"); -1 when no entry has that name.
int TagWipeFieldByName(const QStringList& fields, const QString& name);

class TagWipe
{
public:
    // What will happen to one file.
    struct Step {
        QString file;
        QStringList actions; // e.g. "ID3v1 tag removed", "ID3v2 frames removed: COMM, APIC"
        QString error;       // the file could not be read
    };

    TagWipe(QStringList files, TagWipeOptions options)
        : m_files(std::move(files)), m_options(std::move(options))
    {
    }
    // Reads every file's tags (no audio) and says what the wipe takes from it.
    static TagWipe Plan(const QStringList& files, const TagWipeOptions& options,
                        const TMP3Options& mp3);

    const std::vector<Step>& steps() const { return m_steps; }
    const TagWipeOptions& options() const { return m_options; }
    // The edits that do it; each applies only where the file holds what it takes away.
    TagEdits Edits() const;

    // Writes the files through the tag writer, "Deleting tags..." and "File %d of %d" as it
    // goes; a file that cannot be written now gets "Orvane was unable to delete the tags for
    // file: ..." and the batch goes on.
    std::vector<FileResult> Perform(const TagWriteOptions& write, const WritabilityCheck& writable,
                                    BatchProgress& progress) const;

private:
    TagWipe() = default;
    QStringList m_files;
    TagWipeOptions m_options;
    std::vector<Step> m_steps;
};
