/*
 * Reads a Lyrics3 v2 block from the end of a file, holds its fields for editing and renders it
 * again. The block is found backwards: its footer gives the size, the size gives the start, and
 * from there the fields are parsed one after another. Members hold UTF-8 while the block holds
 * Latin-1, so text is converted on the way in and out. The bytes read are kept too, and rendering
 * returns them untouched until a setter, add or clear method marks the object as changed.
 */
#include "tags/lyrics3/lyrics3_object.h"

#include "tags/toolkit/text_codec.h"
#include "tags/toolkit/text_slices.h"

#include <cstdio>

namespace {

constexpr std::string_view kBegin = "LYRICSBEGIN";
constexpr std::string_view kEnd = "LYRICS200";
constexpr std::string_view kKnownIDs[] = {"IND", "LYR", "INF", "AUT", "EAL", "EAR", "ETT", "IMG"};

// Lines end with CR LF; the text after the last line break is the last line unless empty.
std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < content.size()) {
        // A CR ends the line and a following LF is optional, while a lone LF stays inside the
        // text. "a\r\n\r\nb" gives "a", "" and "b"; "a\r\n" gives just "a".
        std::size_t cr = content.find('\r', from);
        if (cr == std::string::npos) {
            lines.push_back(content.substr(from));
            break;
        }
        lines.push_back(content.substr(from, cr - from));
        from = cr + 1;
        if (from < content.size() && content[from] == '\n')
            ++from;
    }
    return lines;
}

// Pads with leading zeros, so 42 at width 5 becomes "00042". The width is a minimum: a larger
// value would come out longer and shift what follows, which is why Render checks its limits before
// calling this.
std::string digits(std::size_t value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*zu", width, value);
    return text;
}

