#include "tags/mp3/mp3_object.h"

#include "tags/file/file_access.h"
#include "tags/file/id3v2_extent.h"
#include "tags/mpeg/mpeg_frame_search.h"
#include "tags/toolkit/read_window.h"

#include <sys/stat.h>

namespace {

constexpr std::size_t kID3v2HeaderSize = 10;
constexpr std::int64_t kID3v1Size = 128;
constexpr std::size_t kKeptBufferSize = 1024 * 1024;

} // namespace

TMP3Object::TMP3Object(TMP3Options options)
    : m_options(std::move(options)), m_id3v2(std::make_unique<TID32Object>())
{
}

TMP3Object::~TMP3Object() = default;

void TMP3Object::Reset()
{
    m_mpeg = TMPEGObject();
    m_id3v2 = std::make_unique<TID32Object>();
    m_id3v1 = TID31Object();
    m_lyrics3 = TLyrics3Object();
}

void TMP3Object::ClearID3v2()
{
    m_id3v2 = std::make_unique<TID32Object>();
}

Status TMP3Object::LoadFromFile(const std::string& fileName, bool loadAudio)
{
    return load(fileName, Part::Read, Part::Read, Part::Read, true, loadAudio);
}

Status TMP3Object::LoadInfo(const std::string& fileName)
{
    return load(fileName, Part::Detect, Part::Detect, Part::Detect, true, false);
}

Status TMP3Object::LoadParts(const std::string& fileName, bool readID3v1, bool readLyrics3,
                             bool readID3v2)
{
    return load(fileName, readID3v2 ? Part::Read : Part::Detect,
                readID3v1 ? Part::Read : Part::Detect, readLyrics3 ? Part::Read : Part::Detect,
                true, false);
}

Status TMP3Object::LoadTags(const std::string& fileName)
{
    return load(fileName, Part::Read, Part::Read, Part::Read, false, false);
}

Status TMP3Object::load(const std::string& fileName, Part id3v2, Part id3v1, Part lyrics3,
                        bool analyse, bool loadAudio)
{
    Reset();
    m_fileName = fileName;
    m_audioLoaded = false;
    // Nothing of an earlier load may stay behind when this file cannot be read.
    m_attributes.clear();
    m_fileSize = m_audioSize = m_audioStart = m_audioEnd = -1;
    m_fileModified = 0;
    m_fileInode = 0;
    m_id3v2Broken.clear();
    FileReader file(fileName);
    if (!file.isOpen())
        return Status::failure("Cannot open file " + fileName + ": " + file.error());
    // Linux has no archive or system marks: "H" for a name starting with ".", "R" for a file
    // its owner may not write.
    const std::string name = fileName.substr(fileName.rfind('/') + 1);
    m_attributes = std::string(!name.empty() && name[0] == '.' ? "H" : "") +
                   ((file.mode() & S_IWUSR) == 0 ? "R" : "");
    m_fileSize = file.length();
    m_fileModified = file.modified();
    m_fileInode = file.inode();
    m_audioStart = 0;
    m_audioEnd = m_fileSize;

    // ID3v2 at the start: its size is known from the header; never read past the file.
    ByteVector head = file.read(0, kID3v2HeaderSize);
    if (TID32Object::Detect(head)) {
        // A header cut off by the end of the file makes the whole file a (broken) tag.
        const std::int64_t declared = TID32Object::SizeOnDisk(ByteView(head));
        const std::int64_t tagSize = declared < 0 ? m_fileSize : std::min(declared, m_fileSize);
        if (id3v2 == Part::Read) {
            // One buffer per thread serves every load: lists read thousands of tags in a row.
            static thread_local ByteVector buffer;
            buffer.resize(static_cast<std::size_t>(tagSize));
            buffer.resize(file.readAt(0, buffer.data(), buffer.size()));
            m_id3v2->Read(buffer, fileName);
            if (buffer.capacity() > kKeptBufferSize)
                ByteVector().swap(buffer);
        } else {
            m_id3v2->ReadHeaderOnly(head);
        }
        m_id3v2->SetPresent(true);
        m_audioStart = tagSize;
        // A header that is not understood says nothing true about where the audio starts.
        m_id3v2Broken = InspectID3v2(file).broken;
        if (!m_id3v2Broken.empty()) {
            ReadWindow window(file, kID3v2HeaderSize, static_cast<std::uint64_t>(m_fileSize));
            if (auto found = MpegFrameSearch::find(window))
                m_audioStart = static_cast<std::int64_t>(found->offset);
        }
    }

    // ID3v1 in the last 128 bytes, Lyrics3 just before it (or at the end).
    if (m_fileSize - m_audioStart >= kID3v1Size) {
        ByteVector record = file.read(m_fileSize - kID3v1Size, kID3v1Size);
        if (ByteView(record).startsWith("TAG")) {
            if (id3v1 == Part::Read)
                m_id3v1.Read(record);
            m_id3v1.SetPresent(true);
            m_audioEnd -= kID3v1Size;
        }
    }
    const std::int64_t footerSize = static_cast<std::int64_t>(TLyrics3Object::kFooterSize);
    if (m_audioEnd - m_audioStart >= footerSize) {
        ByteVector footer = file.read(m_audioEnd - footerSize, TLyrics3Object::kFooterSize);
        TLyrics3Object probe;
        if (probe.Detect(footer) && probe.Size() <= m_audioEnd - m_audioStart) {
            if (lyrics3 == Part::Read) {
                std::int64_t tailStart = m_audioEnd - probe.Size();
                ByteVector tail = file.read(tailStart, static_cast<std::size_t>(m_fileSize - tailStart));
                m_lyrics3.ReadFromTail(tail, HasID3v1() ? kID3v1Size : 0);
            } else {
                m_lyrics3 = probe;
            }
            m_audioEnd -= probe.Size();
        }
    }

    m_audioSize = m_audioEnd - m_audioStart;
    if (analyse)
        m_mpeg.Analyse(file, m_audioStart, m_audioSize);
    // The audio stays on disk: saving streams it from this file. A file without audio bytes
    // has nothing to keep, which is no error.
    m_audioLoaded = loadAudio;
    return {};
}

