#include "wizards/naming/ui/filename_to_tag_fields.h"

#include "tags/mp3/mp3_object.h"

#include <QRegularExpression>

namespace filenametotag {

using F = SimpleField;

bool inBothTags(SimpleField field)
{
    return field == F::Artist || field == F::Title || field == F::Comment || field == F::Album ||
           field == F::Genre || field == F::RecordingYear || field == F::Track;
}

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

// A masked date or tempo with no digit other than 0: no value.
bool isBlankMask(const QString& text)
{
    static const QRegularExpression blank("^[0 .,:-]*$");
    return blank.match(text).hasMatch();
}

QStringList sortedNames(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& name : list)
        out.append(QString::fromStdString(name));
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The file's own value of a field, as the field shows it.
QString ownValue(const TMP3Object& m, SimpleField field)
{
    const auto q = [](const std::string& s) { return QString::fromStdString(s).trimmed(); };
    switch (field) {
    case F::Artist:
        return q(m.GetArtist());
    case F::Title:
        return q(m.GetTitle());
    case F::Subtitle:
        return q(m.GetFrameText("TIT3"));
    case F::Remix:
        return q(m.GetFrameText("TPE4"));
    case F::TitleSort:
        return q(m.GetFrameText("TSOT"));
    case F::Comment:
        return q(m.GetComment());
    case F::Album:
        return q(m.GetAlbum());
    case F::Media:
        return q(m.GetMediaType());
    case F::Genre:
        return m.HasID3v2() ? q(m.GetGenreText()) : q(m.GetV1GenreName());
    case F::DefinedGenre:
        return q(m.GetGenreRefinement());
    case F::RecordingYear:
        return q(m.GetYear());
    case F::RecordingDate:
        return q(m.GetRecordingDate());
    case F::ReleaseYear:
        return q(m.GetReleaseYear());
    case F::ReleaseDate:
        return q(m.GetReleaseDate());
    case F::Track: {
        const int n = m.HasID3v2() ? m.TrackNo() : m.GetV1Track() == 255 ? 0 : m.GetV1Track();
        const int of = m.HasID3v2() ? m.TrackOf() : 0;
        return n > 0 || of > 0 ? QString("%1/%2").arg(n).arg(of) : QString();
    }
    case F::Disc:
        return m.DiscNo() > 0 || m.DiscOf() > 0 ? QString("%1/%2").arg(m.DiscNo()).arg(m.DiscOf())
                                                : QString();
    case F::BPM:
        return q(m.GetBPM());
    case F::EncodedBy:
        return q(m.GetFrameText("TENC"));
    case F::SoftwareSettings:
        return q(m.GetFrameText("TSSE"));
    case F::Copyright:
        return q(m.GetFrameText("TCOP"));
    case F::Publisher:
        return q(m.GetFrameText("TPUB"));
    case F::Produced:
        return q(m.GetFrameText("TPRO"));
    }
    return {};
}

int markerOf(SimpleField field)
{
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.field == field)
            return spec.marker;
    return -1;
}

} // namespace filenametotag
