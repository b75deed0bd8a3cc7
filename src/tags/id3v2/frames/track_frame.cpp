/*
 * Keeps a number and a total in step with a text such as "3/12". ParseText derives both from the
 * text; the setters change one and let Rebuild write the text from both.
 */
#include "tags/id3v2/frames/track_frame.h"

#include "tags/toolkit/text_slices.h"

#include <limits>

namespace {

int toCount(std::string_view text)
{
    const long long n = textslices::toNumber(textslices::trimmed(text), 0);
    // A number too large for int counts as 0 instead of being cut by the cast.
    return n > std::numeric_limits<int>::max() ? 0 : static_cast<int>(n);
}

} // namespace

void TTxtTrackFrame::ParseText()
{
    const std::string& text = GetText();
    if (text.empty())
        SetPresent(false);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        m_number = toCount(text);
        // Clears a total left from an earlier text.
        m_total = 0;
    } else {
        m_number = toCount(std::string_view(text).substr(0, slash));
        m_total = toCount(std::string_view(text).substr(slash + 1));
    }
}

void TTxtTrackFrame::SetNumber(int number)
{
    m_number = number;
    Rebuild();
}

void TTxtTrackFrame::SetTotal(int total)
{
    m_total = total;
    Rebuild();
}

void TTxtTrackFrame::Rebuild()
{
    std::string text = std::to_string(m_number);
    if (m_total > 0)
        text += "/" + std::to_string(m_total);
    // StoreText does not parse, so the parts stay exactly as set.
    StoreText(std::move(text));
}
