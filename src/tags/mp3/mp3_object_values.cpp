/*
 * Reads the display values of a song from its ID3v2 and ID3v1 tags and picks or edits the one
 * comment shown to the user. Text values try ID3v2 frames first and fall back to ID3v1, mostly
 * through firstOf. The GetList methods also report through fromV1 whether the ID3v1 tag supplied
 * the value, and some plain getters call them and drop that flag. Frames that exist but are not
 * marked present are treated as missing.
 */
#include "tags/mp3/mp3_object.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/id3v2_fields.h"
#include "tags/mp3/mp3_text.h"

using namespace mp3text;

namespace {

std::string emptyForZeroYear(std::string year)
{
    return year == "0000" || year == "0" || year == "1" ? std::string() : year;
}

// Whole texts are compared, so "00/12" keeps its total while "00/00" becomes empty.
std::string emptyForZeroTrack(std::string track)
{
    for (const char* zero : {"0/0", "/0", "00/0", "0", "00", "00/00"})
        if (track == zero)
            return {};
    return track;
}

// The first of the candidates that is not empty; fromV1 tells whether it was the last one.
std::string firstOf(std::initializer_list<std::string> v2Values, const std::string& v1Value,
                    bool& fromV1)
{
    // Stays false when all values are empty, so a true flag implies a value that is not empty.
    fromV1 = false;
    for (const auto& v : v2Values)
        if (!v.empty())
            return v;
    fromV1 = !v1Value.empty();
    return v1Value;
}

} // namespace

// Handles text and URL frames; a frame of another type gives an empty string, as a missing one
// does. Several values of a text frame are joined into one string before trimming.
std::string TMP3Object::v2Text(const char* id) const
{
    TID32Frame* frame = m_id3v2->FindFrame(id);
    if (!frame || !frame->IsPresent())
        return {};
    if (auto* text = dynamic_cast<TTxtFrame*>(frame))
        return trim(id3v2fields::JoinValues(text->GetText()));
    if (auto* url = dynamic_cast<TWebFrame*>(frame))
        return trim(url->GetText());
    return {};
}

std::string TMP3Object::GetArtist() const
{
    bool fromV1 = false;
    return firstOf({v2Text("TPE1")}, m_id3v1.Artist(), fromV1);
}

std::string TMP3Object::GetTitle() const
{
    bool fromV1 = false;
    return firstOf({v2Text("TIT2")}, m_id3v1.Title(), fromV1);
}

std::string TMP3Object::GetAlbum() const
{
    bool fromV1 = false;
    return firstOf({v2Text("TALB")}, m_id3v1.Album(), fromV1);
}

std::string TMP3Object::GetYear() const
{
    bool fromV1 = false;
    return GetListYear(fromV1);
}

std::string TMP3Object::GetTrack() const
{
    bool fromV1 = false;
    return trackText(fromV1);
}

std::string TMP3Object::GetGenre() const
{
    bool fromV1 = false;
    return GetListGenre(fromV1);
}

std::string TMP3Object::GetComment() const
{
    bool fromV1 = false;
    return GetListComment(fromV1);
}

// The sort-order frame TSOP goes before TPE1 here, whereas GetArtist reads TPE1 alone. Title and
// album follow the same pattern.
std::string TMP3Object::GetListArtist(bool& fromV1) const
{
    return firstOf({v2Text("TSOP"), v2Text("TPE1")}, m_id3v1.Artist(), fromV1);
}

std::string TMP3Object::GetListTitle(bool& fromV1) const
{
    return firstOf({v2Text("TSOT"), v2Text("TIT2")}, m_id3v1.Title(), fromV1);
}

std::string TMP3Object::GetListAlbum(bool& fromV1) const
{
    return firstOf({v2Text("TSOA"), v2Text("TALB")}, m_id3v1.Album(), fromV1);
}

std::string TMP3Object::GetListYear(bool& fromV1) const
{
    std::string year = firstOf({GetRecordingYear()}, m_id3v1.Year(), fromV1);
    std::string result = emptyForZeroYear(year);
    // Blanking happens after the choice, so an ID3v1 year of "0" would otherwise leave the flag
    // true for an empty result.
    fromV1 = fromV1 && !result.empty();
    return result;
}

// With an ID3v2 tag, track 3 of 12 gives "03/12", and track 3 without a total gives "03". The
// ID3v1 tag is consulted only when there is no ID3v2 tag. There "5" becomes "05", and "255" turns
// into "0", then "00", and finally an empty text with fromV1 false.
std::string TMP3Object::trackText(bool& fromV1) const
{
    fromV1 = false;
    std::string track;
    if (HasID3v2()) {
        int total = TrackOf();
        track = twoDigits(TrackNo());
        if (total != 0)
            track += "/" + twoDigits(total);
    } else if (HasID3v1()) {
        track = GetV1TrackText();
        if (track.size() == 1)
            track.insert(track.begin(), '0');
        fromV1 = true;
    }
    track = emptyForZeroTrack(track);
    fromV1 = fromV1 && !track.empty();
    return track;
}

