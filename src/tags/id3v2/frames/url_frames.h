#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// WCOM, WCOP, WOAF, WOAR, WOAS, WORS, WPAY, WPUB: the whole body is a Latin-1 URL.
class TWebFrame : public TID32Frame
{
public:
    explicit TWebFrame(std::string id) : TID32Frame(std::move(id)) {}

    const std::string& GetText() const { return m_url; }
    void SetText(std::string url);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;

private:
    std::string m_url;
};

// WXXX: a user-defined link, a description in the frame's encoding and a Latin-1 URL.
class TWXXXFrame : public TID32Frame
{
public:
    explicit TWXXXFrame(std::string id = "WXXX") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Description() const { return m_description; }
    const std::string& URL() const { return m_url; }
    void SetDescription(std::string description);
    void SetURL(std::string url);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    std::uint8_t m_encoding = 0;
    std::string m_description;
    std::string m_url;
};
