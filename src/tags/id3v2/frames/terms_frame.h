/*
 * Declares a frame that holds a terms text together with its language and encoding byte, with
 * setters for the language and the text.
 */
#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// USER: terms of use in a language.
class TUSERFrame : public TID32Frame
{
public:
    explicit TUSERFrame(std::string id = "USER") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Language() const { return m_language; }
    const std::string& Text() const { return m_text; }
    void SetLanguage(std::string_view language);
    void SetText(std::string text);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    // Has a getter but no setter, so callers cannot choose the encoding through this class.
    std::uint8_t m_encoding = 0;
    // A new frame starts with this language and an empty text.
    std::string m_language = "eng";
    std::string m_text;
};