std::string TMP3Object::GetListTrack(bool& fromV1) const
{
    return trackText(fromV1);
}

// A refinement that is plain text is returned alone, without the genre name. The name is used by
// itself when there is no refinement, and ID3v1 is asked when both are empty.
std::string TMP3Object::GetListGenre(bool& fromV1) const
{
    fromV1 = false;
    std::string genre;
    if (HasID3v2()) {
        genre = GetGenreRefinement();
        const std::string name = GetGenreText();
        // "(17)(18)": the references after the first list further genres, shown beside it.
        auto* tcon = m_id3v2->Find<TTCONFrame>("TCON");
        if (!genre.empty() && !name.empty() && tcon && tcon->RefinementStartsWithReference())
            genre = name + std::string(id3v2fields::kValueSeparator) + genre;
        else if (genre.empty())
            genre = name;
    }
    if (genre.empty() && HasID3v1()) {
        genre = m_id3v1.GenreName();
        fromV1 = !genre.empty();
    }
    return genre;
}

// Matching is case-sensitive. "MusicMatch_" counts anywhere in the description, the iTunes names
// only as a whole or, for "iTunes_CDDB_", at the start.
bool TMP3Object::IsMachineComment(const std::string& description)
{
    const std::string_view d(description);
    return d == "iTunNORM" || d == "iTunSMPB" || d == "iTunPGAP" || d.starts_with("iTunes_CDDB_") ||
           d.find("MusicMatch_") != std::string_view::npos;
}

// A present frame without a description wins even if it comes after a described one, so the loop
// cannot stop at the first described frame. Otherwise the first described frame that is not a
// machine comment is taken, or null if there is none. The language plays no part in the choice.
TCOMMFrame* TMP3Object::UnifiedCommentFrame() const
{
    TCOMMFrame* described = nullptr;
    for (auto* frame : m_id3v2->FramesOf<TCOMMFrame>("COMM")) {
        if (!frame->IsPresent())
            continue;
        if (frame->Description().empty())
            return frame;
        if (!described && !IsMachineComment(frame->Description()))
            described = frame;
    }
    return described;
}

// Edits the same frame that GetListComment shows, so a new text replaces what the user saw. An
// empty text marks that frame as not present instead of removing it; the next lookup then skips it
// and may find another comment. Without a matching frame, an empty text adds nothing.
void TMP3Object::SetUnifiedComment(const std::string& text)
{
    if (TCOMMFrame* frame = UnifiedCommentFrame()) {
        frame->SetText(text);
        frame->SetPresent(!text.empty());
        return;
    }
    if (text.empty())
        return;
    auto& frame = m_id3v2->Append<TCOMMFrame>("COMM");
    frame.SetLanguage("eng");
    frame.SetText(text);
    frame.SetPresent(true);
}

std::string TMP3Object::GetListComment(bool& fromV1) const
{
    fromV1 = false;
    std::string comment;
    if (HasID3v2())
        if (const TCOMMFrame* frame = UnifiedCommentFrame())
            comment = frame->Text();
    if (comment.empty() && HasID3v1()) {
        comment = m_id3v1.Comment();
        fromV1 = !comment.empty();
    }
    return comment;
}

// Zero counts as no number, and only then is the ID3v1 track used.
int TMP3Object::TrackNumber() const
{
    int n = TrackNo();
    return n != 0 ? n : m_id3v1.Track();
}

int TMP3Object::TrackCount() const
{
    int total = HasID3v2() ? TrackOf() : 0;
    if (total == 0 && HasID3v1())
        total = toInt(m_id3v1.TrackText(), 0);
    return total;
}

// Disc 1 without a total gives "01/00"; only when both numbers are zero is the text empty.
std::string TMP3Object::DiscText() const
{
    if (!HasID3v2())
        return {};
    std::string text = twoDigits(DiscNo()) + "/" + twoDigits(DiscOf());
    return text == "00/00" ? std::string() : text;
}

// The text "255" is treated as no track and reported as "0".
std::string TMP3Object::GetV1TrackText() const
{
    const std::string& text = m_id3v1.TrackText();
    return text == "255" ? "0" : text;
}

// The description has to match exactly. The first present match decides, even if its text is
// empty.
std::string TMP3Object::musicMatch(const std::string& description) const
{
    for (auto* frame : m_id3v2->FramesOf<TCOMMFrame>("COMM"))
        if (frame->IsPresent() && frame->Description() == description)
            return frame->Text();
    return {};
}
