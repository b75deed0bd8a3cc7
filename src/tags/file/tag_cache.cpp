/*
 * Turns a request naming a target and its cache files into a plan of two byte ranges, one at the
 * head and one at the tail, each with the bytes that replace it. The head is settled first,
 * because where the audio starts limits how far back the search for an old tail may reach. The new
 * bytes are held in memory, so carrying out the plan no longer needs the cache files. The
 * remaining functions fill in a request and run planning and performing in one go.
 */
#include "tags/file/tag_cache.h"

#include "tags/file/file_access.h"
#include "tags/file/id3v2_extent.h"
#include "tags/file/save_intent.h"
#include "tags/id3v2/id3v2_object.h"
#include "tags/lyrics3/lyrics3_object.h"
#include "tags/mpeg/mpeg_frame_search.h"
#include "tags/toolkit/read_window.h"
#include "tags/toolkit/syncsafe.h"

#include <algorithm>

namespace tagcache {
namespace {

constexpr std::int64_t kHeaderSize = 10;
constexpr std::int64_t kID3v1Size = 128;
// The largest body a header can declare: 28 bits, syncsafe.
constexpr std::int64_t kMaxBodySize = 0x0FFFFFFF;

// The major version byte of an ID3v2 header, the fourth byte of the tag.
std::uint8_t majorOf(WriteVersion v)
{
    return v == WriteVersion::V3 ? 3 : 4;
}

// bodySize leaves out the ten header bytes. Revision and flags are zero, so flags of a cached
// header are not carried over. Syncsafe bytes hold seven bits each: a body of 2038 is 15 * 128 +
// 118 and is stored as 0, 0, 15, 118.
ByteVector freshHeader(WriteVersion v, std::int64_t bodySize)
{
    ByteVector header{'I', 'D', '3', majorOf(v), 0, 0};
    syncsafe::append(header, static_cast<std::uint32_t>(bodySize));
    return header;
}


} // namespace

// A failure comes back as a plan whose status holds the message, and Perform returns that status
// before it touches anything.
CommitPlan CommitPlan::Make(const CommitRequest& request)
{
    CommitPlan plan;
    plan.m_request = request;
    const std::string& target = request.target;
    auto fail = [&](std::string message) {
        plan.m_status = Status::failure(std::move(message));
        return plan;
    };

    // A save of this folder that was cut short is finished or undone before the file is read.
    RecoverInterruptedSavesThrottled(folderOf(canonicalPath(target)));
    FileReader file(target);
    if (!file.isOpen())
        return fail("Cannot open " + target + ": " + file.error() + "." + UnchangedText(target));
    plan.m_fileSize = file.length();
    plan.m_modified = file.modified();
    plan.m_inode = file.inode();
    const std::int64_t size = plan.m_fileSize;

    const ID3v2Extent extent = InspectID3v2(file);
    std::int64_t audioStart = extent.end();
    // Removal counts as writing too. When neither is asked for, a broken ID3v2 tag does not stop a
    // save of the file's end.
    const bool writeV2 = !request.id3v2Cache.empty() || request.removeID3v2;
    if (extent.isBroken() && writeV2) {
        if (!request.replaceBrokenTag) {
            plan.m_refusedBrokenTag = true;
            return fail("The ID3v2 tag of " + target + " cannot be read (" + extent.broken +
                        "), so it was not replaced: its contents would be lost." +
                        UnchangedText(target));
        }
        // The declared size cannot be trusted: the audio starts at the first MPEG frame.
        ReadWindow window(file, kHeaderSize, static_cast<std::uint64_t>(size));
        auto found = MpegFrameSearch::find(window);
        if (!found)
            return fail("No MPEG audio was found behind the unreadable ID3v2 tag of " + target +
                        "." + UnchangedText(target));
        audioStart = static_cast<std::int64_t>(found->offset);
    }
    // Where an ID3v1 tag may start at the earliest; a broken tag's declared end means nothing.
    const std::int64_t headEnd = audioStart < 0 ? kHeaderSize : audioStart;

    // Tested before the cache, so removal wins when both are set.
    if (request.removeID3v2) {
        // Nothing takes the tag's place: the file is rewritten from its audio on.
        Part& head = plan.m_head;
        head.name = "ID3v2 tag";
        head.start = 0;
        head.end = audioStart;
        // With no tag the audio starts at 0, so there is nothing to cut and no rewrite.
        head.change = audioStart > 0;
        plan.m_rewrite = head.change;
    } else if (writeV2) {
        ByteVector cached;
        std::string error;
        // The limit leaves room for a header and a version 4 footer around the largest body.
        if (!readWholeFile(request.id3v2Cache, kMaxBodySize + 2 * kHeaderSize, cached, error))
            return fail("Error reading the cached ID3v2 tag " + request.id3v2Cache + ": " + error +
                        "." + UnchangedText(target));
        const std::int64_t cachedSize = TID32Object::SizeOnDisk(ByteView(cached));
        if (cachedSize >= 0 && (cachedSize < kHeaderSize ||
                                cachedSize > static_cast<std::int64_t>(cached.size())))
            return fail("The cached ID3v2 tag " + request.id3v2Cache + " is cut short." +
                        UnchangedText(target));
        Part& head = plan.m_head;
        head.name = "ID3v2 tag";
        head.start = 0;
        head.end = audioStart;
        const bool oldInPlace = extent.present && !extent.isBroken();
        // Negative means the cache does not start with "ID3". If the target has no tag either,
        // neither branch applies and the head stays unchanged.
        if (cachedSize < 0) {
            // A tag without frames: every frame goes; a sound tag keeps its length as padding.
            if (oldInPlace) {
                head.change = true;
                // The declared body plus its header must end exactly where the audio starts, or
                // readers would miss the first frame.
                head.bytes = freshHeader(request.version, audioStart - kHeaderSize);
                head.bytes.resize(static_cast<std::size_t>(audioStart), 0);
            } else if (extent.isBroken()) {
                head.change = true;
                plan.m_rewrite = true; // the unreadable bytes go, nothing takes their place
            }
        } else if (oldInPlace && cachedSize <= audioStart) {
            head.change = true;
            // An exact fit keeps the cached header with its flags and size; only the version byte
            // is set.
            if (cachedSize == audioStart) {
                head.bytes.assign(cached.begin(), cached.begin() + cachedSize);
                head.bytes[3] = majorOf(request.version);
            } else {
                // The new header declares the old length, not the cached one. An old tag of 2048
                // bytes and a cached one of 500 give 10 header bytes, 490 of body and 1548 zeros,
                // so the audio does not move.
                head.bytes = freshHeader(request.version, audioStart - kHeaderSize);
                head.bytes.insert(head.bytes.end(), cached.begin() + kHeaderSize,
                                  cached.begin() + cachedSize);
                head.bytes.resize(static_cast<std::size_t>(audioStart), 0);
            }
        } else {
            // Padding beyond what a header can declare would leave a tag no reader could delimit.
            const std::int64_t body = cachedSize - kHeaderSize;
            // Negative padding counts as 0. A cached tag of 500 bytes with padding 2048 gives a
            // declared body of 2538 and a head of 2548 bytes.
            const std::int64_t padding =
                std::clamp<std::int64_t>(request.padding, 0, kMaxBodySize - body);
            head.change = true;
            plan.m_rewrite = true;
            head.bytes = freshHeader(request.version, body + padding);
            head.bytes.insert(head.bytes.end(), cached.begin() + kHeaderSize,
                              cached.begin() + cachedSize);
            head.bytes.resize(head.bytes.size() + static_cast<std::size_t>(padding), 0);
        }
    } else {
        plan.m_head.start = plan.m_head.end = 0;
    }

    Part& tail = plan.m_tail;
    tail.name = "ID3v1 tag";
    // An empty range at the end of the file: bytes put here are appended, and a rewrite copies the
    // audio right up to it.
    tail.start = tail.end = size;
    // A cached tail takes precedence; id3v1Cache is then not looked at.
    if (!request.tailCache.empty()) {
        ByteVector cached;
        std::string error;
        const auto limit = static_cast<std::int64_t>(TLyrics3Object::kMaxBlockSize +
                                                     TLyrics3Object::kFooterSize) +
                           kID3v1Size;
        if (!readWholeFile(request.tailCache, limit, cached, error))
            return fail("Error reading the cached end of " + target + " " + request.tailCache +
                        ": " + error + "." + UnchangedText(target));
        // The old tail: an ID3v1 tag in the last 128 bytes, a Lyrics3 block just before it.
        std::int64_t start = size;
        // The length test keeps the read behind the head, so a short file's tag or header bytes
        // are not taken for an ID3v1 tag.
        if (size - headEnd >= kID3v1Size &&
            ByteView(file.read(size - kID3v1Size, 3)).startsWith("TAG"))
            start -= kID3v1Size;
        const auto footer = static_cast<std::int64_t>(TLyrics3Object::kFooterSize);
        // The footer is looked for at the end of what remains, and the size it yields covers the
        // whole block. In a file of 5000 bytes with an ID3v1 tag, start is 4872; a block of 300
        // moves it to 4572. A size reaching into the head is ignored.
        if (start - headEnd >= footer) {
            TLyrics3Object probe;
            if (probe.Detect(file.read(start - footer, TLyrics3Object::kFooterSize)) &&
                probe.Size() <= start - headEnd)
                start -= probe.Size();
        }
        // An empty cache changes the file only if an old tail was found to cut off.
        tail.change = start != size || !cached.empty();
        tail.start = start;
        tail.end = size;
        tail.bytes = std::move(cached);
    } else if (!request.id3v1Cache.empty()) {
        ByteVector record;
        std::string error;
        // The size is checked apart from the read, since a shorter file may read without an error;
        // the message then supplies its own reason.
        if (!readWholeFile(request.id3v1Cache, kID3v1Size, record, error) ||
            record.size() != static_cast<std::size_t>(kID3v1Size))
            return fail("Error reading the cached ID3v1 tag " + request.id3v1Cache + ": " +
                        (error.empty() ? std::string("it is not 128 bytes long") : error) + "." +
                        UnchangedText(target));
        const bool hasTag = size - headEnd >= kID3v1Size &&
                            ByteView(file.read(size - kID3v1Size, 3)).startsWith("TAG");
        // The end stays at the file size. In a file of 5000 bytes the record overwrites from 4872
        // when a tag is there, otherwise it is appended at 5000.
        tail.change = true;
        tail.start = hasTag ? size - kID3v1Size : size;
        tail.bytes = std::move(record);
    }
    return plan;
}

Status Commit(const CommitRequest& request)
{
    return CommitPlan::Make(request).Perform();
}

// Starts with a space, so callers add it straight after their own full stop.
std::string UnchangedText(const std::string& target)
{
    return " The file " + target + " was not changed.";
}

std::int64_t ID3v2SizeOnDisk(const std::string& fileName)
{
    return TID32Object::SizeOnDisk(fileName);
}

// Leaves both tail caches empty, so the file's end is kept, and replaceBrokenTag off, so an
// unreadable tag is refused.
Status ApplyCachedID3v2(const std::string& target, const std::string& cacheFile,
                        std::int64_t padding, WriteVersion v)
{
    CommitRequest request;
    request.target = target;
    request.id3v2Cache = cacheFile;
    request.padding = padding;
    request.version = v;
    return Commit(request);
}

// With no ID3v2 cache the head is left alone and the file is not rewritten, so version and padding
// play no part.
Status ApplyCachedID3v1(const std::string& target, const std::string& cacheFile)
{
    CommitRequest request;
    request.target = target;
    request.id3v1Cache = cacheFile;
    return Commit(request);
}

} // namespace tagcache
