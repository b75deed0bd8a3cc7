#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// APIC: an attached picture with its MIME type, picture type and description (at most 64
// characters). A new frame holds one 0 byte of picture data; a frame with one byte or none is
// not written unless it came unchanged from a tag.
class TAPICFrame : public TID32Frame
{
public:
    static constexpr std::size_t kMaxDescription = 64;

    explicit TAPICFrame(std::string id = "APIC") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& MIMEType() const { return m_mimeType; }
    std::uint8_t PictureType() const { return m_pictureType; }
    const std::string& Description() const { return m_description; }
    const ByteVector& PictureData() const { return m_pictureData; }
    // The name of the picture type, empty above 20.
    std::string PictureTypeName() const;
    static std::string PictureTypeName(std::uint8_t pictureType);

    void SetMIMEType(std::string mimeType);
    void SetPictureType(std::uint8_t pictureType);
    void SetDescription(std::string_view description);
    void SetPictureData(ByteVector data);

    bool IsWritable() const override;

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    std::uint8_t m_encoding = 0;
    std::string m_mimeType;
    std::uint8_t m_pictureType = 0;
    std::string m_description;
    ByteVector m_pictureData{0};
};
