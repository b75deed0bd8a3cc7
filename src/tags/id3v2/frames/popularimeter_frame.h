#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>
#include <string>

// POPM: an e-mail address, a rating byte and an optional play counter. The counter bytes are
// kept as read and written back after the rating.
class TPOPMFrame : public TID32Frame
{
public:
    explicit TPOPMFrame(std::string id = "POPM") : TID32Frame(std::move(id)) {}

    const std::string& Email() const { return m_email; }
    std::uint8_t Rating() const { return m_rating; }
    const ByteVector& CounterBytes() const { return m_counter; }
    void SetEmail(std::string email);
    void SetRating(std::uint8_t rating);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;

private:
    std::string m_email;
    std::uint8_t m_rating = 0;
    ByteVector m_counter;
};
