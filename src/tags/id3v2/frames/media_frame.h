#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TMED: "(CD/DD)" names a media type of the media table, text after it refines it.
class TTxtMEDFrame : public TTxtFrame
{
public:
    explicit TTxtMEDFrame(std::string id) : TTxtFrame(std::move(id)) {}

    const std::string& MediaName() const { return m_mediaName; }
    const std::string& Refinement() const { return m_refinement; }
    // The text becomes "(" + code of the name + ")" followed by the refinement; the frame is
    // present when the text is not empty. A name the table does not hold is refused (false)
    // and changes nothing.
    bool SetMedia(const std::string& mediaName, const std::string& refinement);

protected:
    void ParseText() override;

private:
    std::string m_mediaName;
    std::string m_refinement;
};