int TMP3Object::DetectTags(const std::string& fileName)
{
    FileReader file(fileName);
    if (!file.isOpen())
        return 0;
    int bits = 0;
    const std::int64_t size = file.length();
    if (TID32Object::Detect(file.read(0, 3)))
        bits |= TagBitID3v2;
    std::int64_t end = size;
    if (size >= kID3v1Size && ByteView(file.read(size - kID3v1Size, 3)).startsWith("TAG")) {
        bits |= TagBitID3v1;
        end -= kID3v1Size;
    }
    const auto footer = TLyrics3Object::kFooterSize;
    if (end >= static_cast<std::int64_t>(footer) &&
        ByteView(file.read(end - footer, footer)).mid(6).startsWith("LYRICS200"))
        bits |= TagBitLyrics3;
    return bits;
}

void TMP3Object::CopyMPEGInfo(TMP3Object& target) const
{
    m_mpeg.CopyTo(target.m_mpeg);
}

void TMP3Object::CopyID3v1(TMP3Object& target) const
{
    m_id3v1.CopyTo(target.m_id3v1);
}

ByteVector TMP3Object::AudioData() const
{
    if (!m_audioLoaded || m_audioSize <= 0)
        return {};
    FileReader file(m_fileName);
    return file.read(m_audioStart, static_cast<std::size_t>(m_audioSize));
}

std::vector<std::string> TMP3Object::DecodeErrorsToShow() const
{
    return m_options.ShowDecodeErrors ? m_id3v2->DecodeErrors() : std::vector<std::string>();
}

std::string TMP3Object::TagsText() const
{
    std::string text;
    if (HasID3v2())
        text += "2";
    if (HasID3v1())
        text += "1";
    if (HasLyrics3())
        text += "L";
    return text.empty() ? "None" : text;
}

int TMP3Object::TagSetValue() const
{
    return (HasID3v1() ? 1 : 0) | (HasID3v2() ? 2 : 0) | (HasLyrics3() ? 4 : 0);
}
