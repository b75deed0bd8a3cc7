#include "tags/mp3/mp3_object.h"

#include "tags/id3v2/frames/bpm_frame.h"
#include "tags/id3v2/frames/date_ext_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/media_frame.h"
#include "tags/id3v2/frames/ownership_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/id3v2/id3v2_fields.h"
#include "tags/id3v2/id3v2_version_forms.h"
#include "tags/mp3/mp3_text.h"
#include "tags/toolkit/text_codec.h"

#include <algorithm>
#include <cctype>
#include <ctime>

using namespace mp3text;

namespace {

// A frame object can sit in the tag with its present flag off, and that counts as no frame here.
// The pointer is writable even though the tag is const.
template <class T> T* present(const TID32Object& tag, const char* id)
{
    T* frame = tag.Find<T>(id);
    return frame && frame->IsPresent() ? frame : nullptr;
}

// An empty part removes its letters but not the separators around them: "YYYY-MM-DD" with the year
// 2003 alone becomes "2003--".
std::string fillDatePattern(std::string pattern, const std::string& year,
                            const std::string& month, const std::string& day)
{
    pattern = replaceAll(std::move(pattern), "YYYY", year);
    pattern = replaceAll(std::move(pattern), "MM", month);
    return replaceAll(std::move(pattern), "DD", day);
}

// Broken-down time in the computer's own time zone, not UTC. Callers must add 1900 to tm_year and
// 1 to tm_mon.
std::tm localNow()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

// The trimmed text of a version 3 frame the tag keeps as it was read (TDAT, TIME, TORY), or
// empty.
std::string keptVersion3Text(const TID32Object& tag, const char* id)
{
    const auto* frame = tag.Find<TTxtFrame>(id);
    return frame && frame->IsPresent() ? trim(frame->GetText()) : std::string();
}

// Empty text does not count as digits, although all_of alone would accept it.
bool isDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
}

// The TXXX frame that stands for a version 4 frame a version 3 tag has no room for (TDRL as
// "RELEASETIME", see TID32VersionForms), or null. It stays a TXXX when the tag is written as
// version 4 again, so it is taken for the frame in either version.
TTXXXFrame* standIn(const TID32Object& tag, std::string_view id)
{
    const std::string description = TID32VersionForms::UserTextDescriptionOf(id);
    if (description.empty())
        return nullptr;
    // The description must match exactly, and the first present match wins.
    for (auto* f : tag.FramesOf<TTXXXFrame>("TXXX"))
        if (f->IsPresent() && f->Description() == description)
            return f;
    return nullptr;
}

// The present frame of kind T with the id, else one read from its version 3 stand-in (held by
// holder), else null.
template <class T>
const T* frameOrStandIn(const TID32Object& tag, const char* id, std::unique_ptr<T>& holder)
{
    if (T* frame = present<T>(tag, id))
        return frame;
    if (const TTXXXFrame* user = standIn(tag, id)) {
        // The value is parsed by giving it to a temporary frame of kind T that is not part of the
        // tag. The result points into holder, so holder must outlive its use; it is const because
        // changes to it would never reach the tag.
        holder = std::make_unique<T>(id);
        holder->SetText(user->Value());
        return holder.get();
    }
    return nullptr;
}

std::string monthDay(const TTxtDateFrame2* frame)
{
    if (!frame)
        return {};
    std::string text = trim(frame->Month()) + "-" + trim(frame->Day());
    // Only when both parts are empty is the lone dash dropped; a month without a day still gives
    // "05-".
    return text == "-" ? std::string() : text;
}

} // namespace

std::string TMP3Object::GetFrameText(const std::string& id) const
{
    std::string text = v2Text(id.c_str());
    if (text.empty())
        if (const TTXXXFrame* user = standIn(*m_id3v2, id))
            text = trim(id3v2fields::JoinValues(user->Value()));
    return text;
}

