/*
 * Checks one file by stepping from MPEG frame header to header and recording where that chain
 * fails. CheckMpegStream opens the file and hands the reader and an empty result to Walk, which
 * first narrows the file to the audio between its tags, then follows the frames, and last compares
 * their number with the VBR header. Problems are appended in the order found, and that order
 * matters: the status and the offset shown to the user come from the first one.
 */
#include "tools/mpeg_stream_check.h"

#include "base/files/local_path.h"
#include "tags/file/file_access.h"
#include "tags/id3v2/id3v2_header.h"
#include "tags/mpeg/mpeg_frame_search.h"
#include "tags/mpeg/mpeg_header.h"
#include "tags/mpeg/vbr_header.h"
#include "tags/toolkit/read_window.h"


namespace {

constexpr std::int64_t kID3v1Size = 128;
constexpr std::int64_t kLyrics3FooterSize = 15; // six digits + "LYRICS200"
constexpr std::int64_t kApeFooterSize = 32;

using Kind = MpegCheckProblem::Kind;

// Length of the ID3v2 tag whose header is at the start of bytes, or -1.
std::int64_t id3v2Length(ByteView bytes)
{
    TID32Header header;
    // Three bytes "ID3" can turn up by chance in audio, so a header with an implausible size or
    // version counts as no tag. The callers then go on as if these were ordinary bytes.
    if (!header.Parse(bytes) || header.SizeNotSyncsafe || header.MajorVersion < 2 ||
        header.MajorVersion > 4)
        return -1;
    return static_cast<std::int64_t>(header.SizeOnDisk());
}

// The start of a Lyrics3 version 2 block that ends at end, or -1.
std::int64_t lyrics3Start(FileReader& file, std::int64_t begin, std::int64_t end)
{
    // Room for the footer and the 11 letters of "LYRICSBEGIN" is the least a block can take; the
    // test also keeps the read from starting before begin.
    if (end - begin < kLyrics3FooterSize + 11)
        return -1;
    const ByteVector footer = file.read(end - kLyrics3FooterSize, kLyrics3FooterSize);
    if (!ByteView(footer).mid(6).startsWith("LYRICS200"))
        return -1;
    std::int64_t size = 0;
    for (int i = 0; i < 6; ++i) {
        if (footer[i] < '0' || footer[i] > '9')
            return -1;
        size = size * 10 + (footer[i] - '0');
    }
    // The six digits count the bytes before the footer. With end at 10000 and "000200" the block
    // starts at 10000 - 15 - 200 = 9785, and is accepted if "LYRICSBEGIN" stands there.
    const std::int64_t start = end - kLyrics3FooterSize - size;
    if (start < begin || !ByteView(file.read(start, 11)).startsWith("LYRICSBEGIN"))
        return -1;
    return start;
}

// The start of an APEv2 tag whose footer ends at end, or -1.
std::int64_t apeStart(FileReader& file, std::int64_t begin, std::int64_t end)
{
    if (end - begin < kApeFooterSize)
        return -1;
    const ByteVector footer = file.read(end - kApeFooterSize, kApeFooterSize);
    const ByteView view(footer);
    if (!view.startsWith("APETAGEX"))
        return -1;
    // The size counts the items and the footer; a header of 32 bytes may stand before them.
    std::int64_t size = view.le32(12);
    if (size < kApeFooterSize)
        return -1; // a size that does not even take in the footer names no tag
    // The top flag bit says that a header is present, which the stored size leaves out. A size of
    // 232 with the bit set makes 264 bytes, so a tag ending at 5000 starts at 4736.
    if (view.le32(20) & 0x80000000u)
        size += kApeFooterSize;
    const std::int64_t start = end - size;
    return start >= begin ? start : -1;
}

QString number(std::int64_t n)
{
    return QString::number(n);
}

// One pass over one file. It holds references to the reader and the result, so both must outlive
// it, and run() is meant to be called once on a fresh result because it adds to the frame count
// and the problems.
class Walk
{
public:
    Walk(FileReader& file, MpegCheckResult& out) : m_file(file), m_out(out) {}

