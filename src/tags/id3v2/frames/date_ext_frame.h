#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TDTG: a date with a time. Parts the text does not give are taken from the current local
// date and time.
class TTxtDateExtFrame : public TTxtFrame
{
public:
    explicit TTxtDateExtFrame(std::string id) : TTxtFrame(std::move(id)) {}

    enum class TimePart { Without, With };

    const std::string& Year() const { return m_year; }
    const std::string& Month() const { return m_month; }
    const std::string& Day() const { return m_day; }
    const std::string& Hour() const { return m_hour; }
    const std::string& Minute() const { return m_minute; }
    const std::string& Second() const { return m_second; }

    void SetDateTime(std::string year, std::string month, std::string day, std::string hour,
                     std::string minute, std::string second);
    // Rebuilds the text as "YYYY-MM-DD", with the time "THH:MM:SS" when asked; every part but
    // the year is written with two digits.
    void RebuildText(TimePart time);

protected:
    void ParseText() override;

private:
    std::string m_year;
    std::string m_month;
    std::string m_day;
    std::string m_hour;
    std::string m_minute;
    std::string m_second;
};
