#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TBPM: an integer part of up to three characters and a fraction of two ("12050" is 120.50).
class TTxtBPMFrame : public TTxtFrame
{
public:
    explicit TTxtBPMFrame(std::string id) : TTxtFrame(std::move(id)) {}

    const std::string& IntegerPart() const { return m_integerPart; }
    const std::string& FractionPart() const { return m_fractionPart; }
    // The text becomes the integer part followed by the fraction.
    void SetParts(std::string integerPart, std::string fractionPart);

protected:
    void ParseText() override;

private:
    std::string m_integerPart;
    std::string m_fractionPart;
};
