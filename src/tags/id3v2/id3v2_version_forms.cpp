#include "tags/id3v2/id3v2_version_forms.h"

#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/id3v2/id3v2_fields.h"
#include "tags/id3v2/id3v2_object.h"
#include "tags/toolkit/text_slices.h"

#include <array>
#include <string_view>

namespace {

struct DateParts
{
    std::string year, month, day, hour, minute;
};

// Reads "YYYY", "YYYY-MM", "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS]" and "MM-DD".
DateParts splitDate(const std::string& text)
{
    using textslices::isDigits;
    DateParts d;
    auto part = [&](std::size_t at, std::size_t n) {
        return at + n <= text.size() ? text.substr(at, n) : std::string();
    };
    if (text.size() == 5 && text[2] == '-' && isDigits(part(0, 2)) && isDigits(part(3, 2))) {
        d.month = part(0, 2);
        d.day = part(3, 2);
        return d;
    }
    if (!isDigits(part(0, 4)))
        return d;
    d.year = part(0, 4);
    if (text.size() >= 7 && text[4] == '-' && isDigits(part(5, 2)))
        d.month = part(5, 2);
    if (!d.month.empty() && text.size() >= 10 && text[7] == '-' && isDigits(part(8, 2)))
        d.day = part(8, 2);
    if (!d.day.empty() && text.size() >= 16 && text[10] == 'T' && text[13] == ':' &&
        isDigits(part(11, 2)) && isDigits(part(14, 2))) {
        d.hour = part(11, 2);
        d.minute = part(14, 2);
    }
    return d;
}

std::pair<std::string, ByteVector> renderText(const std::string& id, const std::string& text,
                                              int version)
{
    TTxtFrame frame(id);
    frame.SetText(text);
    frame.SetPresent(true);
    ByteVector out;
    frame.WriteTo(out, version);
    return {id, std::move(out)};
}

// A body taken over unchanged under another id.
std::pair<std::string, ByteVector> renamed(const std::string& id, const ByteVector& body,
                                           int version)
{
    TID32FrameHeader header;
    header.ID = id;
    header.FrameSize = static_cast<std::int64_t>(body.size());
    ByteVector out = header.Render(version);
    appendBytes(out, body);
    return {id, std::move(out)};
}

const TTxtFrame* textOf(const TID32Frame* frame)
{
    const auto* text = dynamic_cast<const TTxtFrame*>(frame);
    return text && text->IsWritable() ? text : nullptr;
}

// The version 4 frames that live in a version 3 tag as a TXXX frame, and its description.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAsUserText = {{
    {"TDRL", "RELEASETIME"},
    {"TDEN", "ENCODINGTIME"},
    {"TDTG", "TAGGINGTIME"},
    {"TMOO", "MOOD"},
    {"TPRO", "PRODUCEDNOTICE"},
    {"TSST", "SETSUBTITLE"},
    {"TDOR", "ORIGINALRELEASETIME"},
}};

