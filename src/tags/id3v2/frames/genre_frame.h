#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TCON: "(17)" refers to a genre of the genre table, text after it refines it ("(17)Live"); a
// text without parentheses is a refinement of its own. A bare number ("17", the version 4
// form) also refers to the table. Further references after the first ("(17)(18)", or version 4
// values "17", "18") list further genres.
class TTCONFrame : public TTxtFrame
{
public:
    explicit TTCONFrame(std::string id) : TTxtFrame(std::move(id)) {}

    int GenreNumber() const { return m_genreNumber; }
    const std::string& GenreName() const { return m_genreName; }
    // The text after the first reference as it stands (values '\0'-separated).
    const std::string& Refinement() const { return m_refinement; }
    // The refinement as shown: every reference in it replaced by its genre's name ("(RX)" and
    // "(CR)" by "Remix" and "Cover", "(255)" and unknown numbers by nothing), the values joined
    // with "/".
    std::string RefinementNames() const;
    // Whether the refinement starts with a reference: it then lists further genres beside
    // GenreName rather than refining it.
    bool RefinementStartsWithReference() const;
    // The text becomes "(" + index of the name + ")" (255 for an unknown name) when the name is
    // not empty, followed by the refinement; the frame is present when the text is not empty.
    void SetGenre(const std::string& name, const std::string& refinement);

protected:
    void ParseText() override;
    // Several version 4 values become the version 3 form: references first, "(17)(18)", then
    // the texts joined with "/".
    std::string TextForVersion(int majorVersion) const override;

private:
    int m_genreNumber = -1;
    std::string m_genreName;
    std::string m_refinement;
};
