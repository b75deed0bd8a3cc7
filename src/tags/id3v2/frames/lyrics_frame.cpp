/*
 * Reads, edits and writes lyrics while keeping two forms of their line ends. ParseBody stores the
 * text as read and a CR LF copy for callers. RenderFields prefers the text as read, until
 * SetLyrics drops it and the CR LF copy becomes the source.
 */
#include "tags/id3v2/frames/lyrics_frame.h"

#include "tags/id3v2/id3v2_fields.h"

namespace {

// The string from must not be empty: the search would then hit at pos again and again without
// moving on.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        out.append(text.substr(pos, hit - pos));
        if (hit == std::string_view::npos)
            return out;
        out.append(to);
        pos = hit + from.size();
    }
}

std::string withCrLf(std::string_view text)
{
    // Existing CR LF pairs are first reduced to LF; otherwise the second step would turn them into
    // CR CR LF.
    return replaceAll(replaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

} // namespace

void TUSLTFrame::SetLanguage(std::string_view language)
{
    m_language = id3v2fields::ThreeLetterLanguage(language);
    Touch();
}

void TUSLTFrame::SetDescription(std::string description)
{
    m_description = std::move(description);
    Touch();
}

void TUSLTFrame::SetLyrics(std::string_view lyrics)
{
    m_lyrics = withCrLf(lyrics);
    // From here on RenderFields writes m_lyrics with LF line ends.
    m_lyricsAsRead.reset();
    Touch();
}

void TUSLTFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    const auto enc = id3v2fields::EncodingOf(m_encoding);
    m_language = r.Latin1(3);
    m_description = r.Terminated(enc);
    m_lyricsAsRead = r.RestText(enc);
    m_lyrics = withCrLf(*m_lyricsAsRead);
}

ByteVector TUSLTFrame::RenderFields(int majorVersion) const
{
    // Lyrics set by the program are written with LF line ends; lyrics as read keep theirs, also
    // when the frame is re-encoded for the other tag version.
    const std::string lyrics =
        m_lyricsAsRead ? *m_lyricsAsRead : replaceAll(m_lyrics, "\r\n", "\n");
    // One encoding byte covers both texts, so the choice has to suit the description as well as
    // the lyrics.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description, lyrics});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendLatin1(out, id3v2fields::ThreeLetterLanguage(m_language), false);
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendText(out, lyrics, enc, false);
    return out;
}

bool TUSLTFrame::OriginalFitsVersion(int majorVersion) const
{
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