bool isOneOf(std::string_view id, std::initializer_list<std::string_view> ids)
{
    for (auto candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

// The text of a version 3 TDAT or TIME frame ("DDMM" or "HHMM"), or empty when the frame is
// absent or holds anything else.
std::string fourDigitsOf(const TID32Frame* frame)
{
    const TTxtFrame* text = textOf(frame);
    if (!text)
        return {};
    const std::string digits = textslices::trimmed(text->GetText());
    return digits.size() == 4 && textslices::isDigits(digits) ? digits : std::string();
}

// A version 4 tag has no TDAT or TIME: a recording year read from a version 3 tag takes the day,
// month and time of those frames, so that they are not lost to version 4 readers. Empty when
// there is nothing to join.
std::string joinedVersion3Date(const TID32Object& tag)
{
    const TTxtFrame* year = textOf(tag.FindFrame("TDRC"));
    if (!year || year->GetText().size() != 4 || !textslices::isDigits(year->GetText()))
        return {};
    const std::string ddmm = fourDigitsOf(tag.FindFrame("TDAT"));
    if (ddmm.empty())
        return {};
    std::string date = year->GetText() + "-" + ddmm.substr(2, 2) + "-" + ddmm.substr(0, 2);
    const std::string hhmm = fourDigitsOf(tag.FindFrame("TIME"));
    if (!hhmm.empty())
        date += "T" + hhmm.substr(0, 2) + ":" + hhmm.substr(2, 2);
    return date;
}

} // namespace

TID32VersionForms::TID32VersionForms(const TID32Object& tag, int majorVersion)
    : m_tag(tag), m_version(majorVersion)
{
    if (m_version < 4) {
        // A frame set since it was read (a new tagging time) replaces its older TXXX form.
        for (const auto& [id, description] : kAsUserText) {
            const TID32Frame* frame = tag.FindFrame(id);
            if (textOf(frame) && frame->IsModified())
                m_replacedUserTexts.insert(std::string(description));
        }
        return;
    }
    m_joinedDate = joinedVersion3Date(tag);
    if (!m_joinedDate.empty()) {
        m_superseded.insert("TDAT");
        if (m_joinedDate.size() > 10)
            m_superseded.insert("TIME");
    }
    // TDAT and TIME beside a TDRC that holds more than a year would contradict it.
    const TTxtFrame* recorded = textOf(tag.FindFrame("TDRC"));
    if (recorded && recorded->GetText().size() > 4) {
        m_superseded.insert("TDAT");
        m_superseded.insert("TIME");
    }
    const TTxtFrame* original = textOf(tag.FindFrame("TDOR"));
    if (original && !original->GetText().empty())
        m_superseded.insert("TORY");
}

std::string TID32VersionForms::UserTextDescriptionOf(std::string_view id)
{
    for (const auto& [v4id, description] : kAsUserText)
        if (v4id == id)
            return std::string(description);
    return {};
}

TID32VersionForms::Form TID32VersionForms::FormOf(const TID32Frame& frame)
{
    return m_version < 4 ? version3Form(frame) : version4Form(frame);
}

bool TID32VersionForms::hasUserText(const std::string& description) const
{
    for (auto* f : m_tag.FramesOf<TTXXXFrame>("TXXX"))
        if (f->IsWritable() && f->Description() == description)
            return true;
    return false;
}

bool TID32VersionForms::hasWritable(const char* id) const
{
    for (const auto& f : m_tag.Frames())
        if (f->ID() == id && f->IsWritable())
            return true;
    return false;
}

TID32VersionForms::Form TID32VersionForms::userText(const std::string& description,
                                                    const std::string& value) const
{
    if (value.empty() || (hasUserText(description) && !m_replacedUserTexts.count(description)))
        return {Kind::Drop, {}};
    TTXXXFrame frame;
    frame.SetDescription(description);
    frame.SetValue(value);
    frame.SetPresent(true);
    ByteVector bytes;
    frame.WriteTo(bytes, m_version);
    return {Kind::Replace, {{"TXXX", std::move(bytes)}}};
}

TID32VersionForms::Form TID32VersionForms::version3Form(const TID32Frame& frame)
{
    const std::string& id = frame.ID();
    if (isOneOf(id, {"ASPI", "EQU2", "RVA2", "SEEK", "SIGN"}))
        return {Kind::Drop, {}};
    if (const auto* user = dynamic_cast<const TTXXXFrame*>(&frame);
        user && m_replacedUserTexts.count(user->Description()))
        return {Kind::Drop, {}};
    const TTxtFrame* text = textOf(&frame);
    if (id == "TDRC" && text) {
        const DateParts d = splitDate(text->GetText());
        if (d.year.empty())
            return {Kind::Replace, {renderText("TRDA", text->GetText(), 3)}};
        Form form{Kind::Replace, {}};
        // A year read from a version 3 tag goes back as it was read.
        if (!frame.IsModified() && text->GetText() == d.year &&
            id3v2fields::EncodingValidFor(text->Encoding(), 3))
            form.frames.push_back(renamed("TYER", frame.OriginalBody(), 3));
        else
            form.frames.push_back(renderText("TYER", d.year, 3));
        if (!d.month.empty() && !d.day.empty())
            form.frames.push_back(renderText("TDAT", d.day + d.month, 3));
        if (!d.hour.empty())
            form.frames.push_back(renderText("TIME", d.hour + d.minute, 3));
        return form;
    }
    if (id == "TDOR" && text) {
        const DateParts d = splitDate(text->GetText());
        if (d.year.empty())
            return userText("ORIGINALRELEASETIME", text->GetText());
        return {Kind::Replace, {renderText("TORY", d.year, 3)}};
    }
    if (id == "TIPL" || id == "TMCL") {
        if (m_peopleWritten)
            return {Kind::Drop, {}};
        m_peopleWritten = true;
        std::string pairs;
        for (const char* people : {"TIPL", "TMCL"})
            if (const TTxtFrame* list = textOf(m_tag.FindFrame(people));
                list && !list->GetText().empty())
                pairs += (pairs.empty() ? "" : std::string(1, '\0')) + list->GetText();
        if (pairs.empty())
            return {Kind::Drop, {}};
        return {Kind::Replace, {renderText("IPLS", pairs, 3)}};
    }
    for (const auto& [v4id, description] : kAsUserText) {
        if (id != v4id)
            continue;
        // Without a text to carry (a compressed or encrypted frame) there is nothing to keep.
        return text ? userText(std::string(description), text->GetText()) : Form{Kind::Drop, {}};
    }
    return {};
}

TID32VersionForms::Form TID32VersionForms::version4Form(const TID32Frame& frame)
{
    const std::string& id = frame.ID();
    if (m_superseded.count(id) || isOneOf(id, {"EQUA", "RVAD", "TSIZ"}))
        return {Kind::Drop, {}};
    if (!m_joinedDate.empty() && id == "TDRC")
        return {Kind::Replace, {renderText("TDRC", m_joinedDate, 4)}};
    const TTxtFrame* text = textOf(&frame);
    if (id == "TORY" && text) {
        const std::string year = textslices::trimmed(text->GetText());
        if (year.empty() || hasWritable("TDOR"))
            return {Kind::Drop, {}};
        if (!frame.IsModified() && id3v2fields::EncodingValidFor(text->Encoding(), 4))
            return {Kind::Replace, {renamed("TDOR", frame.OriginalBody(), 4)}};
        return {Kind::Replace, {renderText("TDOR", year, 4)}};
    }
    if (id == "IPLS") {
        // The involved people list has the layout of TIPL: encoding, then name pairs.
        const ByteVector body = frame.RenderBody(4);
        if (frame.Header.HasOpaqueBody() || body.empty() || body[0] > 3)
            return {};
        // TIPL stands once in a tag: the first list goes over, as a reader keeps one.
        if (hasWritable("TIPL") || m_peopleWritten)
            return {Kind::Drop, {}};
        m_peopleWritten = true;
        return {Kind::Replace, {renamed("TIPL", body, 4)}};
    }
    if (id == "TRDA" && text)
        return userText("RECORDINGDATES", text->GetText());
    return {};
}