    void run()
    {
        // Must come first: it sets audioStart and audioEnd, which bound the whole walk.
        findAudio();
        std::int64_t pos = m_out.audioStart;
        const std::int64_t end = m_out.audioEnd;
        ReadWindow window(m_file, static_cast<std::uint64_t>(pos), static_cast<std::uint64_t>(end));
        std::optional<MpegHeader> first;
        while (pos < end) {
            const ByteView bytes = window.view(static_cast<std::uint64_t>(pos), 4);
            // Fewer than four bytes before the end cannot hold a header, so such a remainder is
            // handled as lost sync below.
            const auto header = bytes.size() == 4 ? MpegHeader::parse(bytes) : std::nullopt;
            if (header) {
                const std::int64_t length = header->frameLength();
                // Version, layer and VBR header come from the first frame found, even when junk
                // stands before it. Later frames may differ without being reported, as each is
                // measured by its own header.
                if (!first) {
                    first = header;
                    m_out.version = QString::fromStdString(header->versionText());
                    m_out.layer = QString::fromStdString(header->layerText());
                    readVbrHeader(window, pos, *header);
                }
                ++m_out.frames;
                // A frame ending exactly at end is complete. At offset 9800 with a length of 417
                // and end at 10000, 200 of its 417 bytes are there; it still counts as a frame,
                // and nothing can follow it.
                if (pos + length > end) {
                    add(Kind::TruncatedFrame, pos, end - pos,
                        QString("The last frame at offset %1 is cut short: %2 of its %3 bytes "
                                "are there.")
                            .arg(number(pos), number(end - pos), number(length)));
                    break;
                }
                pos += length;
                continue;
            }
            if (bytes.startsWith("ID3")) {
                const std::int64_t length = id3v2Length(window.view(static_cast<std::uint64_t>(pos), 10));
                // A tag that would run past the audio is not skipped, since pos would jump beyond
                // end; its bytes go to the search for the next frame instead.
                if (length > 0 && pos + length <= end) {
                    add(Kind::TagInStream, pos, length,
                        QString("An ID3v2 tag of %1 bytes stands inside the stream at offset %2.")
                            .arg(number(length), number(pos)));
                    pos += length;
                    continue;
                }
            }
            // Before the first frame these three letters are not taken for a tag, and the search
            // below decides what the bytes are.
            if (bytes.startsWith("TAG") && pos + kID3v1Size <= end &&
                m_out.frames > 0) {
                add(Kind::TagInStream, pos, kID3v1Size,
                    QString("An ID3v1 tag stands inside the stream at offset %1.").arg(number(pos)));
                pos += kID3v1Size;
                continue;
            }
            // Sync is lost: the chain goes on at the next frame that is followed by another.
            ReadWindow search(m_file, static_cast<std::uint64_t>(pos + 1),
                              static_cast<std::uint64_t>(end));
            const auto found = MpegFrameSearch::find(search);
            if (!found) {
                // With frames behind it this is a chain that broke off; without any, the audio
                // holds nothing playable. Either way the rest is one problem and the walk ends.
                if (m_out.frames == 0)
                    add(Kind::NoFrames, pos, end - pos,
                        QString("No MPEG frame was found in the %1 bytes of audio from offset %2.")
                            .arg(number(end - pos), number(pos)));
                else
                    add(Kind::ChainBreak, pos, end - pos,
                        QString("The frame chain breaks at offset %1: the %2 bytes from there "
                                "to the end of the audio hold no MPEG frame.")
                            .arg(number(pos), number(end - pos)));
                break;
            }
            // The offset found counts from the start of the file, like pos. Sync lost at 1000 and
            // regained at 1417 gives 417 bytes of junk. The search began at pos + 1, so the walk
            // moves forward.
            const auto next = static_cast<std::int64_t>(found->offset);
            add(Kind::Junk, pos, next - pos,
                QString("The frame chain breaks at offset %1: %2 bytes of junk stand before the "
                        "next frame at offset %3.")
                    .arg(number(pos), number(next - pos), number(next)));
            pos = next;
        }
        // Reached without a problem when the tags leave no bytes between them, so the loop never
        // ran. If an oversized ID3v2 tag has already been reported, that problem stands alone.
        if (m_out.frames == 0 && m_out.problems.empty())
            add(Kind::NoFrames, m_out.audioStart, 0,
                QString("No MPEG frame was found: the file holds no audio between its tags."));
        checkFrameCount();
    }

private:
    void add(Kind kind, std::int64_t offset, std::int64_t length, QString text)
    {
        m_out.problems.push_back({kind, offset, length, std::move(text)});
    }

