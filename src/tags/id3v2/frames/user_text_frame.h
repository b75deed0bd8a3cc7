/*
 * Holds the description and value of a user-defined text frame and renders them for the version of
 * the tag being written.
 */
#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// TXXX: a user-defined text, a description and a value.
class TTXXXFrame : public TID32Frame
{
public:
    explicit TTXXXFrame(std::string id = "TXXX") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Description() const { return m_description; }
    const std::string& Value() const { return m_value; }
    void SetDescription(std::string description);
    void SetValue(std::string value);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    std::string ValueForVersion(int majorVersion) const;

    // The byte as read, which setters leave alone; rendering picks an encoding afresh.
    std::uint8_t m_encoding = 0;
    std::string m_description;
    // May hold several values separated by '\0'.
    std::string m_value;
};
