#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TCON: "(17)" refers to a genre of the genre table, text after it refines it ("(17)Live"); a
// text without parentheses is a refinement of its own. A bare number ("17", the version 4
// form) also refers to the table.
class TTCONFrame : public TTxtFrame
{
public:
    explicit TTCONFrame(std::string id) : TTxtFrame(std::move(id)) {}

    int GenreNumber() const { return m_genreNumber; }
    const std::string& GenreName() const { return m_genreName; }
    const std::string& Refinement() const { return m_refinement; }
    // The text becomes "(" + index of the name + ")" (255 for an unknown name) when the name is
    // not empty, followed by the refinement; the frame is present when the text is not empty.
    void SetGenre(const std::string& name, const std::string& refinement);

protected:
    void ParseText() override;

private:
    int m_genreNumber = -1;
    std::string m_genreName;
    std::string m_refinement;
};
