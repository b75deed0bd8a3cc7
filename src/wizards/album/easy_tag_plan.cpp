/*
 * Holds the wizard's field table, step order and text import, and turns the collected values into
 * tag edits. The plan keeps one list per field with one entry per track; SetValue and SetAll fill
 * it. Perform walks the files, asks Edits for the changes of the track with the same index and
 * hands them to a TagWriter. The public chosen list and the two write flags decide what Edits
 * produces, so they must be set before Perform runs.
 */
#include "easy_tag_plan.h"

#include "tags/mp3/mp3_object.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Indexed by the EasyField value, so the rows must stay in the order of the enumeration. The
// initialisers are positional: inserting a member in EasyFieldInfo shifts the texts of every row.
// Sub Genre has an empty frame, which makes Edits pass it over even when it is chosen.
const std::array<EasyFieldInfo, kEasyFieldCount> kFields = {{
    {"Artist", "Artist", "Artist name:", "All tracks are from the same artist", "tblArtists",
     "Artist", " Enter the artists for the tracks  ", "TPE1", false},
    {"Album", "Album", "Album name:", "All tracks are from the same album", "tblAlbums", "Album",
     " Enter the album names for the tracks  ", "TALB", false},
    {"Title", "Title", "Title:", "All titles are the same", "tblTitles", "Title",
     " Enter the track titles for the tracks  ", "TIT2", false},
    {"Subtitle", "Sub Title", "Subtitle:", "All subtitles are the same", "tblSubtitles",
     "Subtitle", " Enter the track subtitles for the tracks  ", "TIT3", false},
    {"Remix / Cover", "Remix", "", "", "tblRemixes", "Remix",
     " Enter the remix / cover versions for the tracks  ", "TPE4", false},
    {"Composer(s)", "Composer", "Composers:", "All composers are the same", "tblComposers",
     "Composer(s)", " Enter the composers for the tracks  ", "TCOM", false},
    {"Copyright(s)", "Copyright", "Copyrights:", "All tracks has same copyrights",
     "tblCopyrights", "Copyright(s)", " Enter the copyrights for the tracks  ", "TCOP", false},
    {"Publisher(s)", "Publisher", "Publisher", "All tracks has the same publishers",
     "tblCopyrights", "Publisher(s)", " Enter the publishers for the tracks  ", "TPUB", false},
    {"Main Genre", "Main Genre", "Main genre:", "All tracks has the same main genre", "",
     "Main Genre", " Enter the main genres for the tracks  ", "TCON", true},
    {"Sub Genre", "", "Sub genre:", "All tracks has the same sub genre", "", "Sub Genre",
     " Enter the sub genres for the tracks  ", "", true},
    {"Media", "Media", "Media:", "All tracks has the same media", "", "Media",
     " Enter the media for the tracks  ", "TMED", true},
    {"Encoded By", "Encoded By", "Encoded by:", "All tracks are encoded by the same person",
     "tblEncodedBy", "Encoded By", " Enter the person which encoded tracks ", "TENC", false},
    {"Encoded Using", "Encoded Using", "Encoded using:",
     "All tracks are encoded using the same software", "tblEncodedUsing", "Encoded Using",
     " Enter the encoder used to encode the tracks ", "TSSE", false},
    {"Year", "Year", "Year:", "All tracks are from the same year", "", "Year",
     " Enter the year the songs are from ", "TDRC", false},
}};

// ID3v1 years are whole numbers: "abc" gives 0.
int V1Year(const QString& text)
{
    // The whole trimmed text must be a number: " 1999 " gives 1999, but "1999-05" gives 0.
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok ? year : 0;
}

} // namespace

const EasyFieldInfo& EasyFieldTable(EasyField field)
{
    return kFields[size_t(field)];
}

std::vector<int> EasySteps(const std::vector<EasyField>& chosen)
{
    std::vector<int> steps{0, 1};
    std::vector<EasyField> ordered = chosen;
    // Steps follow the enumeration, not the order of choosing: Title then Artist gives 0, 1, 2, 4,
    // 99, 100. The caller's list is const, hence the sorted copy. A field listed twice would get
    // two steps.
    std::sort(ordered.begin(), ordered.end());
    for (EasyField f : ordered)
        steps.push_back(EasyFieldCode(f));
    steps.push_back(99);
    steps.push_back(100);
    return steps;
}

QString EasyStepHeader(int position, int stepCount)
{
    // position counts from 0, the shown step from 1. A stepCount of 0 leaves the total out.
    QString text = "Easy tag wizard - Step " + QString::number(position + 1);
    if (stepCount > 0)
        text += "/" + QString::number(stepCount);
    return text;
}

QStringList ImportLines(const QByteArray& fileBytes, int rows)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray bytes = fileBytes;
    // The byte order mark is removed before decoding, so that it cannot end up in the first row's
    // value, in the Latin-1 reading either.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The decoder does its work when its result is converted to QString, so hasError must be asked
    // after this line, and the type must not become auto.
    QString text = utf8.decode(bytes);
    // One invalid sequence makes the whole file Latin-1, which accepts every byte; the two
    // encodings are never mixed within a file.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines = text.split('\n');
    // A final line break ends the last line; it starts no further one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList out;
    for (int i = 0; i < rows; ++i) {
        // value(i) gives an empty string past the last line. With 3 rows, "a\r\nb\n" becomes "a",
        // "b" and "".
        QString line = lines.value(i);
        if (line.endsWith('\r'))
            line.chop(1);
        out << line;
    }
    return out;
}

