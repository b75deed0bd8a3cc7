/*
 * Copies values between the ID3v2 and ID3v1 fields of one AteValues in place; no tag or file is
 * touched here. Plain texts go through setText, which leaves the save mark alone, while years and
 * tracks go through setMarked, which sets it. The two copies towards ID3v1 differ in what an empty
 * text does: CopyID3v2ToID3v1 overwrites the old text with it, AutoCopyID3v2ToID3v1 keeps the old
 * text.
 */
#include "explorer/ate_copy.h"

namespace {

using F = AteField;

constexpr int kV1TextWidth = 30;
constexpr int kV1CommentWidth = 28;

QString firstCommentText(const AteValues& v)
{
    const auto& rows = v.List(AteList::Comments);
    return rows.empty() ? QString() : rows.front().Text("text").trimmed();
}

int trackNumber(const AteFieldValue& track)
{
    // "5/12" gives 5; an empty or non-numeric first part gives 0, which the callers take as no
    // track.
    return track.text.split('/').value(0).toInt();
}

void setText(AteValues& v, F field, const QString& text, int width, bool onlyNonEmpty)
{
    if (onlyNonEmpty && text.isEmpty())
        return;
    v[field].text = text.left(width);
}

void setMarked(AteValues& v, F field, const QString& text)
{
    v[field] = {text, !text.isEmpty()};
}

} // namespace

void CopyID3v2ToID3v1(AteValues& v, bool remixAsComment)
{
    setText(v, F::V1Title, v[F::Title].text, kV1TextWidth, false);
    setText(v, F::V1Artist, v[F::LeadArtist].text, kV1TextWidth, false);
    setText(v, F::V1Album, v[F::Album].text, kV1TextWidth, false);
    // An unmarked release year leaves the ID3v1 year as it was; a marked but empty one clears both
    // its text and its mark.
    if (v[F::ReleaseYear].save)
        setMarked(v, F::V1Year, v[F::ReleaseYear].text);
    if (v[F::Track].save && trackNumber(v[F::Track]) > 0)
        setMarked(v, F::V1Track, QString::number(trackNumber(v[F::Track])));
    v[F::V1Genre].text = v[F::Genre].text;
    setText(v, F::V1Comment, remixAsComment ? v[F::Remix].text : firstCommentText(v),
            kV1CommentWidth, false);
}

void AutoCopyID3v2ToID3v1(AteValues& v)
{
    setText(v, F::V1Title, v[F::Title].text, kV1TextWidth, true);
    setText(v, F::V1Artist, v[F::LeadArtist].text, kV1TextWidth, true);
    setText(v, F::V1Album, v[F::Album].text, kV1TextWidth, true);
    if (!v[F::RecordingYear].text.isEmpty())
        setMarked(v, F::V1Year, v[F::RecordingYear].text);
    if (trackNumber(v[F::Track]) > 0)
        setMarked(v, F::V1Track, QString::number(trackNumber(v[F::Track])));
    if (!v[F::Genre].text.isEmpty())
        v[F::V1Genre].text = v[F::Genre].text;
    setText(v, F::V1Comment, firstCommentText(v), kV1CommentWidth, true);
}

void CopyID3v1ToID3v2(AteValues& v)
{
    v[F::Title].text = v[F::V1Title].text;
    v[F::LeadArtist].text = v[F::V1Artist].text;
    v[F::Album].text = v[F::V1Album].text;
    setMarked(v, F::ReleaseYear, v[F::V1Year].text);
    const int track = v[F::V1Track].text.toInt();
    if (track > 0) {
        // The total of the ID3v2 track survives: ID3v1 track 3 over "7/12" gives "3/12", over a
        // plain "7" it gives "3".
        const QString total = v[F::Track].text.section('/', 1, 1);
        setMarked(v, F::Track,
                  total.toInt() > 0 ? QString("%1/%2").arg(track).arg(total)
                                    : QString::number(track));
    }
    v[F::Genre].text = v[F::V1Genre].text;
    const QString comment = v[F::V1Comment].text.trimmed();
    if (!comment.isEmpty()) {
        // Existing comment rows stay as they are; each copy appends another row.
        AteRow row = AteRow::New("COMM");
        row.SetValue("language", id3v2desc::FieldValue::Text("eng"));
        row.SetValue("description", id3v2desc::FieldValue::Text("Autoconverted from ID3v1.1 tag"));
        row.SetValue("text", id3v2desc::FieldValue::Text(comment.toStdString()));
        v.List(AteList::Comments).push_back(std::move(row));
    }
}
