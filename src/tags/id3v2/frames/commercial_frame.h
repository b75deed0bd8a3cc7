/*
 * Holds the fields of a commercial offer as parsed or set, with the date kept as one string that
 * ValidYear, ValidMonth and ValidDay slice on request. ParseBody fills the fields, and
 * RenderFields builds a body from them.
 */
#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// COMR: a commercial offer with price, validity, contact, how the file was received, seller,
// description and an optional seller logo.
class TCOMRFrame : public TID32Frame
{
public:
    // Written when no validity date was given.
    static constexpr const char* kDefaultValidUntil = "20011231";

    explicit TCOMRFrame(std::string id = "COMR") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Price() const { return m_price; }
    const std::string& ValidUntil() const { return m_validUntil; }
    std::string ValidYear() const;
    std::string ValidMonth() const;
    std::string ValidDay() const;
    const std::string& ContactURL() const { return m_contactURL; }
    std::uint8_t ReceivedAs() const { return m_receivedAs; }
    // The name of ReceivedAs, empty above 8.
    std::string ReceivedAsName() const;
    const std::string& Seller() const { return m_seller; }
    const std::string& Description() const { return m_description; }
    const std::string& MIMEType() const { return m_mimeType; }
    const ByteVector& Logo() const { return m_logo; }
    // An empty logo is the only sign of a missing one; the MIME type is not consulted.
    bool HasLogo() const { return !m_logo.empty(); }

    void SetPrice(std::string price);
    void SetValidUntil(std::string_view date);
    void SetContactURL(std::string url);
    void SetReceivedAs(std::uint8_t receivedAs);
    void SetSeller(std::string seller);
    void SetDescription(std::string description);
    void SetMIMEType(std::string mimeType);
    void SetLogo(ByteVector logo);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    // The encoding byte last parsed. RenderFields chooses its own and does not store it here, so
    // this value serves Encoding and OriginalFitsVersion.
    std::uint8_t m_encoding = 0;
    std::string m_price;
    // At most eight characters when set through SetValidUntil. It stays empty when no date is
    // known; kDefaultValidUntil is put in only while rendering.
    std::string m_validUntil;
    std::string m_contactURL;
    std::uint8_t m_receivedAs = 0;
    std::string m_seller;
    std::string m_description;
    std::string m_mimeType;
    ByteVector m_logo;
};