bool ReadImportFile(const QString& path, int rows, QStringList& lines, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    lines = ImportLines(file.readAll(), rows);
    return true;
}

EasyTagPlan::EasyTagPlan(int tracks) : m_tracks(tracks)
{
    // Gives every field m_tracks empty entries. SetValue relies on this size when it indexes a
    // list after checking only the track number.
    for (QStringList& list : m_values)
        list = QStringList(tracks);
}

QString EasyTagPlan::Value(EasyField field, int track) const
{
    // A track outside the plan reads as an empty text instead of failing.
    return m_values[size_t(field)].value(track);
}

void EasyTagPlan::SetValue(EasyField field, int track, const QString& text)
{
    if (track >= 0 && track < m_tracks)
        m_values[size_t(field)][track] = text;
}

void EasyTagPlan::SetAll(EasyField field, const QString& text)
{
    for (int k = 0; k < m_tracks; ++k)
        SetValue(field, k, text);
}

QStringList EasyTagPlan::Values(EasyField field) const
{
    return m_values[size_t(field)];
}

bool EasyTagPlan::isChosen(EasyField field) const
{
    return std::find(chosen.begin(), chosen.end(), field) != chosen.end();
}

TagEdits EasyTagPlan::Edits(int track) const
{
    TagEdits edits;
    // A local copy lets the lambda below capture the number itself rather than this, so the edits
    // do not depend on the plan staying alive.
    const int n = m_tracks;
    if (writeID3v2) {
        edits.Custom(true, false, [](TMP3Object& m) { m.StampTaggingTime(); });
        for (int i = 0; i < kEasyFieldCount; ++i) {
            const EasyField f = EasyField(i);
            const std::string frame = EasyFieldTable(f).frame;
            if (!isChosen(f) || frame.empty())
                continue;
            const std::string value = Value(f, track).toStdString();
            // Field, frame and value are captured by copy because the loop variables are gone when
            // the edit is applied.
            edits.Custom(true, false, [f, frame, value](TMP3Object& m) {
                // The empty test comes first, so a cleared genre, media or year also removes its
                // frame and never reaches its own setter.
                if (value.empty())
                    m.RemoveFrame(frame);
                else if (f == EasyField::MainGenre)
                    m.SetGenre(value, "");
                else if (f == EasyField::Media)
                    m.SetMediaType(value);
                else if (f == EasyField::Year)
                    m.SetRecordingYear(value);
                else
                    m.SetFrameText(frame, value);
            });
        }
        // Numbering does not depend on the chosen fields: the first of 12 tracks gets track number
        // 1 of 12.
        edits.Custom(true, false, [track, n](TMP3Object& m) {
            m.SetTrackNo(track + 1);
            m.SetTrackOf(n);
        });
    }
    if (writeID3v1) {
        using V1 = TagEdits::V1Field;
        const std::pair<EasyField, V1> texts[] = {{EasyField::Title, V1::Title},
                                                  {EasyField::Artist, V1::Artist},
                                                  {EasyField::Remix, V1::Comment},
                                                  {EasyField::Album, V1::Album}};
        // Only these fields and the year have a place in the ID3v1 tag; other chosen fields go to
        // ID3v2 alone.
        for (const auto& [f, v1] : texts)
            if (isChosen(f))
                edits.V1Text(v1, Value(f, track));
        if (isChosen(EasyField::Year))
            edits.V1Number(V1::Year, V1Year(Value(EasyField::Year, track)));
        // ID3v1.1 stores the track number in one byte, so the 300th track is written as 255.
        edits.V1Number(V1::Track, std::clamp(track + 1, 0, 255));
    }
    return edits;
}

std::vector<FileResult> EasyTagPlan::Perform(const QStringList& files,
                                             const TagWriteOptions& options,
                                             const WritabilityCheck& writable,
                                             BatchProgress& progress) const
{
    TagWriteOptions write = options;
    // The plan's flags replace those in the caller's options, so the writer works on the same tag
    // versions for which Edits produces changes.
    write.writeID3v2 = writeID3v2;
    write.writeID3v1 = writeID3v1;
    const TagWriter writer(write, writable);
    std::vector<FileResult> results;
    progress.SetCommand("Saving tags...");
    progress.SetMaximum(int(files.size()));
    for (int k = 0; k < files.size(); ++k) {
        // Stopping takes effect between files: those already handled keep their new tags, and the
        // result list is then shorter than files. Entry k still belongs to files[k].
        if (progress.StopRequested())
            break;
        progress.StepFile(k + 1, int(files.size()));
        // The file's position is its track number, so files must have the plan's order and must
        // not outnumber its tracks. Values past the end read as empty, and Edits would remove the
        // chosen frames there.
        results.push_back(writer.Write(files[k], Edits(k)));
    }
    return results;
}
