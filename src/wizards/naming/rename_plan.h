#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tags/mp3/mp3_object.h"
#include "tools/illegal_chars.h"
#include "wizards/naming/rename_template.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TParseObject;

struct RenameOptions
{
    TRenameTemplate format;
    IllegalCharOptions illegal;
    TMP3Options mp3;
};

// The new name of a file read with its tags, without extension: the template's rows over the
// file's values, numbers padded and empty fields left out or filled as the template says, and
// the characters names cannot hold replaced or dropped.
QString BuildNewName(const TMP3Object& file, const QString& fileName, const TRenameTemplate& format,
                     const IllegalCharOptions& illegal, TParseObject& parser);
// The same, reading the file first; false with the reason when it cannot be read.
bool BuildNewName(const QString& fileName, const RenameOptions& options, QString& name,
                  QString& error);

// Why a text cannot be the name of a file inside its folder (empty, "." or "..", a "/", a NUL,
// more than 255 bytes), or empty when it can.
QString FileNameProblem(const QString& name);

// A batch of renames inside the files' own folders. The plan is checked as a whole: a name that
// cannot be a file name, two files given the same name, or a name taken by a file that stays
// where it is are reported and those files skipped; nothing is ever overwritten. Names passed
// along a chain (a -> b while b -> c) or round a cycle (a -> b while b -> a, or a change of
// letter case on a file system that ignores case) are performed in an order, through a
// temporary name where needed, so that every file ends where the plan says, and a failure
// leaves each file under its old name or its new one.
class RenamePlan
{
public:
    struct Step
    {
        QString file;    // the full path
        int row = -1;    // the list row the file came from
        QString folder;  // with a trailing "/"
        QString oldName; // with extension
        QString newName; // with extension
        enum class Note { None, Unreadable, Unchanged, Invalid, Duplicate, Taken } note = Note::None;
        QString problem; // why the file will be skipped
        // The file as its tags were read: size (-1: not read), modification time, inode.
        std::int64_t readSize = -1;
        std::int64_t readModified = 0;
        std::uint64_t readInode = 0;
        QString target() const { return folder + newName; }
        bool moves() const { return note == Note::None; }
    };

    // Reads every file's tags and builds its new name (plus its own extension).
    static RenamePlan Plan(const QStringList& files, const QList<int>& rows,
                           const RenameOptions& options, BatchProgress* progress = nullptr);
    // A plan over names given by the caller (tests, edited names).
    static RenamePlan FromNames(const QStringList& files, const QStringList& newNames);

    const std::vector<Step>& steps() const { return m_steps; }
    // A name corrected by the user; the whole plan is checked again.
    void SetNewName(int index, const QString& name);
    int MovingCount() const;

    // Renames the files, "File %d of %d" per file; a stop ends the batch between files (never
    // inside a cycle). One result per step, in plan order; renamed gets each file that reached
    // its new name.
    std::vector<FileResult> Perform(
        BatchProgress& progress,
        const std::function<void(int row, const QString& newFile)>& renamed = {}) const;

private:
    void check();
    std::vector<Step> m_steps;
    // The step whose present file holds a step's target (a chain or cycle), or -1.
    std::vector<int> m_occupant;
};