    // Tags at the start (ID3v2, possibly more than one) and at the end (ID3v1, Lyrics3 version
    // 2 and APEv2 in any order before it) are not part of the stream.
    void findAudio()
    {
        const std::int64_t size = m_out.size;
        std::int64_t start = 0;
        while (start + 10 <= size) {
            const std::int64_t length = id3v2Length(m_file.read(start, 10));
            if (length <= 0)
                break;
            // Setting start to the file size leaves an empty audio range, so the walk does not
            // take the contents of the cut tag for junk.
            if (start + length > size) {
                add(Kind::TruncatedFrame, start, size - start,
                    QString("The ID3v2 tag at offset %1 declares %2 bytes, more than the file "
                            "holds.")
                        .arg(number(start), number(length)));
                start = size;
                break;
            }
            start += length;
        }
        std::int64_t end = size;
        // The ID3v1 tag has to come off first: the other two are recognised by a footer that ends
        // exactly at end.
        if (end - start >= kID3v1Size &&
            ByteView(m_file.read(end - kID3v1Size, 3)).startsWith("TAG"))
            end -= kID3v1Size;
        // Each block removed can uncover another, so both kinds are tried again until neither
        // matches. Since end drops with every match, the loop finishes.
        for (bool more = true; more;) {
            more = false;
            if (const std::int64_t at = lyrics3Start(m_file, start, end); at >= 0) {
                end = at;
                more = true;
            } else if (const std::int64_t ape = apeStart(m_file, start, end); ape >= 0) {
                end = ape;
                more = true;
            }
        }
        m_out.audioStart = start;
        m_out.audioEnd = end;
    }

    void readVbrHeader(ReadWindow& window, std::int64_t pos, const MpegHeader& header)
    {
        const ByteView frame = window.view(static_cast<std::uint64_t>(pos),
                                           static_cast<std::size_t>(header.frameLength()));
        const auto vbr = VbrHeader::parse(frame, header);
        if (!vbr)
            return;
        m_out.vbrKind = QString::fromStdString(vbr->kindText());
        // A count of zero is treated as not given, which keeps checkFrameCount() from comparing
        // it.
        if (vbr->frames() > 0)
            m_out.vbrFrames = vbr->frames();
    }

    // Encoders count the frames behind the header frame; a few count that frame too.
    void checkFrameCount()
    {
        if (!m_out.vbrFrames)
            return;
        const std::int64_t declared = *m_out.vbrFrames;
        // The walk counts the header frame too. With 101 frames walked, a declared 100 or 101
        // passes, while 99 is reported against a stream of 100.
        if (declared == m_out.frames - 1 || declared == m_out.frames)
            return;
        add(Kind::FrameCount, m_out.audioStart, 0,
            QString("The %1 header counts %2 frames; the stream has %3.")
                .arg(m_out.vbrKind, number(declared), number(m_out.frames - 1)));
    }

    FileReader& m_file;
    MpegCheckResult& m_out;
};

// Several kinds share one status, so the exact finding is in the problem's own text.
QString statusOf(Kind kind)
{
    switch (kind) {
    case Kind::NoFrames:
    case Kind::Junk:
    case Kind::ChainBreak:
        return "No MPEG Sync nibbles";
    case Kind::TruncatedFrame:
        return "Could not read MPEG header";
    case Kind::TagInStream:
        return "Tag inside the MPEG stream";
    case Kind::FrameCount:
        return "Wrong frame count in the VBR header";
    }
    return {};
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

MpegCheckResult CheckMpegStream(const QString& file)
{
    MpegCheckResult out;
    out.file = file;
    FileReader reader(LocalPath(file));
    if (!reader.isOpen()) {
        out.readable = false;
        out.error = QString::fromStdString(reader.error());
        return out;
    }
    out.size = reader.length();
    Walk(reader, out).run();
    return out;
}

QString MpegCheckResult::Status() const
{
    if (!readable)
        return "Could not open the file";
    return problems.empty() ? QString("Ok") : statusOf(problems.front().kind);
}

QString MpegCheckResult::InformationHtml() const
{
    if (!readable)
        return htmlEscaped(error);
    if (problems.empty())
        return "&nbsp;";
    const MpegCheckProblem& first = problems.front();
    // A lost sync names the offset behind the four bytes that were no header.
    const bool syncLost = first.kind == Kind::Junk || first.kind == Kind::ChainBreak ||
                          first.kind == Kind::NoFrames;
    // Junk at offset 1000 in a file of 5000 bytes shows as "Offset 1004 of 5000", while the
    // problem's sentence below it keeps 1000.
    QString text = QString("Offset %1 of %2").arg(first.offset + (syncLost ? 4 : 0)).arg(size);
    for (const MpegCheckProblem& problem : problems)
        text += "<br>" + htmlEscaped(problem.text);
    return text;
}
