#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <optional>
#include <string>

// USLT: unsynchronised lyrics with a language and a description. In memory every line break
// of the lyrics is CR LF; lyrics the program sets are written with LF, lyrics as read keep the
// line ends they were read with.
class TUSLTFrame : public TID32Frame
{
public:
    explicit TUSLTFrame(std::string id = "USLT") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Language() const { return m_language; }
    const std::string& Description() const { return m_description; }
    const std::string& Lyrics() const { return m_lyrics; }
    void SetLanguage(std::string_view language);
    void SetDescription(std::string description);
    // Line breaks of any form (CR LF or LF) are accepted.
    void SetLyrics(std::string_view lyrics);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    std::uint8_t m_encoding = 0;
    std::string m_language = "eng";
    std::string m_description;
    std::string m_lyrics;
    std::optional<std::string> m_lyricsAsRead; // until SetLyrics
};
