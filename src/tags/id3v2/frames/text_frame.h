#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// A text information frame: an encoding byte and a text. The kinds that give the text a
// structure (track, date, genre...) derive from it and keep their parts in step with the text.
class TTxtFrame : public TID32Frame
{
public:
    explicit TTxtFrame(std::string id);

    std::uint8_t Encoding() const { return m_encoding; }
    // The text as read (UTF-8); several values are separated by '\0'.
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;
    // Derived kinds read their parts from the text here (also after SetText).
    virtual void ParseText() {}
    // The text as a tag of this version holds it: a version 3 tag has no separator between
    // values, so they are joined with "/" there (IPLS keeps its zero-separated pairs).
    virtual std::string TextForVersion(int majorVersion) const;
    // Derived setters store the text they built from their parts.
    void StoreText(std::string text);

private:
    std::uint8_t m_encoding = 0;
    std::string m_text;
};
