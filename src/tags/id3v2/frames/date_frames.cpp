/*
 * Two date frames that split a text into year, month and day and join it again. TTxtDateFrame
 * expects one fixed layout, while TTxtDateFrame2 picks the layout by length and carries a time of
 * day along in m_time. Its setters all go through Rebuild, which writes only the parts that are
 * not empty.
 */
#include "tags/id3v2/frames/date_frames.h"

#include "tags/toolkit/text_codec.h"
#include "tags/toolkit/text_slices.h"

using textslices::midCharacters;

void TTxtDateFrame::ParseText()
{
    // Positions 4 and 7 hold the separators and are skipped: "2024-05-17" gives "2024", "05" and
    // "17".
    m_year = midCharacters(GetText(), 0, 4);
    m_month = midCharacters(GetText(), 5, 2);
    m_day = midCharacters(GetText(), 8, 2);
}

void TTxtDateFrame::SetDate(std::string year, std::string month, std::string day)
{
    m_year = std::move(year);
    m_month = std::move(month);
    m_day = std::move(day);
    StoreText(m_year + "-" + m_month + "-" + m_day);
}

namespace {

// "THH", "THH:MM" or "THH:MM:SS" behind a date, as a version 4 timestamp carries it.
bool isTimeOfDay(std::string_view time)
{
    if (time.size() < 3 || time[0] != 'T' || !textslices::isDigits(time.substr(1, 2)))
        return false;
    // Each round takes one ":MM" or ":SS" group of three characters, so "T14:30" passes and
    // "T14:3" fails for being short.
    for (std::size_t at = 3; at < time.size(); at += 3)
        if (time.size() < at + 3 || time[at] != ':' ||
            !textslices::isDigits(time.substr(at + 1, 2)))
            return false;
    // The loop would accept further groups; nine characters is the length of "THH:MM:SS".
    return time.size() <= 9;
}

} // namespace

void TTxtDateFrame2::ParseText()
{
    const std::string& text = GetText();
    // Cleared first, so that a time from an earlier text does not survive a text without one.
    m_time.clear();
    // A full timestamp: the date as in the ten-character form, the time kept beside it.
    if (text.size() > 10 && isTimeOfDay(std::string_view(text).substr(10)) &&
        textslices::isDigits(text.substr(0, 4)) && text[4] == '-' && text[7] == '-') {
        m_year = text.substr(0, 4);
        m_month = text.substr(5, 2);
        m_day = text.substr(8, 2);
        m_time = text.substr(10);
        return;
    }
    switch (textcodec::characterCount(text)) {
    case 4:
        m_year = text;
        m_month.clear();
        m_day.clear();
        break;
    case 5:
        // Five characters are a month and a day without a year, as in "05-17".
        m_year.clear();
        m_month = midCharacters(text, 0, 2);
        m_day = midCharacters(text, 3, 2);
        break;
    case 7:
        m_year = midCharacters(text, 0, 4);
        m_month = midCharacters(text, 5, 2);
        m_day.clear();
        break;
    case 10:
        m_year = midCharacters(text, 0, 4);
        m_month = midCharacters(text, 5, 2);
        m_day = midCharacters(text, 8, 2);
        break;
    case 2:
        m_year.clear();
        m_month.clear();
        m_day.clear();
        break;
    // A text of another length leaves year, month and day as they were.
    default:
        break;
    }
}

void TTxtDateFrame2::SetYear(std::string year)
{
    m_year = std::move(year);
    Rebuild();
}

void TTxtDateFrame2::SetMonth(std::string month)
{
    m_month = std::move(month);
    Rebuild();
}

void TTxtDateFrame2::SetDay(std::string day)
{
    m_day = std::move(day);
    Rebuild();
}

void TTxtDateFrame2::SetDate(std::string year, std::string month, std::string day)
{
    m_year = std::move(year);
    m_month = std::move(month);
    m_day = std::move(day);
    // A whole new date drops the old time; SetYear, SetMonth, SetDay and SetMonthDay keep it.
    m_time.clear();
    Rebuild();
}

void TTxtDateFrame2::SetMonthDay(std::string month, std::string day)
{
    m_month = std::move(month);
    m_day = std::move(day);
    Rebuild();
}

void TTxtDateFrame2::Rebuild()
{
    std::string text;
    if (!m_year.empty())
        text += m_year + "-";
    if (!m_month.empty())
        text += m_month + "-";
    text += m_day;
    // Removes the dash left when the later parts are empty: "2024" and "05" without a day give
    // "2024-05-", then "2024-05".
    if (!text.empty() && text.back() == '-')
        text.pop_back();
    // The time is added only behind a complete date, the one form in which ParseText looks for it.
    if (!m_year.empty() && !m_month.empty() && !m_day.empty())
        text += m_time;
    StoreText(std::move(text));
}