// Field lengths count Latin-1 bytes, so text has to pass through here before it is measured.
std::string toLatin1Bytes(const std::string& utf8)
{
    const ByteVector bytes = textcodec::utf8ToLatin1(utf8);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TLyrics3Object::TLyrics3Object() = default;

// Forgets the content as well as the errors, so an error must be recorded after this call to
// survive.
void TLyrics3Object::reset()
{
    m_present = false;
    m_size = -1;
    m_errors.clear();
    m_original.clear();
    m_changed = false;
    m_hasLyrics = m_hasTimestamps = false;
    m_author.clear();
    m_album.clear();
    m_artist.clear();
    m_title.clear();
    m_lyricLines.clear();
    m_lyricTimestamps.clear();
    m_infoLines.clear();
    m_imageFiles.clear();
    m_imageDescriptions.clear();
    m_imageTimestamps.clear();
}

// Returns false so that a caller can record the error and leave in one statement. The field loop
// in Read ignores the result and keeps what it has parsed so far.
bool TLyrics3Object::fail(const std::string& detail)
{
    m_errors.push_back("Unknown error occured while decoding Lyrics 3. Error: " + detail);
    return false;
}

// Looks at the last kFooterSize bytes alone, so a bare footer and a whole block both work. It
// resets the object first, which discards an earlier tag even when nothing is found.
bool TLyrics3Object::Detect(ByteView footer)
{
    reset();
    if (footer.size() < kFooterSize)
        return false;
    const ByteView last = footer.mid(footer.size() - kFooterSize);
    const std::string sizeText = last.mid(0, 6).toString();
    if (last.mid(6).toString() != kEnd || !textslices::isDigits(sizeText))
        return false;
    const long long blockSize = textslices::toNumber(sizeText, 0);
    // The stored size includes LYRICSBEGIN, so a smaller number cannot belong to a block.
    if (blockSize < static_cast<long long>(kBegin.size()))
        return false;
    // The stored size leaves out the footer, while m_size is the full length: "000100LYRICS200"
    // gives 100 + 15 = 115.
    m_size = blockSize + static_cast<long long>(kFooterSize);
    m_present = true;
    return true;
}

// Expects the last bytes of the file, with id3v1Size telling how many of them belong to an ID3v1
// tag behind the block. With 1000 bytes and an ID3v1 tag of 128, the footer has to end at offset
// 872.
bool TLyrics3Object::ReadFromTail(ByteView tail, std::size_t id3v1Size)
{
    // Keeps the unsigned subtractions below from wrapping around. Detect is not reached here, so
    // the old state is reset by hand.
    if (tail.size() < id3v1Size + kFooterSize) {
        reset();
        return false;
    }
    const std::size_t end = tail.size() - id3v1Size;
    if (!Detect(tail.mid(end - kFooterSize, kFooterSize)))
        return false;
    // The footer may announce more bytes than the tail holds. Without this test the start offset
    // below would wrap around.
    if (static_cast<std::uint64_t>(m_size) > end) {
        m_present = false;
        return fail("the block is larger than the bytes before its footer");
    }
    return Read(tail.mid(end - static_cast<std::size_t>(m_size), static_cast<std::size_t>(m_size)));
}

bool TLyrics3Object::Read(ByteView block)
{
    if (!Detect(block))
        return fail("the block does not end with a Lyrics3 v2 footer");
    // Detect has judged the footer alone. The tag counts as present again once the start is
    // verified and the fields are parsed.
    m_present = false;
    // The block must have exactly the announced length, because parsing starts at its first byte.
    if (block.size() != static_cast<std::uint64_t>(m_size) || !block.startsWith(kBegin))
        return fail("the block does not start with LYRICSBEGIN");
    const std::size_t fieldsEnd = block.size() - kFooterSize;
    std::size_t pos = kBegin.size();
    // A field header takes 8 bytes, three for the id and five digits for the length. A shorter
    // rest before the footer is ignored.
    while (pos + 8 <= fieldsEnd) {
        const std::string id = block.mid(pos, 3).toString();
        bool known = false;
        for (auto k : kKnownIDs)
            known = known || id == k;
        // An unknown field ends the parse; the fields before it are kept.
        if (!known)
            break;
        const std::string lengthText = block.mid(pos + 3, 5).toString();
        if (!textslices::isDigits(lengthText)) {
            fail("field " + id + " has no valid length");
            break;
        }
        const auto length = static_cast<std::size_t>(textslices::toNumber(lengthText, 0));
        pos += 8;
        // The length comes from the file, so it is checked against the start of the footer before
        // the content is cut out.
        if (pos + length > fieldsEnd) {
            fail("field " + id + " runs past the end of the block");
            break;
        }
        parseField(id, block.mid(pos, length).toString());
        pos += length;
    }
    // The whole block is kept, including fields the loop did not parse. After a change Render
    // builds from the members instead, and those unparsed fields are not part of them.
    m_original = block.toVector();
    m_changed = false;
    m_present = true;
    return true;
}

// A field that occurs twice replaces its earlier content, lists included.
void TLyrics3Object::parseField(const std::string& id, const std::string& raw)
{
    const std::string content = textcodec::latin1ToUtf8(
        ByteView(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
    if (id == "IND") {
        // A missing character counts as '0', so "1" means lyrics without time stamps.
        m_hasLyrics = content.size() > 0 && content[0] == '1';
        m_hasTimestamps = content.size() > 1 && content[1] == '1';
    } else if (id == "AUT") {
        m_author = content;
    } else if (id == "EAL") {
        m_album = content;
    } else if (id == "EAR") {
        m_artist = content;
    } else if (id == "ETT") {
        m_title = content;
    } else if (id == "LYR") {
        m_lyricLines.clear();
        m_lyricTimestamps.clear();
        for (const auto& line : splitLines(content)) {
            // A time stamp is the first seven characters of a line that starts with '[':
            // "[00:12]Hello" splits into "[00:12]" and "Hello". Lines without one get an empty
            // entry, which keeps both lists the same length.
            if (!line.empty() && line[0] == '[') {
                m_lyricTimestamps.push_back(line.substr(0, 7));
                m_lyricLines.push_back(line.size() > 7 ? line.substr(7) : std::string());
            } else {
                m_lyricTimestamps.emplace_back();
                m_lyricLines.push_back(line);
            }
        }
    } else if (id == "INF") {
        m_infoLines = splitLines(content);
    } else if (id == "IMG") {
        m_imageFiles.clear();
        m_imageDescriptions.clear();
        m_imageTimestamps.clear();
        for (const auto& line : splitLines(content)) {
            // A line reads file||description||timestamp. In "a.jpg||Cover||[00:10]" the separators
            // are at 5 and 12, so the description is the 5 characters from 7 and the time stamp
            // starts at 14. Without a separator the whole line is the file name.
            const std::size_t first = line.find("||");
            const std::size_t second =
                first == std::string::npos ? std::string::npos : line.find("||", first + 2);
            m_imageFiles.push_back(line.substr(0, first));
            // When the second separator is missing, the count becomes very large and substr stops
            // at the end of the line.
            m_imageDescriptions.push_back(first == std::string::npos
                                              ? std::string()
                                              : line.substr(first + 2, second - (first + 2)));
            m_imageTimestamps.push_back(second == std::string::npos ? std::string()
                                                                    : line.substr(second + 2));
        }
    }
}

// Like the other setters, takes UTF-8 and sets m_changed; without that flag Render would return
// the old bytes.
void TLyrics3Object::SetAuthor(std::string text)
{
    m_author = std::move(text);
    m_changed = true;
}

void TLyrics3Object::SetAlbum(std::string text)
{
    m_album = std::move(text);
    m_changed = true;
}

void TLyrics3Object::SetArtist(std::string text)
{
    m_artist = std::move(text);
    m_changed = true;
}

void TLyrics3Object::SetTitle(std::string text)
{
    m_title = std::move(text);
    m_changed = true;
}

void TLyrics3Object::AddLyricLine(std::string timestamp, std::string line)
{
    // The indication field tells readers whether the lyrics carry time stamps.
    m_hasTimestamps = m_hasTimestamps || !timestamp.empty();
    // Both lists grow together because they are matched by index. The time stamp is written
    // directly before the line, so it needs the form "[01:05]" to be read back as one.
    m_lyricTimestamps.push_back(std::move(timestamp));
    m_lyricLines.push_back(std::move(line));
    m_changed = true;
}

void TLyrics3Object::AddInfoLine(std::string line)
{
    m_infoLines.push_back(std::move(line));
    m_changed = true;
}

void TLyrics3Object::AddImage(std::string file, std::string description, std::string timestamp)
{
    m_imageFiles.push_back(std::move(file));
    m_imageDescriptions.push_back(std::move(description));
    m_imageTimestamps.push_back(std::move(timestamp));
    m_changed = true;
}

void TLyrics3Object::ClearLyrics()
{
    m_lyricLines.clear();
    m_lyricTimestamps.clear();
    // With no lines left the flag starts over, and the next AddLyricLine decides it again.
    m_hasTimestamps = false;
    m_changed = true;
}

void TLyrics3Object::ClearInfo()
{
    m_infoLines.clear();
    m_changed = true;
}

void TLyrics3Object::ClearImages()
{
    m_imageFiles.clear();
    m_imageDescriptions.clear();
    m_imageTimestamps.clear();
    m_changed = true;
}

// Builds the block in memory and leaves the object as it is. When a size limit is exceeded, Ok is
// false and Bytes stays empty.
TLyrics3RenderResult TLyrics3Object::Render() const
{
    TLyrics3RenderResult result;
    if (m_present && !m_changed && !m_original.empty()) {
        result.Bytes = m_original;
        return result;
    }
    std::string lyrics;
    for (std::size_t i = 0; i < m_lyricLines.size(); ++i) {
        if (i < m_lyricTimestamps.size())
            lyrics += m_lyricTimestamps[i];
        lyrics += m_lyricLines[i] + "\r\n";
    }
    std::string info;
    for (const auto& line : m_infoLines)
        info += line + "\r\n";
    // Trailing blanks and line breaks are cut, so info made of blank lines becomes empty and its
    // field is left out.
    while (!info.empty() && (info.back() == ' ' || info.back() == '\r' || info.back() == '\n'))
        info.pop_back();
    std::string images;
    // The descriptions set the number of images; a missing file name or time stamp is written as
    // empty text.
    for (std::size_t i = 0; i < m_imageDescriptions.size(); ++i) {
        if (i > 0)
            images += "\r\n";
        images += (i < m_imageFiles.size() ? m_imageFiles[i] : std::string()) + "||" +
                  m_imageDescriptions[i] + "||" +
                  (i < m_imageTimestamps.size() ? m_imageTimestamps[i] : std::string());
    }
    // The order here is the order in the block. Conversion happens now so that the sizes below are
    // byte counts.
    const std::pair<const char*, std::string> fields[] = {
        {"AUT", toLatin1Bytes(m_author)}, {"EAL", toLatin1Bytes(m_album)},
        {"EAR", toLatin1Bytes(m_artist)}, {"ETT", toLatin1Bytes(m_title)},
        {"LYR", toLatin1Bytes(lyrics)},   {"INF", toLatin1Bytes(info)},
        {"IMG", toLatin1Bytes(images)}};
    bool any = false;
    for (const auto& [id, content] : fields)
        any = any || !content.empty();
    // An object without content renders as Ok with no bytes, rather than as a block holding
    // nothing but the IND field.
    if (!any)
        return result;

    std::string block(kBegin);
    // IND comes first with a fixed length of 2, followed by its two flags: lyrics present, time
    // stamps present.
    block += "IND00002";
    block += m_lyricLines.empty() ? '0' : '1';
    block += m_hasTimestamps ? '1' : '0';
    for (const auto& [id, content] : fields) {
        if (content.empty())
            continue;
        // The length has five digits, so a longer field could not be described and the whole tag
        // is refused.
        if (content.size() > kMaxFieldSize) {
            result.Ok = false;
            result.Error = "The Lyrics3 field " + std::string(id) + " is " +
                           std::to_string(content.size()) +
                           " bytes long; a Lyrics3 field holds at most 99999 bytes. The Lyrics3 "
                           "tag was not written.";
            return result;
        }
        block += id + digits(content.size(), 5) + content;
    }
    if (block.size() > kMaxBlockSize) {
        result.Ok = false;
        result.Error = "The Lyrics3 tag is " + std::to_string(block.size()) +
                       " bytes long; a Lyrics3 tag holds at most 999999 bytes. The Lyrics3 tag "
                       "was not written.";
        return result;
    }
    // The size is taken before the footer is added, as Detect expects. With only the author "Bob"
    // it is 11 for LYRICSBEGIN, 10 for IND and 11 for AUT, so the block ends in "000032LYRICS200"
    // and is 47 bytes long.
    block += digits(block.size(), 6);
    block += kEnd;
    result.Bytes.assign(block.begin(), block.end());
    return result;
}
