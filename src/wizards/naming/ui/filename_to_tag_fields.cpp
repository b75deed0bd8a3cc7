/*
 * Small lookups for showing tag fields: which group a field belongs to, its value in one file as
 * text, and its marker in kFieldSpecs. None of them keeps state, so they can be called in any
 * order.
 */
#include "wizards/naming/ui/filename_to_tag_fields.h"

#include "tags/mp3/mp3_object.h"


namespace filenametotag {

using F = SimpleField;

bool inBothTags(SimpleField field)
{
    return field == F::Artist || field == F::Title || field == F::Comment || field == F::Album ||
           field == F::Genre || field == F::RecordingYear || field == F::Track;
}

// A field not named here counts as text, so a new one that is not text must be added to the list.
bool isTextField(SimpleField field)
{
    switch (field) {
    case F::Genre:
    case F::Media:
    case F::RecordingYear:
    case F::RecordingDate:
    case F::ReleaseYear:
    case F::ReleaseDate:
    case F::Track:
    case F::Disc:
    case F::BPM:
        return false;
    default:
        return true;
    }
}

QStringList sortedNames(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& name : list)
        out.append(QString::fromStdString(name));
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The file's own value of a field, as the field shows it: the simple tag editor's, but the
// comment of any comment frame and a track or CD always as "n/m".
QString ownValue(const TMP3Object& m, SimpleField field)
{
    switch (field) {
    case F::Comment:
        return QString::fromStdString(m.GetComment()).trimmed();
    case F::Track: {
        // The ID3v2 numbers win when that tag exists; otherwise the version 1 track is used, where
        // 255 counts as none. Track 3 without a total gives 3/0, and 0 with 0 gives an empty text.
        const int n = m.HasID3v2() ? m.TrackNo() : m.GetV1Track() == 255 ? 0 : m.GetV1Track();
        const int of = m.HasID3v2() ? m.TrackOf() : 0;
        return n > 0 || of > 0 ? QString("%1/%2").arg(n).arg(of) : QString();
    }
    case F::Disc:
        return m.DiscNo() > 0 || m.DiscOf() > 0 ? QString("%1/%2").arg(m.DiscNo()).arg(m.DiscOf())
                                                : QString();
    default:
        return SimpleFieldText(m, field).trimmed();
    }
}

int markerOf(SimpleField field)
{
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.field == field)
            return spec.marker;
    return -1;
}

} // namespace filenametotag