// A change to a version 4 frame replaces what a version 3 tag kept of it in a TXXX frame. With
// keepValue the frame first takes that value (a date set without its year keeps the year).
void TMP3Object::takeInStandIn(const char* id, bool keepValue)
{
    TTXXXFrame* user = standIn(*m_id3v2, id);
    if (!user)
        return;
    TID32Frame* frame = m_id3v2->FindFrame(id);
    if (keepValue && (!frame || !frame->IsPresent())) {
        auto& text = m_id3v2->Single<TTxtFrame>(id);
        text.SetText(user->Value());
        text.SetPresent(true);
    }
    user->SetPresent(false);
}

// The object holds a version 3 year (TYER) in TDRC.
std::string TMP3Object::heldAs(const std::string& id)
{
    return id == "TYER" ? std::string("TDRC") : id;
}

void TMP3Object::SetFrameText(const std::string& givenId, const std::string& text)
{
    // The id is translated before anything else, so that "TYER" takes the TDRC path in the checks
    // below as well.
    const std::string id = heldAs(givenId);
    // Empty text means removal, so this method never leaves a present frame with empty text.
    if (text.empty()) {
        RemoveFrame(id);
        return;
    }
    takeInStandIn(id.c_str(), false);
    // A whole new recording time: no TDAT or TIME of the old one may stay beside it.
    if (id == "TDRC")
        takeInVersion3Date();
    // Ids starting with W hold links and use another frame class than text frames: "WOAR" goes
    // here, "TIT2" to the other branch. An empty id counts as text.
    if (!id.empty() && id[0] == 'W') {
        auto& frame = m_id3v2->Single<TWebFrame>(id);
        frame.SetText(text);
        frame.SetPresent(true);
    } else {
        auto& frame = m_id3v2->Single<TTxtFrame>(id);
        frame.SetText(text);
        frame.SetPresent(true);
    }
}

void TMP3Object::RemoveFrame(const std::string& givenId)
{
    const std::string id = heldAs(givenId);
    // Must go along with the frame itself, or GetFrameText would go on answering from the TXXX
    // frame.
    takeInStandIn(id.c_str(), false);
    m_id3v2->RemoveFrames(id);
    // A version 3 tag keeps day, month and time of the recording date apart from the year.
    if (id == "TDRC") {
        // Left in place, TDAT would still make GetRecordingDate return a day and month after the
        // removal.
        m_id3v2->RemoveFrames("TDAT");
        m_id3v2->RemoveFrames("TIME");
    }
}

// Folds TDAT ("DDMM") and TIME ("HHMM") into TDRC, then removes both. With TDRC "1999", TDAT
// "2503" and TIME "1430" the result is "1999-03-25T14:30".
void TMP3Object::takeInVersion3Date()
{
    auto* frame = m_id3v2->Find<TTxtDateFrame2>("TDRC");
    const std::string ddmm = keptVersion3Text(*m_id3v2, "TDAT");
    const std::string hhmm = keptVersion3Text(*m_id3v2, "TIME");
    // Merging needs a year to attach to and a TDRC without a month, so a full date already there
    // is not overwritten. TIME counts only together with a valid TDAT, since a time needs a day
    // before it.
    if (frame && frame->IsPresent() && frame->Month().empty() && !frame->Year().empty() &&
        ddmm.size() == 4 && isDigits(ddmm)) {
        std::string date = frame->Year() + "-" + ddmm.substr(2, 2) + "-" + ddmm.substr(0, 2);
        if (hhmm.size() == 4 && isDigits(hhmm))
            date += "T" + hhmm.substr(0, 2) + ":" + hhmm.substr(2, 2);
        frame->SetText(date);
    }
    // Both go even when nothing was merged: a malformed TDAT, or one beside a complete TDRC, is
    // dropped.
    m_id3v2->RemoveFrames("TDAT");
    m_id3v2->RemoveFrames("TIME");
}

TTxtDateFrame2* TMP3Object::dateFrame(const char* id) const
{
    return present<TTxtDateFrame2>(*m_id3v2, id);
}

