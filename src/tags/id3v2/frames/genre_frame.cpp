#include "tags/id3v2/frames/genre_frame.h"

#include "tags/tables/genre_object.h"
#include "tags/toolkit/text_slices.h"

namespace {

const TGenreObject& genres()
{
    static const TGenreObject table;
    return table;
}

} // namespace

void TTCONFrame::ParseText()
{
    const std::string& text = GetText();
    if (text.empty())
        SetPresent(false);
    m_genreNumber = -1;
    m_refinement.clear();
    const std::size_t close = text.find(')');
    if (!text.empty() && text[0] == '(' && close != std::string::npos) {
        m_genreNumber = static_cast<int>(textslices::toNumber(text.substr(1, close - 1), -1));
        m_refinement = textslices::trimmed(text.substr(close + 1));
    } else if (textslices::isDigits(text) && text.size() <= 3) {
        m_genreNumber = static_cast<int>(textslices::toNumber(text, -1));
    } else {
        m_refinement = text;
    }
    m_genreName = m_genreNumber >= 0 ? genres().NameOf(m_genreNumber) : std::string();
}

void TTCONFrame::SetGenre(const std::string& name, const std::string& refinement)
{
    std::string text;
    if (!name.empty())
        text = "(" + std::to_string(genres().IndexOfName(name)) + ")";
    text += refinement;
    StoreText(text);
    SetPresent(!text.empty());
    m_genreName = name;
    m_refinement = refinement;
    m_genreNumber = name.empty() ? -1 : genres().IndexOfName(name);
}
