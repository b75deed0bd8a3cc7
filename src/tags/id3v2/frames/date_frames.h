#pragma once

#include "tags/id3v2/frames/text_frame.h"

// TDEN: a date "YYYY-MM-DD" (the time of a full timestamp is not split out).
class TTxtDateFrame : public TTxtFrame
{
public:
    explicit TTxtDateFrame(std::string id) : TTxtFrame(std::move(id)) {}

    const std::string& Year() const { return m_year; }
    const std::string& Month() const { return m_month; }
    const std::string& Day() const { return m_day; }
    // The text becomes year + "-" + month + "-" + day.
    void SetDate(std::string year, std::string month, std::string day);

protected:
    void ParseText() override;

private:
    std::string m_year;
    std::string m_month;
    std::string m_day;
};

// TDOR, TDRC, TDRL (and a version 3 TYER): "YYYY", "YYYY-MM", "YYYY-MM-DD" or "MM-DD", or a
// full timestamp "YYYY-MM-DDTHH[:MM[:SS]]" whose time is kept beside the date. A text of another
// form leaves the parts as they were; it is kept as it stands until a part is set.
class TTxtDateFrame2 : public TTxtFrame
{
public:
    explicit TTxtDateFrame2(std::string id) : TTxtFrame(std::move(id)) {}

    const std::string& Year() const { return m_year; }
    const std::string& Month() const { return m_month; }
    const std::string& Day() const { return m_day; }
    // The time of a full timestamp as it stands behind the date ("T12:30"), else empty.
    const std::string& TimeOfDay() const { return m_time; }
    // Each setter rebuilds the text from the non-empty parts ("2001", "2001-05", "05-03"); a
    // time is written only behind a whole date.
    void SetYear(std::string year);
    void SetMonth(std::string month);
    void SetDay(std::string day);
    // A new date: the time goes with the old one.
    void SetDate(std::string year, std::string month, std::string day);
    // Another day of the same year: the time stays.
    void SetMonthDay(std::string month, std::string day);

protected:
    void ParseText() override;

private:
    void Rebuild();

    std::string m_year;
    std::string m_month;
    std::string m_day;
    std::string m_time;
};
