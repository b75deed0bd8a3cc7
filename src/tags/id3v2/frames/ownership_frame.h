/*
 * Holds a purchase record between reading and writing: ParseBody fills the fields, the setters
 * replace single ones and RenderFields turns them back into bytes.
 */
#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// OWNE: the price paid, the purchase date (YYYYMMDD) and the seller.
class TOWNEFrame : public TID32Frame
{
public:
    explicit TOWNEFrame(std::string id = "OWNE") : TID32Frame(std::move(id)) {}

    std::uint8_t Encoding() const { return m_encoding; }
    const std::string& Price() const { return m_price; }
    const std::string& PurchaseDate() const { return m_purchaseDate; }
    const std::string& Seller() const { return m_seller; }
    void SetPrice(std::string price);
    // Keeps the first eight characters.
    void SetPurchaseDate(std::string_view date);
    void SetSeller(std::string seller);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;
    bool OriginalFitsVersion(int majorVersion) const override;

private:
    // The encoding the frame was read with. OriginalFitsVersion checks it; RenderFields chooses
    // its own.
    std::uint8_t m_encoding = 0;
    std::string m_price;
    // Not checked to be a date; a shorter value is padded only when written.
    std::string m_purchaseDate;
    std::string m_seller;
};