std::string TMP3Object::GetRecordingYear() const
{
    auto* f = dateFrame("TDRC");
    return f ? trim(f->Year()) : std::string();
}

std::string TMP3Object::GetRecordingDate() const
{
    // Answers as "MM-DD". TDRC goes first; TDAT counts only when TDRC has neither month nor day,
    // or is not present.
    std::string date = monthDay(dateFrame("TDRC"));
    if (!date.empty())
        return date;
    // A version 3 tag keeps day and month apart from the year, in TDAT as "DDMM".
    const std::string ddmm = keptVersion3Text(*m_id3v2, "TDAT");
    if (ddmm.size() == 4 && isDigits(ddmm))
        return ddmm.substr(2, 2) + "-" + ddmm.substr(0, 2);
    return {};
}

std::string TMP3Object::GetReleaseYear() const
{
    std::unique_ptr<TTxtDateFrame2> holder;
    auto* f = frameOrStandIn(*m_id3v2, "TDRL", holder);
    return f ? trim(f->Year()) : std::string();
}

std::string TMP3Object::GetReleaseDate() const
{
    std::unique_ptr<TTxtDateFrame2> holder;
    return monthDay(frameOrStandIn(*m_id3v2, "TDRL", holder));
}

std::string TMP3Object::GetOriginalYear() const
{
    // A present TDOR decides alone, even when its year is empty; TORY is read only without one.
    if (auto* f = dateFrame("TDOR"))
        return trim(f->Year());
    // A version 3 tag holds the original release year in TORY.
    return keptVersion3Text(*m_id3v2, "TORY");
}

std::string TMP3Object::GetOriginalDate() const
{
    return monthDay(dateFrame("TDOR"));
}

void TMP3Object::setYearOf(const char* id, const std::string& year)
{
    takeInStandIn(id, false);
    auto& frame = m_id3v2->Single<TTxtDateFrame2>(id);
    frame.SetDate(year, "", "");
    frame.SetPresent(true);
}

void TMP3Object::setDateOf(const char* id, const std::string& date, bool alwaysPresent)
{
    takeInStandIn(id, true);
    auto& frame = m_id3v2->Single<TTxtDateFrame2>(id);
    if (!date.empty()) {
        // Positions count from 1 in "MM-DD": two characters from 1 are the month, two from 4 the
        // day, and the dash at 3 is skipped.
        frame.SetMonthDay(midChars(date, 1, 2), midChars(date, 4, 2));
        frame.SetPresent(true);
        return;
    }
    // An empty date removes month and day but keeps the year. Without a year nothing is left, so
    // the frame then stays present only if the caller asked for it.
    frame.SetDate(frame.Year(), "", "");
    frame.SetPresent(alwaysPresent || !frame.Year().empty());
}

// The recording date lives in TDRC alone from here on: TDAT and TIME of a version 3 tag are
// taken into it first, so that no old day or time comes back beside the new date.
void TMP3Object::SetRecordingYear(const std::string& year)
{
    takeInVersion3Date();
    setYearOf("TDRC", year);
}

void TMP3Object::SetRecordingDate(const std::string& date)
{
    takeInVersion3Date();
    setDateOf("TDRC", date, false);
}

void TMP3Object::SetReleaseYear(const std::string& year)
{
    setYearOf("TDRL", year);
}

void TMP3Object::SetReleaseDate(const std::string& date)
{
    setDateOf("TDRL", date, false);
}

void TMP3Object::SetOriginalYear(const std::string& year)
{
    setYearOf("TDOR", year);
}

void TMP3Object::SetOriginalDate(const std::string& date)
{
    // Unlike the recording and release dates, TDOR stays present after an empty date even when it
    // has no year.
    setDateOf("TDOR", date, true);
}

std::string TMP3Object::GetEncodingTimeText(const std::string& pattern) const
{
    std::unique_ptr<TTxtDateFrame> holder;
    auto* f = frameOrStandIn(*m_id3v2, "TDEN", holder);
    return f ? fillDatePattern(pattern, f->Year(), f->Month(), f->Day()) : std::string();
}

