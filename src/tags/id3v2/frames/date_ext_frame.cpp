/*
 * Splits a timestamp into six parts and builds the text again from them. ParseText cuts at the
 * 'T', recognises each half by its length and separator, and fills what is still empty from the
 * local clock. SetDateTime takes the parts as given and lets RebuildText pad and join them.
 */
#include "tags/id3v2/frames/date_ext_frame.h"

#include <array>
#include <ctime>
#include <vector>

namespace {

std::string twoDigits(const std::string& part)
{
    // Pads "5" to "05"; an empty or longer part passes through unchanged.
    return part.size() == 1 ? "0" + part : part;
}

std::string twoDigits(int value)
{
    return twoDigits(std::to_string(value));
}

// Splits text into parts of the given widths, separated by sep when withSep.
std::vector<std::string> splitFixed(const std::string& text, std::size_t parts, std::size_t first,
                                    bool withSep)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t width = i == 0 ? first : 2;
        // substr throws when it starts past the end. The callers take the part count from
        // partCount, so the length is known to fit before splitting.
        out.push_back(text.substr(pos, width));
        // Steps over the separator without looking at it: a dashed date is cut at 0, 5 and 8, an
        // undashed one at 0, 4 and 6.
        pos += width + (withSep ? 1 : 0);
    }
    return out;
}

// How many parts (1 to 3) a text of this length holds, given the length of each form; 0 when
// the length fits none of them.
std::size_t partCount(std::size_t length, std::array<std::size_t, 3> formLengths)
{
    for (std::size_t i = 0; i < formLengths.size(); ++i)
        if (length == formLengths[i])
            return i + 1;
    return 0;
}

} // namespace

void TTxtDateExtFrame::ParseText()
{
    m_year.clear();
    m_month.clear();
    m_day.clear();
    m_hour.clear();
    m_minute.clear();
    m_second.clear();
    const std::string& text = GetText();
    const std::size_t t = text.find('T');
    // Without a 'T' the whole text is the date and the time stays empty, which matches no form.
    const std::string date = t == std::string::npos ? text : text.substr(0, t);
    const std::string time = t == std::string::npos ? std::string() : text.substr(t + 1);

    const bool dashed = date.find('-') != std::string::npos;
    const std::size_t dateParts =
        dashed ? partCount(date.size(), {4, 7, 10}) : partCount(date.size(), {4, 6, 8});
    if (dateParts > 0) {
        auto p = splitFixed(date, dateParts, 4, dashed);
        m_year = p[0];
        // Once the year is recognised, a missing month or day becomes "01" and not today's:
        // "2024-05" gives 2024, 05 and 01.
        m_month = dateParts > 1 ? p[1] : "01";
        m_day = dateParts > 2 ? p[2] : "01";
    }
    const bool coloned = time.find(':') != std::string::npos;
    const std::size_t timeParts =
        coloned ? partCount(time.size(), {2, 5, 8}) : partCount(time.size(), {2, 4, 6});
    if (timeParts > 0) {
        auto p = splitFixed(time, timeParts, 2, coloned);
        m_hour = p[0];
        m_minute = timeParts > 1 ? p[1] : "01";
        m_second = timeParts > 2 ? p[2] : "01";
    }

    // The clock replaces a whole half, date or time, whose length matched no form, because a
    // recognised half has left none of its parts empty.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    if (m_year.empty())
        m_year = std::to_string(local.tm_year + 1900);
    if (m_month.empty())
        m_month = twoDigits(local.tm_mon + 1);
    if (m_day.empty())
        m_day = twoDigits(local.tm_mday);
    if (m_hour.empty())
        m_hour = twoDigits(local.tm_hour);
    if (m_minute.empty())
        m_minute = twoDigits(local.tm_min);
    if (m_second.empty())
        m_second = twoDigits(local.tm_sec);
}

void TTxtDateExtFrame::SetDateTime(std::string year, std::string month, std::string day,
                                   std::string hour, std::string minute, std::string second)
{
    m_year = std::move(year);
    m_month = std::move(month);
    m_day = std::move(day);
    m_hour = std::move(hour);
    m_minute = std::move(minute);
    m_second = std::move(second);
    RebuildText(TimePart::With);
}

void TTxtDateExtFrame::RebuildText(TimePart time)
{
    std::string text = m_year + "-" + twoDigits(m_month) + "-" + twoDigits(m_day);
    if (time == TimePart::With)
        text += "T" + twoDigits(m_hour) + ":" + twoDigits(m_minute) + ":" + twoDigits(m_second);
    StoreText(std::move(text));
}
