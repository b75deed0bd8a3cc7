#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>

// A frame whose body is kept as raw bytes: the kinds without field access (AENC, GEOB, PRIV,
// SYLT...), ids the tag does not know, and frames of any id that are compressed, encrypted or
// grouped. The latter keep their flags and the extra header fields those flags announce; when
// written into a tag of the other version those fields are put into that version's layout. GEOB
// and SYLT texts in UTF-8 or UTF-16BE are re-encoded for a version 3 tag.
class TUndefinedFrame : public TID32Frame
{
public:
    explicit TUndefinedFrame(std::string id) : TID32Frame(std::move(id)) {}

    // The body (behind the extra header fields of a compressed, encrypted or grouped frame).
    const ByteVector& Data() const { return m_data; }
    void SetData(ByteVector data);
    bool IsOpaque() const { return Header.HasOpaqueBody(); }

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;
    TID32FrameHeader HeaderForWriting(std::size_t bodySize, int majorVersion) const override;

private:
    // A GEOB or SYLT body whose texts are in an encoding the version lacks.
    bool needsVersion3Encoding(int majorVersion) const;

    ByteVector m_data;
    int m_readVersion = 0;
    std::uint8_t m_groupID = 0;
    std::uint8_t m_encryptionMethod = 0;
    bool m_hasDataLength = false;
    std::uint32_t m_dataLength = 0;
};
