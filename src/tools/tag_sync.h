#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_edits.h"
#include "tagging/tag_writer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TMP3Object;

// The tag sync: the basic fields of one tag kind copied into the other. Each file's change is
// worked out from what it holds; a file whose target tag would come out the same is not written.
struct TagSyncOptions {
    enum class Direction { ID3v1ToID3v2 = 0, ID3v2ToID3v1 = 1 };
    // "Leave unchanged" (only a file without the target tag gets one), "Insert data only in
    // empty fields", "Always overwrite".
    enum class Existing { Keep = 0, FillEmpty = 1, Overwrite = 2 };
    enum Field { Title = 0, Artist = 1, Album = 2, Year = 3, Genre = 4, Comment = 5, Track = 6 };

    Direction direction = Direction::ID3v1ToID3v2;
    Existing existing = Existing::Keep;
    bool allFields = true;
    QList<int> fields; // with allFields false: the Field entries chosen
    // Run over the copied title, artist and album (the "Capitalizer" box); none when empty.
    std::function<QString(const QString&)> transform;

    bool copies(Field field) const { return allFields || fields.contains(field); }
};

// "Title", "Artist", "Album", "Year", "Genre", "Comment", "Track".
const QStringList& TagSyncFields();

// One field the copy changes in a file.
struct TagSyncChange {
    QString field; // e.g. "ID3v1 title", "TIT2", "ID3v1 tag added"
    QString from;
    QString to;
};

// What the copy changes in the loaded file; empty when nothing.
std::vector<TagSyncChange> TagSyncChanges(const TMP3Object& file, const TagSyncOptions& options);
// Makes those changes in the object.
void ApplyTagSync(TMP3Object& file, const TagSyncOptions& options);

class TagSync
{
public:
    struct Step {
        QString file;
        std::vector<TagSyncChange> changes;
        QString error;
    };

    TagSync(QStringList files, TagSyncOptions options)
        : m_files(std::move(files)), m_options(std::move(options))
    {
    }
    // Reads every file's tags (no audio) and says what the copy changes.
    static TagSync Plan(const QStringList& files, const TagSyncOptions& options,
                        const TMP3Options& mp3);

    const std::vector<Step>& steps() const { return m_steps; }
    TagEdits Edits() const;
    std::vector<FileResult> Perform(const TagWriteOptions& write, const WritabilityCheck& writable,
                                    BatchProgress& progress) const;

private:
    QStringList m_files;
    TagSyncOptions m_options;
    std::vector<Step> m_steps;
};
