/*
 * Turns the frames of a tag into the bytes of a version 3 or version 4 tag. A first pass asks
 * TID32VersionForms about the writable frames: replacements are collected at once, dropped ones
 * vanish and kept ones wait. A second pass renders the kept frames, because only then is it known
 * which ids were also built from newer fields. The results are sorted into write order, measured
 * and put behind a header, with zero padding at the end.
 */
#include "tags/id3v2/id3v2_object.h"

#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/id3v2/id3v2_frame_ids.h"
#include "tags/id3v2/id3v2_version_forms.h"

#include <algorithm>
#include <set>

namespace {

// The header stores the size in four bytes of seven bits each, so 28 bits or 268,435,455 is the
// largest value.
constexpr std::uint64_t kMaxTagSize = 0x0fffffff;

// A TCON whose text is exactly "(255)" counts as no genre and is left out, even when it was
// changed.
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
    // Ids of single kinds built from other frames: a frame of that id read from the tag and
    // not changed since gives way to the one built from newer fields.
    std::set<std::string> generated;
    std::vector<const TID32Frame*> kept;
    TID32VersionForms forms(*this, version);
    for (const auto& f : m_frames) {
        if (!f->IsWritable() || isBlankGenre(*f))
            continue;
        // A changed field that would break its frame stops the save; what was read as it
        // stands is written back as it stands.
        if (f->IsModified()) {
            if (std::string problem = id3v2desc::ProblemOf(*f); !problem.empty()) {
                TID32RenderResult refused;
                refused.Ok = false;
                refused.Error = "ID32Object: Save error: " + problem;
                return refused;
            }
        }
        TID32VersionForms::Form form = forms.FormOf(*f);
        if (form.kind == TID32VersionForms::Kind::Keep) {
            kept.push_back(f.get());
            continue;
        }
        for (auto& [id, bytes] : form.frames) {
            // A tag may hold several TXXX frames, so a generated one must not push out those that
            // were read. Other ids do: when a TDRC of 2004-05-06 goes into version 3, an unchanged
            // TDAT is skipped in favour of the new "0605".
            if (id != "TXXX")
                generated.insert(id);
            items.push_back({id3v2ids::WriteOrderOf(id), std::move(bytes)});
        }
    }
    for (const TID32Frame* f : kept) {
        if (generated.count(f->ID()) && !f->IsModified())
            continue;
        ByteVector bytes;
        f->WriteTo(bytes, version);
        items.push_back({id3v2ids::WriteOrderOf(f->ID()), std::move(bytes)});
    }
    // The sort is stable, so items of equal order stay as collected: replacements first, then kept
    // frames, both in tag order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    TID32RenderResult result;
    std::uint64_t frameBytes = 0;
    for (const auto& item : items)
        frameBytes += item.bytes.size();
    // Padding alone makes no tag: without frame bytes the result is Ok and empty.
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
    // The size counts frames and padding but not the header itself. The check above keeps the cast
    // from losing bits.
    header.Size = static_cast<std::uint32_t>(frameBytes + padding);
    result.Bytes.reserve(TID32Header::kSize + header.Size);
    appendBytes(result.Bytes, header.Render());
    for (const auto& item : items)
        appendBytes(result.Bytes, item.bytes);
    result.Bytes.resize(result.Bytes.size() + padding, 0);
    return result;
}
