/*
 * Splits a tempo text by character position, so "12050" gives "120" and "50", and joins the two
 * parts again without a separator.
 */
#include "tags/id3v2/frames/bpm_frame.h"

#include "tags/toolkit/text_slices.h"

void TTxtBPMFrame::ParseText()
{
    m_integerPart = textslices::midCharacters(GetText(), 0, 3);
    m_fractionPart = textslices::midCharacters(GetText(), 3, 2);
}

void TTxtBPMFrame::SetParts(std::string integerPart, std::string fractionPart)
{
    m_integerPart = std::move(integerPart);
    m_fractionPart = std::move(fractionPart);
    StoreText(m_integerPart + m_fractionPart);
}
