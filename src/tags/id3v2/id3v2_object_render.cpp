#include "tags/id3v2/id3v2_object.h"

#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/id3v2_frame_ids.h"
#include "tags/toolkit/text_codec.h"
#include "tags/toolkit/text_slices.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::uint64_t kMaxTagSize = 0x0fffffff;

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

ByteVector renderText(const std::string& id, const std::string& text, int version)
{
    TTxtFrame frame(id);
    frame.SetText(text);
    frame.SetPresent(true);
    ByteVector out;
    frame.WriteTo(out, version);
    return out;
}

// The version 3 frames that stand for a version 4 frame; empty when it has no version 3 form.
std::vector<std::pair<std::string, ByteVector>> version3Forms(const TID32Frame& frame)
{
    std::vector<std::pair<std::string, ByteVector>> out;
    const auto* text = dynamic_cast<const TTxtFrame*>(&frame);
    if (!text)
        return out;
    const std::string& id = frame.ID();
    if (id == "TDRC") {
        const DateParts d = splitDate(text->GetText());
        if (!d.year.empty())
            out.emplace_back("TYER", renderText("TYER", d.year, 3));
        if (!d.month.empty() && !d.day.empty())
            out.emplace_back("TDAT", renderText("TDAT", d.day + d.month, 3));
        if (!d.hour.empty())
            out.emplace_back("TIME", renderText("TIME", d.hour + d.minute, 3));
    } else if (id == "TDOR") {
        const DateParts d = splitDate(text->GetText());
        if (!d.year.empty())
            out.emplace_back("TORY", renderText("TORY", d.year, 3));
    } else if (id == "TIPL") {
        TTxtFrame ipls("IPLS");
        ipls.SetText(text->GetText());
        ipls.SetPresent(true);
        ByteVector bytes;
        ipls.WriteTo(bytes, 3);
        out.emplace_back("IPLS", std::move(bytes));
    }
    return out;
}

// The text of a version 3 TDAT or TIME frame kept as read ("DDMM" or "HHMM"), or empty when the
// frame is absent, opaque or holds anything else.
std::string fourDigitsOf(const TID32Frame* frame)
{
    const auto* kept = dynamic_cast<const TUndefinedFrame*>(frame);
    if (!kept || !kept->IsWritable() || kept->IsOpaque())
        return {};
    const ByteView body(kept->Data());
    if (body.size() < 2 || body[0] > 3)
        return {};
    std::string text =
        textslices::trimmed(textcodec::decode(body.mid(1), textcodec::Encoding(body[0])));
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text.size() == 4 && textslices::isDigits(text) ? text : std::string();
}

// A version 4 tag has no TDAT or TIME: a recording year read from a version 3 tag takes the day,
// month and time of those frames, so that they are not lost to version 4 readers. Empty when
// there is nothing to join.
std::string joinedVersion3Date(const TID32Object& tag)
{
    const auto* year = tag.Find<TTxtFrame>("TDRC");
    if (!year || !year->IsWritable() || year->GetText().size() != 4 ||
        !textslices::isDigits(year->GetText()))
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

// The version 3 date frames a version 4 tag no longer needs: TDAT and TIME when TDRC holds more
// than a year, TORY when TDOR holds a date. Written beside them they would contradict them.
std::set<std::string> supersededInVersion4(const TID32Object& tag)
{
    std::set<std::string> ids;
    const auto* recorded = tag.Find<TTxtFrame>("TDRC");
    if (recorded && recorded->IsWritable() && recorded->GetText().size() > 4) {
        ids.insert("TDAT");
        ids.insert("TIME");
    }
    const auto* original = tag.Find<TTxtFrame>("TDOR");
    if (original && original->IsWritable() && !original->GetText().empty())
        ids.insert("TORY");
    return ids;
}

bool isBlankGenre(const TID32Frame& frame)
{
    const auto* text = dynamic_cast<const TTxtFrame*>(&frame);
    return frame.ID() == "TCON" && text && text->GetText() == "(255)";
}

} // namespace

TID32RenderResult TID32Object::Render(TID32WriteVersion writeVersion, std::size_t padding) const
{
    const int version = static_cast<int>(writeVersion);
    struct Item
    {
        int order;
        ByteVector bytes;
    };
    std::vector<Item> items;
    std::set<std::string> generated;
    std::vector<const TID32Frame*> kept;
    const std::string joinedDate = version == 4 ? joinedVersion3Date(*this) : std::string();
    if (!joinedDate.empty())
        generated.insert("TDAT");
    if (joinedDate.size() > 10)
        generated.insert("TIME");
    const std::set<std::string> superseded =
        version == 4 ? supersededInVersion4(*this) : std::set<std::string>();
    for (const auto& f : m_frames) {
        if (!f->IsWritable() || isBlankGenre(*f) || superseded.count(f->ID()))
            continue;
        if (!joinedDate.empty() && f->ID() == "TDRC") {
            items.push_back({id3v2ids::WriteOrderOf("TDRC"), renderText("TDRC", joinedDate, 4)});
            continue;
        }
        if (version == 3) {
            auto forms = version3Forms(*f);
            if (!forms.empty()) {
                for (auto& [id, bytes] : forms) {
                    generated.insert(id);
                    items.push_back({id3v2ids::WriteOrderOf(id), std::move(bytes)});
                }
                continue;
            }
        }
        kept.push_back(f.get());
    }
    for (const TID32Frame* f : kept) {
        // A frame kept from the tag read gives way to the one just built from newer fields.
        if (generated.count(f->ID()) && dynamic_cast<const TUndefinedFrame*>(f))
            continue;
        ByteVector bytes;
        f->WriteTo(bytes, version);
        items.push_back({id3v2ids::WriteOrderOf(f->ID()), std::move(bytes)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    TID32RenderResult result;
    std::uint64_t frameBytes = 0;
    for (const auto& item : items)
        frameBytes += item.bytes.size();
    if (frameBytes == 0)
        return result;
    if (frameBytes + padding > kMaxTagSize) {
        result.Ok = false;
        result.Error = "ID32Object: Save error: the tag would be larger than 256 MB, the most an "
                       "ID3v2 tag can hold.";
        return result;
    }
    TID32Header header;
    header.MajorVersion = static_cast<std::uint8_t>(version);
    header.Revision = 0;
    header.Size = static_cast<std::uint32_t>(frameBytes + padding);
    result.Bytes.reserve(TID32Header::kSize + header.Size);
    appendBytes(result.Bytes, header.Render());
    for (const auto& item : items)
        appendBytes(result.Bytes, item.bytes);
    result.Bytes.resize(result.Bytes.size() + padding, 0);
    return result;
}
