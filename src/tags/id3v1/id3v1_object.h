#pragma once

#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The 128-byte ID3v1 tag at the end of a file. Reads ID3v1.0 and ID3v1.1, always writes ID3v1.1.
// Texts are Latin-1 on disk and UTF-8 here; characters outside Latin-1 are written as "?", and
// field widths (30, 28 and 4 bytes) count bytes on disk. A tag read from a file keeps its record:
// every field no setter touched is written back with the bytes it was read with. A track byte of
// 0 or 255 means "no track" and is written as 0, the ID3v1.1 form peers read as no track.
class TID31Object
{
public:
    static constexpr std::size_t kTagSize = 128;
    static constexpr std::size_t kTextWidth = 30;
    static constexpr std::size_t kCommentWidth = 28;
    static constexpr std::size_t kYearWidth = 4;
    static constexpr std::uint8_t kNoTrack = 255;
    static constexpr std::uint8_t kNoGenre = 255;

    TID31Object() { Clear(); }

    // Whether "TAG" stands 128 bytes before the end; remembers where the tag sits.
    bool Detect(ByteSource& source);
    bool Detect(std::FILE* file);
    bool IsPresent() const { return m_present; }

    // Reads the 128-byte record at offset (the file's end minus 128). Fails, leaving the tag
    // empty and not present, when fewer than 128 bytes are there or they do not start with "TAG".
    bool Read(ByteSource& source, std::int64_t offset);
    bool Read(std::FILE* file, std::int64_t offset);
    bool Read(ByteView record);

    // The tag as 128 bytes in ID3v1.1 layout.
    ByteVector Render() const;
    // Writes the 128 bytes at the file's current position.
    bool Write(std::FILE* file);

    void Clear();
    // Trims blanks and control characters from both ends of each text and cuts it at its first
    // zero byte. An empty year stays empty: written as "0" peers would show the year 0000.
    void Normalize();
    // Copies every field, Present and TagSize included.
    void CopyTo(TID31Object& target) const { target = *this; }

    bool Present() const { return m_present; }
    const std::string& Title() const { return m_title; }
    const std::string& Artist() const { return m_artist; }
    const std::string& Album() const { return m_album; }
    const std::string& Comment() const { return m_comment; }
    const std::string& Year() const { return m_year; }
    std::uint8_t Track() const { return m_track; }
    const std::string& TrackText() const { return m_trackText; }
    std::uint8_t Genre() const { return m_genre; }
    const std::string& GenreName() const { return m_genreName; }
    int TagSize() const { return m_tagSize; }
    // Offset of the tag in the file it was detected or read in, -1 when unknown.
    std::int64_t Offset() const { return m_offset; }
    // Why the last Detect, Read or Write failed.
    const std::string& ErrorText() const { return m_error; }

    // The setters cut a text to the bytes its field holds on disk. They leave TrackText and
    // GenreName as read.
    void SetTitle(const std::string& text);
    void SetArtist(const std::string& text);
    void SetAlbum(const std::string& text);
    void SetComment(const std::string& text);
    // The year from a number in decimal, of which the first four characters are kept; 0 (or
    // less) is no year and empties the field.
    void SetYear(int year);
    // 0 and 255 both mean "no track".
    void SetTrack(std::uint8_t track);
    void SetGenre(std::uint8_t genre);
    void SetPresent(bool present) { m_present = present; }

private:
    // The fields a setter changed since the record was read; the others render from m_record.
    enum Field : unsigned {
        FieldTitle = 1,
        FieldArtist = 2,
        FieldAlbum = 4,
        FieldYear = 8,
        FieldComment = 16,
        FieldTrack = 32,
        FieldGenre = 64,
    };
    bool keepsStored(Field field) const { return !m_record.empty() && !(m_changed & field); }
    void appendStored(ByteVector& out, std::size_t at, std::size_t width) const;

    bool m_present = false;
    std::string m_title;
    std::string m_artist;
    std::string m_comment;
    std::string m_album;
    std::string m_year;
    std::uint8_t m_track = kNoTrack;
    std::string m_trackText;
    std::uint8_t m_genre = kNoGenre;
    std::string m_genreName;
    int m_tagSize = 0;
    std::int64_t m_offset = -1;
    std::string m_error;
    ByteVector m_record; // the 128 bytes read, empty for a tag built in memory
    unsigned m_changed = 0;
};
