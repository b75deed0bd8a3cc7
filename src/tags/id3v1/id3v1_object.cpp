/*
 * Turns a 128-byte ID3v1 record into UTF-8 texts and numbers and back. Detect only locates the
 * tag; the caller passes the offset on to Read, which decodes the record and keeps a copy in
 * m_record. The field setters mark what they change in m_changed, and Render uses those marks to
 * choose, field by field, between the stored bytes and the current value. Write puts the rendered
 * bytes at the file's current position, so the caller has to seek first.
 */
#include "tags/id3v1/id3v1_object.h"

#include "tags/tables/genre_object.h"
#include "tags/toolkit/file_byte_source.h"
#include "tags/toolkit/text_codec.h"

#include <algorithm>

namespace {

// Byte offsets within the record. A text field starts where the one before it ends: title 3 + 30
// gives artist 33, and year 93 + 4 gives comment 97.
constexpr std::size_t kTitleAt = 3;
constexpr std::size_t kArtistAt = 33;
constexpr std::size_t kAlbumAt = 63;
constexpr std::size_t kYearAt = 93;
constexpr std::size_t kCommentAt = 97;
constexpr std::size_t kTrackMarkerAt = 125;
constexpr std::size_t kTrackAt = 126;
constexpr std::size_t kGenreAt = 127;

bool isBlankOrControl(char c)
{
    // Through unsigned char, bytes from 0x80 up, as in UTF-8 sequences, stay above 32; as a signed
    // char they would be negative and get trimmed.
    return static_cast<unsigned char>(c) <= 32;
}

std::string trimmed(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlankOrControl);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlankOrControl).base();
    // For a text of nothing but blanks, first is the end and last the beginning, so the comparison
    // fails and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

// Blanks and control characters off both ends, then the text up to its first zero byte. Trimming
// first keeps a text behind leading zero bytes; the second trim drops blanks before the zero.
void normalizeText(std::string& text)
{
    text = trimmed(text);
    const auto zero = text.find('\0');
    if (zero != std::string::npos)
        text = trimmed(text.substr(0, zero));
}

std::string fieldText(ByteView record, std::size_t at, std::size_t width)
{
    return textcodec::latin1ToUtf8(record.mid(at, width));
}

