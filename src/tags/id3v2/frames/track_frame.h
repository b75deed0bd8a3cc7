#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TRCK and TPOS: a number and an optional total, "3" or "3/12".
class TTxtTrackFrame : public TTxtFrame
{
public:
    explicit TTxtTrackFrame(std::string id) : TTxtFrame(std::move(id)) {}

    int Number() const { return m_number; }
    int Total() const { return m_total; }
    // The text becomes the number, followed by "/" and the total when that is above 0.
    void SetNumber(int number);
    void SetTotal(int total);

protected:
    void ParseText() override;

private:
    void Rebuild();

    int m_number = 0;
    int m_total = 0;
};