void TMP3Object::SetEncodingTime(const std::string& year, const std::string& month,
                                 const std::string& day)
{
    takeInStandIn("TDEN", false);
    auto& frame = m_id3v2->Single<TTxtDateFrame>("TDEN");
    frame.SetDate(year, month, day);
    frame.SetPresent(true);
}

std::string TMP3Object::GetTaggingTimeText(const std::string& pattern) const
{
    std::unique_ptr<TTxtDateExtFrame> holder;
    auto* f = frameOrStandIn(*m_id3v2, "TDTG", holder);
    if (!f)
        return {};
    // The time is added after whatever the pattern gives, and its separators appear even when the
    // parts are empty.
    return fillDatePattern(pattern, f->Year(), f->Month(), f->Day()) + " - " + f->Hour() + ":" +
           f->Minute() + ":" + f->Second();
}

void TMP3Object::StampTaggingTime()
{
    std::tm now = localNow();
    takeInStandIn("TDTG", false);
    auto& frame = m_id3v2->Single<TTxtDateExtFrame>("TDTG");
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 stand for 2025 and "01".
    frame.SetDateTime(std::to_string(now.tm_year + 1900), twoDigits(now.tm_mon + 1),
                      twoDigits(now.tm_mday), twoDigits(now.tm_hour), twoDigits(now.tm_min),
                      twoDigits(now.tm_sec));
    // Has to follow SetDateTime, since the text is built from the parts set there.
    frame.RebuildText(TTxtDateExtFrame::TimePart::With);
    frame.SetPresent(true);
}

std::string TMP3Object::GetGenreText() const
{
    auto* f = present<TTCONFrame>(*m_id3v2, "TCON");
    return f ? trim(f->GenreName()) : std::string();
}

std::string TMP3Object::GetGenreRefinement() const
{
    auto* f = present<TTCONFrame>(*m_id3v2, "TCON");
    return f ? trim(f->RefinementNames()) : std::string();
}

void TMP3Object::SetGenre(const std::string& name, const std::string& refinement)
{
    m_id3v2->Single<TTCONFrame>("TCON").SetGenre(name, refinement);
}

std::string TMP3Object::GetMediaType() const
{
    auto* f = present<TTxtMEDFrame>(*m_id3v2, "TMED");
    return f ? trim(f->MediaName()) : std::string();
}

std::string TMP3Object::GetMediaText() const
{
    auto* f = present<TTxtMEDFrame>(*m_id3v2, "TMED");
    return f ? trim(f->Refinement()) : std::string();
}

bool TMP3Object::SetMediaType(const std::string& name)
{
    auto& frame = m_id3v2->Single<TTxtMEDFrame>("TMED");
    // SetMedia takes name and refinement together, so the current refinement is handed back to
    // change the name alone; SetMediaText does the reverse. The result of SetMedia goes to the
    // caller.
    return frame.SetMedia(name, frame.Refinement());
}

bool TMP3Object::SetMediaText(const std::string& text)
{
    auto& frame = m_id3v2->Single<TTxtMEDFrame>("TMED");
    return frame.SetMedia(frame.MediaName(), text);
}

std::string TMP3Object::GetBPM() const
{
    auto* f = present<TTxtBPMFrame>(*m_id3v2, "TBPM");
    if (!f)
        return {};
    // Joined with the separator from the options, so the text follows the locale rather than a
    // fixed point.
    return f->IntegerPart() + m_options.DecimalSeparator + f->FractionPart();
}

void TMP3Object::SetBPM(const std::string& text)
{
    auto& frame = m_id3v2->Single<TTxtBPMFrame>("TBPM");
    // Fixed positions, counted from 1: three characters, one separator of any kind, two
    // characters. "120.50" and "120,50" both give "120" and "50".
    frame.SetParts(midChars(text, 1, 3), midChars(text, 5, 2));
    frame.SetPresent(true);
}

