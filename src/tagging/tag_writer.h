#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_commit.h"
#include "tagging/tag_edits.h"
#include "tags/mp3/mp3_object.h"

#include <QStringList>
#include <memory>
#include <vector>

struct TagWriteOptions {
    TMP3Options mp3;
    TagCommitOptions commit;
    bool writeID3v2 = true; // edits of a tag not written are skipped
    bool writeID3v1 = true;
};

// The one way a change reaches a file: for each file, under its save lock, load it, apply the
// edits, write the tag cache files of the tags touched and commit them (in place when they
// fit, else the safe rewrite). One result per file; a stop ends the batch between files.
class TagWriter
{
public:
    TagWriter(TagWriteOptions options, WritabilityCheck writable);

    FileResult Write(const QString& file, const TagEdits& edits) const;
    std::vector<FileResult> WriteAll(const QStringList& files, const TagEdits& edits,
                                     BatchProgress& progress) const;

private:
    struct Pending;
    Pending prepare(const QString& file, const TagEdits& edits,
                    std::unique_ptr<TagSaveSession> session) const;
    void finish(Pending& pending, const TagCommitResult& commit) const;

    TagWriteOptions m_options;
    WritabilityCheck m_writable;
};
