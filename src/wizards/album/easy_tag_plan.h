#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "tagging/tag_edits.h"
#include "tagging/tag_writer.h"

#include <QStringList>
#include <array>
#include <vector>

// The fields of the easy tag wizard in their row order; a field's code is its row + 2.
enum class EasyField {
    Artist,
    Album,
    Title,
    Subtitle,
    Remix,
    Composer,
    Copyright,
    Publisher,
    MainGenre,
    SubGenre,
    Media,
    EncodedBy,
    EncodedUsing,
    Year,
};
inline constexpr int kEasyFieldCount = 14;

struct EasyFieldInfo {
    const char* text;        // the row on page one
    const char* setting;     // its boolean in "Tag Editors/Easy Tagger"; empty for none
    const char* label;       // page two's label, empty for none
    const char* sameText;    // page two's "same" box
    const char* history;     // the value history table; empty for none
    const char* column;      // the preview column
    const char* pageTitle;   // the per-track page's title
    const char* frame;       // the ID3v2 frame; empty when none is written
    bool pickOnly;           // genre and media names only
};

const EasyFieldInfo& EasyFieldTable(EasyField field);
inline EasyField EasyFieldAt(int row) { return EasyField(row); }
inline int EasyFieldCode(EasyField field) { return int(field) + 2; }

// The step list of the wizard: 0 (field choice), 1 (common values), the codes of the chosen
// fields, 99 (preview), 100 (finish).
std::vector<int> EasySteps(const std::vector<EasyField>& chosen);
// "Easy tag wizard - Step 3/6".
QString EasyStepHeader(int position, int stepCount);

// Line i of a text file for row i, for as many rows as there are; rows without a line are
// empty, further lines are ignored. Lines may end in "\n" or "\r\n"; UTF-8, else Latin-1.
QStringList ImportLines(const QByteArray& fileBytes, int rows);
// Reads the file; false with the reason when it cannot be opened.
bool ReadImportFile(const QString& path, int rows, QStringList& lines, QString& error);

// The values of every field for every track, and what is written.
class EasyTagPlan
{
public:
    explicit EasyTagPlan(int tracks = 0);

    int Tracks() const { return m_tracks; }
    QString Value(EasyField field, int track) const;
    void SetValue(EasyField field, int track, const QString& text);
    // Every track gets text (the "same" box of page two).
    void SetAll(EasyField field, const QString& text);
    QStringList Values(EasyField field) const;

    std::vector<EasyField> chosen;
    bool writeID3v2 = true; // "Save ID3 v2.3.0"
    bool writeID3v1 = true; // "Save ID3 v1.1"

    // What track k (0-based) receives: the chosen fields (an empty one removes its frame), the
    // track number k + 1 of all and the tagging time in the ID3v2 tag; title, artist, album,
    // year, remix (as the comment) of the chosen fields and the track number in the ID3v1 tag.
    // Frames and ID3v1 fields of fields not chosen stay as they are.
    TagEdits Edits(int track) const;

    std::vector<FileResult> Perform(const QStringList& files, const TagWriteOptions& options,
                                    const WritabilityCheck& writable,
                                    BatchProgress& progress) const;

private:
    bool isChosen(EasyField field) const;
    int m_tracks;
    std::array<QStringList, kEasyFieldCount> m_values;
};