int TMP3Object::TrackNo() const
{
    auto* f = present<TTxtTrackFrame>(*m_id3v2, "TRCK");
    // Zero stands for a missing frame, here and in the three getters that follow.
    return f ? f->Number() : 0;
}

int TMP3Object::TrackOf() const
{
    auto* f = present<TTxtTrackFrame>(*m_id3v2, "TRCK");
    return f ? f->Total() : 0;
}

int TMP3Object::DiscNo() const
{
    auto* f = present<TTxtTrackFrame>(*m_id3v2, "TPOS");
    return f ? f->Number() : 0;
}

int TMP3Object::DiscOf() const
{
    auto* f = present<TTxtTrackFrame>(*m_id3v2, "TPOS");
    return f ? f->Total() : 0;
}

void TMP3Object::SetTrackNo(int n)
{
    auto& f = m_id3v2->Single<TTxtTrackFrame>("TRCK");
    f.SetNumber(n);
    f.SetPresent(true);
}

void TMP3Object::SetTrackOf(int n)
{
    auto& f = m_id3v2->Single<TTxtTrackFrame>("TRCK");
    f.SetTotal(n);
    f.SetPresent(true);
}

void TMP3Object::SetDiscNo(int n)
{
    auto& f = m_id3v2->Single<TTxtTrackFrame>("TPOS");
    f.SetNumber(n);
    f.SetPresent(true);
}

void TMP3Object::SetDiscOf(int n)
{
    auto& f = m_id3v2->Single<TTxtTrackFrame>("TPOS");
    f.SetTotal(n);
    f.SetPresent(true);
}

std::string TMP3Object::PlayCounter() const
{
    auto* f = present<TPCNTFrame>(*m_id3v2, "PCNT");
    // A missing counter and one that stands at zero both read "0".
    return f ? std::to_string(f->Counter()) : "0";
}

std::string TMP3Object::GetOwnerPrice() const
{
    auto* f = present<TOWNEFrame>(*m_id3v2, "OWNE");
    return f ? f->Price() : std::string();
}

std::string TMP3Object::GetOwnerSeller() const
{
    auto* f = present<TOWNEFrame>(*m_id3v2, "OWNE");
    return f ? f->Seller() : std::string();
}

std::string TMP3Object::GetOwnerDate(const std::string& pattern) const
{
    auto* f = present<TOWNEFrame>(*m_id3v2, "OWNE");
    if (!f)
        return {};
    // The date is stored as eight characters, YYYYMMDD: "20030517" splits into "2003", "05" and
    // "17".
    const std::string& d = f->PurchaseDate();
    auto part = [&](std::size_t from, std::size_t n) {
        // substr throws when it starts beyond the end, so a short or empty date gives empty parts
        // instead.
        return from < d.size() ? d.substr(from, n) : std::string();
    };
    return fillDatePattern(pattern, part(0, 4), part(4, 2), part(6, 2));
}

// All parameters are strings, and day comes before month, so swapped arguments compile without
// complaint.
void TMP3Object::SetOwner(const std::string& price, const std::string& year,
                          const std::string& seller, const std::string& day,
                          const std::string& month)
{
    // Price and seller decide whether the frame exists; a date alone does not keep it.
    if (price.empty() && seller.empty()) {
        RemoveFrame("OWNE");
        return;
    }
    auto& f = m_id3v2->Single<TOWNEFrame>("OWNE");
    f.SetPrice(price);
    f.SetSeller(seller);
    // The date is used only when all three parts are given, otherwise today's is stored. The parts
    // are joined unpadded, so month and day must come with two digits for GetOwnerDate to split
    // them again.
    if (!year.empty() && !month.empty() && !day.empty()) {
        f.SetPurchaseDate(year + month + day);
    } else {
        std::tm now = localNow();
        f.SetPurchaseDate(std::to_string(now.tm_year + 1900) + twoDigits(now.tm_mon + 1) +
                          twoDigits(now.tm_mday));
    }
    f.SetPresent(true);
}
