#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_writer.h"
#include "tools/encoding/code_page.h"

#include <QString>
#include <QStringList>
#include <vector>

class TMP3Object;

// The text-encoding fix: the Latin-1 texts of a file (its ID3v1 fields and Latin-1 ID3v2 text
// and comment frames) read again in the code page they were written in, and written as Unicode
// ID3v2 frames. Nothing else in the file changes.
struct EncodingFixOptions
{
    // Auto guesses each file's code page from all its Latin-1 texts together.
    enum class Source { Auto, Given };
    // Keep leaves the ID3v1 tag's bytes alone; Refresh writes the read-again texts into it too
    // (characters Latin-1 lacks become "?", as in every ID3v1 write).
    enum class ID3v1 { Keep, Refresh };

    Source source = Source::Auto;
    CodePage page = CodePage::Windows1251; // with Source::Given
    ID3v1 id3v1 = ID3v1::Keep;
};

// One text the fix changes.
struct EncodingFixChange
{
    QString field; // a frame id ("TIT2", "COMM"), or "ID3v1 title"...
    QString from;  // as read now (Latin-1)
    QString to;
    QString source; // the text read again: from, or the ID3v1 text a new frame is made of
};

// What the fix changes in a loaded file, in the code page given or guessed (page receives it).
std::vector<EncodingFixChange> EncodingFixChanges(const TMP3Object& file,
                                                  const EncodingFixOptions& options,
                                                  CodePage* page = nullptr);
// Makes exactly those changes; a text that no longer reads as planned is left alone.
void ApplyEncodingFix(TMP3Object& file, const std::vector<EncodingFixChange>& changes);

class EncodingFix
{
public:
    struct Step
    {
        QString file;
        CodePage page = CodePage::Latin1;
        std::vector<EncodingFixChange> changes;
        QString error;
    };

    // Reads every file's tags (no audio) and says what the fix would change: the preview.
    static EncodingFix Plan(const QStringList& files, const EncodingFixOptions& options,
                            const TMP3Options& mp3, BatchProgress& progress);

    const std::vector<Step>& steps() const { return m_steps; }
    // Leaves a file out of the fix (the preview's check box).
    void Skip(std::size_t step) { m_steps.at(step).changes.clear(); }
    // Writes the previewed changes, file by file: one result per file, a stop between files.
    std::vector<FileResult> Perform(const TagWriteOptions& write, const WritabilityCheck& writable,
                                    BatchProgress& progress) const;

    static constexpr char kCommand[] = "Fixing text encoding...";

private:
    EncodingFixOptions m_options;
    std::vector<Step> m_steps;
};
