/*
 * Splits a media text into a table name and a refinement, and builds the text from them. SetMedia
 * stores through StoreText, which does not parse, so it updates both parts itself.
 */
#include "tags/id3v2/frames/media_frame.h"

#include "tags/tables/media_object.h"

namespace {

const TMediaObject& media()
{
    static const TMediaObject table;
    return table;
}

} // namespace

void TTxtMEDFrame::ParseText()
{
    const std::string& text = GetText();
    if (text.empty())
        SetPresent(false);
    const std::size_t close = text.find(')');
    if (!text.empty() && text[0] == '(' && close != std::string::npos) {
        m_mediaName = media().NameOfCode(text.substr(1, close - 1));
        m_refinement = text.substr(close + 1);
    } else {
        m_mediaName.clear();
        m_refinement = text;
    }
}

bool TTxtMEDFrame::SetMedia(const std::string& mediaName, const std::string& refinement)
{
    std::string text;
    if (!mediaName.empty()) {
        const std::string code = media().CodeOfName(mediaName);
        // Returns before anything is stored, so a refused name leaves text and parts untouched.
        if (code.empty())
            return false;
        text = "(" + code + ")";
    }
    text += refinement;
    StoreText(text);
    SetPresent(!text.empty());
    // Looks the name up again by its code, so it matches what ParseText would find in the stored
    // text.
    m_mediaName =
        mediaName.empty() ? std::string() : media().NameOfCode(media().CodeOfName(mediaName));
    m_refinement = refinement;
    return true;
}
