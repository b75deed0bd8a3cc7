#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a rendered Lyrics3 block, or why it could not be rendered.
struct TLyrics3RenderResult
{
    bool Ok = true;
    ByteVector Bytes;
    std::string Error;
};

// The Lyrics3 version 2 block that sits at the end of a file, just before the ID3v1 tag when
// there is one. Fields are Latin-1 on disk and UTF-8 in memory. A block read and not changed
// is rendered back byte for byte.
class TLyrics3Object
{
public:
    static constexpr std::size_t kFooterSize = 15; // six digits + "LYRICS200"
    static constexpr std::size_t kMaxFieldSize = 99999;
    static constexpr std::size_t kMaxBlockSize = 999999;

    TLyrics3Object();

    // Looks at the 15 bytes that end where the ID3v1 tag (or the file) starts; sets Size and
    // Present when they hold a valid footer.
    bool Detect(ByteView footer);
    // Parses a whole block, from "LYRICSBEGIN" to the footer.
    bool Read(ByteView block);
    // Detect and Read on the last bytes of a file; id3v1Size is 128 with an ID3v1 tag, else 0.
    // The block then starts Size() + id3v1Size bytes before the end of the file.
    bool ReadFromTail(ByteView tail, std::size_t id3v1Size);
    // The block as bytes; empty when there is nothing to write; refused (Ok false) when a
    // field or the block is too long for its digits.
    TLyrics3RenderResult Render() const;

    bool IsPresent() const { return m_present; }
    // A block made in memory becomes present so that it is written.
    void SetPresent(bool present) { m_present = present; }
    // Bytes the block takes on disk (block size + 15), -1 before a block was found.
    std::int64_t Size() const { return m_size; }
    const std::vector<std::string>& Errors() const { return m_errors; }

    bool HasLyrics() const { return m_hasLyrics; }
    bool HasTimestamps() const { return m_hasTimestamps; }
    const std::string& Author() const { return m_author; }
    const std::string& Album() const { return m_album; }
    const std::string& Artist() const { return m_artist; }
    const std::string& Title() const { return m_title; }
    void SetAuthor(std::string text);
    void SetAlbum(std::string text);
    void SetArtist(std::string text);
    void SetTitle(std::string text);

    const std::vector<std::string>& LyricLines() const { return m_lyricLines; }
    const std::vector<std::string>& LyricTimestamps() const { return m_lyricTimestamps; }
    const std::vector<std::string>& InfoLines() const { return m_infoLines; }
    const std::vector<std::string>& ImageFiles() const { return m_imageFiles; }
    const std::vector<std::string>& ImageDescriptions() const { return m_imageDescriptions; }
    const std::vector<std::string>& ImageTimestamps() const { return m_imageTimestamps; }
    // A timestamp is "[mm:ss]" or empty.
    void AddLyricLine(std::string timestamp, std::string line);
    void AddInfoLine(std::string line);
    void AddImage(std::string file, std::string description, std::string timestamp);
    void ClearLyrics();
    void ClearInfo();
    void ClearImages();

private:
    void reset();
    bool fail(const std::string& detail);
    void parseField(const std::string& id, const std::string& content);

    bool m_present = false;
    std::int64_t m_size = -1;
    std::vector<std::string> m_errors;
    ByteVector m_original;
    bool m_changed = false;

    bool m_hasLyrics = false;
    bool m_hasTimestamps = false;
    std::string m_author;
    std::string m_album;
    std::string m_artist;
    std::string m_title;
    std::vector<std::string> m_lyricLines;
    std::vector<std::string> m_lyricTimestamps;
    std::vector<std::string> m_infoLines;
    std::vector<std::string> m_imageFiles;
    std::vector<std::string> m_imageDescriptions;
    std::vector<std::string> m_imageTimestamps;
};
