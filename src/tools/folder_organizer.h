#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tags/mp3/mp3_object.h"
#include "tools/illegal_chars.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The folder organiser: files copied or moved into folders named by their tags below a
// destination, one level per chosen field. Nothing is ever overwritten: a file whose target is
// taken is skipped and reported. A move to another file system removes the original only
// after its copy is complete.
struct FolderOrganizerOptions {
    enum class Method { Copy = 0, Move = 1 };
    QStringList levels; // field names of OrganizerFields(), in folder order
    QString destination;
    QString undefinedName = "_undefined";
    IllegalCharOptions illegal;
    Method method = Method::Copy;
};

// "Artist", "Album", "BPM", "Genre", "Mood", "Release Year".
const QStringList& OrganizerFields();
// The field of a name in any letter case ("release year", "release-year" and "year" for
// "Release Year"); empty when there is none.
QString OrganizerFieldByName(const QString& name);

// The folder name one level takes for a file: the field's value (cleaned of illegal
// characters unless it is the year), or the undefined name + " (Field)" when the value is
// empty or could not stand as one folder inside its parent ("." or "..", a "/", NUL, more
// than 255 bytes).
QString FolderLevelName(const TMP3Object& file, const QString& field,
                        const FolderOrganizerOptions& options);

class FolderOrganizer
{
public:
    struct Step {
        QString file;
        int row = -1;        // the list row the file came from
        QString folder;      // the target folder, with a trailing "/"
        QString target;      // folder + the file's name
        // Known beforehand: the file cannot be read (no target), it is in its target folder
        // already (nothing to do), or its target is taken (it will be skipped).
        enum class Note { None, Unreadable, InPlace, Taken } note = Note::None;
        QString problem;     // the text for Unreadable and Taken
    };

    // Reads every file's tags (no audio) and names its target. A target that exists, or that
    // an earlier file of the batch takes, is a problem found here already.
    static FolderOrganizer Plan(const QStringList& files, const QList<int>& rows,
                                const FolderOrganizerOptions& options, const TMP3Options& mp3);

    const std::vector<Step>& steps() const { return m_steps; }
    // The destination does not exist (nothing can be done), or empty.
    const QString& destinationProblem() const { return m_destinationProblem; }

    // Creates the folders and copies or moves the files, "File %d of %d" per file; a moved
    // file's row gets its new folder through moved. One result per file.
    std::vector<FileResult> Perform(BatchProgress& progress,
                                    const std::function<void(int row, const QString& folder)>&
                                        moved = {}) const;

private:
    FolderOrganizerOptions m_options;
    std::vector<Step> m_steps;
    QString m_destinationProblem;
};
