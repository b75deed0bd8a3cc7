#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// COMM: a language code, a short description and the comment text.
class TCOMMFrame : public TID32Frame
{
public:
    explicit TCOMMFrame(std::string id = "COMM") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Language() const { return m_language; }
    const std::string& Description() const { return m_description; }
    const std::string& Text() const { return m_text; }
    // Keeps the first three characters, padded with blanks.
    void SetLanguage(std::string_view language);
    void SetDescription(std::string description);
    void SetText(std::string text);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    std::uint8_t m_encoding = 0;
    std::string m_language = "eng";
    std::string m_description;
    std::string m_text;
};
