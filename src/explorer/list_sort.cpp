/*
 * Turns cell texts into values that sort in their natural order. The caption picks the kind of
 * comparison, and the number and time kinds parse a text into a double, with -1 for text that
 * cannot be read.
 */
#include "explorer/list_sort.h"

#include <QStringList>

SortKind SortKindOf(const QString& caption)
{
    static const QStringList numbers = {"Size", "Bitrate", "Frequency", "BPM", "Bpm", "Pics",
                                        "Track", "CD", "Rec.Year", "Rel.Year", "Org.Year", "Year"};
    if (caption == "Length")
        return SortKind::Time;
    return numbers.contains(caption) ? SortKind::Number : SortKind::Text;
}

namespace {

// Reads digits from position i; returns the value and the number of digits read.
double digitsAt(const QString& text, qsizetype& i, int& count)
{
    // A double takes long runs of digits without integer overflow.
    double value = 0;
    count = 0;
    while (i < text.size() && text[i].isDigit()) {
        value = value * 10 + text[i].digitValue();
        ++i;
        ++count;
    }
    return value;
}

} // namespace

double NumberSortKey(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    int count = 0;
    double value = digitsAt(text, i, count);
    if (count == 0)
        return -1;
    // The fraction is divided by ten once per digit, zeros included: "3.05" reads 5 over two
    // digits and adds 0.05.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        const qsizetype start = i;
        double fraction = digitsAt(text, i, count);
        for (qsizetype k = start; k < i; ++k)
            fraction /= 10;
        value += fraction;
    } else if (i < text.size() && text[i] == '/') {
        // Dividing the total by 1000 lets it decide only between equal track numbers, as long as
        // it is below 1000: "5/9" is 5.009 and "5/12" is 5.012.
        ++i;
        value += digitsAt(text, i, count) / 1000.0;
    }
    return value;
}

double TimeSortKey(const QString& text)
{
    const QStringList parts = text.trimmed().split(':');
    if (text.trimmed().isEmpty())
        return -1;
    double seconds = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            return -1;
        // "1:02:03" goes through 1 and 62 to 3723.
        seconds = seconds * 60 + value;
    }
    return seconds;
}