void appendField(ByteVector& out, const std::string& text, std::size_t width)
{
    ByteVector bytes = textcodec::utf8ToLatin1(text);
    // Cuts or zero-pads to exactly width, which keeps the fields behind this one at their offsets.
    bytes.resize(width, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

bool TID31Object::Detect(ByteSource& source)
{
    m_present = false;
    m_offset = -1;
    m_error.clear();
    const std::uint64_t size = source.size();
    if (size < kTagSize)
        return false;
    std::uint8_t marker[3] = {};
    if (source.readAt(size - kTagSize, marker, 3) == 3 && ByteView(marker, 3).startsWith("TAG")) {
        m_present = true;
        m_offset = static_cast<std::int64_t>(size - kTagSize);
    }
    return m_present;
}

bool TID31Object::Detect(std::FILE* file)
{
    FileByteSource source(file);
    return Detect(source);
}

bool TID31Object::Read(ByteSource& source, std::int64_t offset)
{
    ByteVector record(kTagSize);
    // A negative offset, as Detect leaves when it finds no tag, reads nothing; the empty record
    // then fails the size check of the ByteView overload.
    const std::size_t got =
        offset < 0 ? 0 : source.readAt(static_cast<std::uint64_t>(offset), record.data(), kTagSize);
    record.resize(got);
    if (!Read(ByteView(record)))
        return false;
    // Set after the call, because the ByteView overload resets m_offset to -1.
    m_offset = offset;
    return true;
}

bool TID31Object::Read(std::FILE* file, std::int64_t offset)
{
    FileByteSource source(file);
    return Read(source, offset);
}

bool TID31Object::Read(ByteView record)
{
    // Clear leaves the offset, tag size and error text alone, so they are reset separately here,
    // before the first check can fail.
    Clear();
    m_offset = -1;
    m_tagSize = 0;
    m_error.clear();
    if (record.size() < kTagSize) {
        m_error = "The ID3v1 tag is incomplete: fewer than 128 bytes could be read.";
        return false;
    }
    if (!record.startsWith("TAG")) {
        m_error = "No ID3v1 tag: the 128 bytes do not start with \"TAG\".";
        return false;
    }
    m_present = true;
    m_tagSize = kTagSize;
    m_record = record.mid(0, kTagSize).toVector();
    m_title = fieldText(record, kTitleAt, kTextWidth);
    m_artist = fieldText(record, kArtistAt, kTextWidth);
    m_album = fieldText(record, kAlbumAt, kTextWidth);
    m_year = fieldText(record, kYearAt, kYearWidth);
    if (record[kTrackMarkerAt] != 0) {
        // ID3v1.0: the last two bytes belong to the comment.
        m_comment = fieldText(record, kCommentAt, kTextWidth);
    } else {
        m_comment = fieldText(record, kCommentAt, kCommentWidth);
        // Writers put 0 or 255 into the track byte of a tag without a track number.
        const std::uint8_t track = record[kTrackAt];
        if (track != 0 && track != kNoTrack) {
            m_track = track;
            m_trackText = std::to_string(m_track);
        }
    }
    TGenreObject genres;
    // An index beyond the genre table becomes kNoGenre in memory only; Render still writes the
    // original byte until SetGenre is called.
    m_genre = record[kGenreAt] > genres.MaxIndex() ? kNoGenre : record[kGenreAt];
    m_genreName = genres.NameOf(m_genre);
    Normalize();
    return true;
}

void TID31Object::appendStored(ByteVector& out, std::size_t at, std::size_t width) const
{
    // The caller must have checked that m_record is filled, since an empty one has no bytes at
    // these offsets.
    out.insert(out.end(), m_record.begin() + static_cast<std::ptrdiff_t>(at),
               m_record.begin() + static_cast<std::ptrdiff_t>(at + width));
}

ByteVector TID31Object::Render() const
{
    ByteVector out;
    out.reserve(kTagSize);
    appendString(out, "TAG");
    // Fields are appended in disk order. The offset only locates the stored bytes and does not
    // position the output, so reordering the calls would shift the layout.
    auto text = [&](Field field, const std::string& value, std::size_t at, std::size_t width) {
        if (keepsStored(field))
            appendStored(out, at, width);
        else
            appendField(out, value, width);
    };
    text(FieldTitle, m_title, kTitleAt, kTextWidth);
    text(FieldArtist, m_artist, kArtistAt, kTextWidth);
    text(FieldAlbum, m_album, kAlbumAt, kTextWidth);
    text(FieldYear, m_year, kYearAt, kYearWidth);
    const bool storedVersion10 = !m_record.empty() && m_record[kTrackMarkerAt] != 0;
    if (storedVersion10 && keepsStored(FieldComment) && keepsStored(FieldTrack)) {
        // Nothing asks for a track byte: the 30-byte comment of an ID3v1.0 tag stays whole.
        appendStored(out, kCommentAt, kTextWidth);
    } else {
        // After SetTrack alone on an ID3v1.0 tag, this copies the first 28 stored comment bytes;
        // the last two give way to the zero marker and the track.
        text(FieldComment, m_comment, kCommentAt, kCommentWidth);
        out.push_back(0);
        out.push_back(m_track == kNoTrack ? 0 : m_track);
    }
    out.push_back(keepsStored(FieldGenre) ? m_record[kGenreAt] : m_genre);
    return out;
}

bool TID31Object::Write(std::FILE* file)
{
    m_error.clear();
    const ByteVector record = Render();
    if (!file || std::fwrite(record.data(), 1, record.size(), file) != record.size()) {
        m_error = "The ID3v1 tag could not be written.";
        return false;
    }
    return true;
}

void TID31Object::Clear()
{
    m_present = false;
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_comment.clear();
    m_year.clear();
    m_track = kNoTrack;
    m_trackText.clear();
    m_genre = kNoGenre;
    m_genreName.clear();
    // Without a record keepsStored is false for every field, so Render builds them all from the
    // members.
    m_record.clear();
    m_changed = 0;
}

void TID31Object::Normalize()
{
    // Changes the decoded texts only; a field that Render takes from m_record keeps its original
    // padding.
    for (std::string* text : {&m_title, &m_artist, &m_album, &m_year, &m_comment})
        normalizeText(*text);
}

void TID31Object::SetTitle(const std::string& text)
{
    m_changed |= FieldTitle;
    m_title = textcodec::truncateToLatin1Bytes(text, kTextWidth);
}

void TID31Object::SetArtist(const std::string& text)
{
    m_changed |= FieldArtist;
    m_artist = textcodec::truncateToLatin1Bytes(text, kTextWidth);
}

void TID31Object::SetAlbum(const std::string& text)
{
    m_changed |= FieldAlbum;
    m_album = textcodec::truncateToLatin1Bytes(text, kTextWidth);
}

void TID31Object::SetComment(const std::string& text)
{
    m_changed |= FieldComment;
    // 28 bytes even after reading an ID3v1.0 tag, because a changed comment makes Render use the
    // ID3v1.1 layout.
    m_comment = textcodec::truncateToLatin1Bytes(text, kCommentWidth);
}

void TID31Object::SetYear(int year)
{
    m_changed |= FieldYear;
    m_year = year > 0 ? std::to_string(year).substr(0, kYearWidth) : std::string();
}

void TID31Object::SetTrack(std::uint8_t track)
{
    m_changed |= FieldTrack;
    m_track = track == 0 ? kNoTrack : track;
}

void TID31Object::SetGenre(std::uint8_t genre)
{
    m_changed |= FieldGenre;
    m_genre = genre;
}
