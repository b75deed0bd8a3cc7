/*
 * Converts between the text of a frame and the text an editor shows, without any shared state.
 * TempoText and IsoDate answer text that does not fit with an empty string.
 */
#include "explorer/ate_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace atetext {

QString PeopleLines(const QString& frameText)
{
    if (frameText.isEmpty())
        return {};
    const QStringList values = frameText.split(QChar(0));
    QStringList lines;
    // With an odd number of values the last role gets an empty name.
    for (int i = 0; i < values.size(); i += 2)
        lines.append(values[i] + ": " + values.value(i + 1));
    return lines.join('\n');
}

QString PeopleText(const QString& lines)
{
    QStringList values;
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty())
            continue;
        // Only the first colon separates, so "mix: A: B" gives "mix" and "A: B".
        const int colon = line.indexOf(':');
        values.append((colon < 0 ? line : line.left(colon)).trimmed());
        values.append(colon < 0 ? QString() : line.mid(colon + 1).trimmed());
    }
    return values.join(QChar(0));
}

QString TempoText(const QString& text)
{
    QString t = text.trimmed();
    // "120,5" thus becomes "120.50".
    t.replace(',', '.');
    if (t.endsWith('.'))
        t.chop(1);
    bool ok = false;
    const double tempo = t.toDouble(&ok);
    if (!ok || tempo <= 0)
        return {};
    return QString::number(tempo, 'f', 2);
}

QString IsoDate(const QString& text)
{
    static const QRegularExpression date("^\\d{4}-\\d{2}-\\d{2}$");
    return date.match(text).hasMatch() ? text : QString();
}

} // namespace atetext
