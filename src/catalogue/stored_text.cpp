/*
 * Converts texts on their way into the catalogue and file names in both directions. The text rules
 * replace quotes and accents and cannot be undone, while storedName and nameFromStore form a round
 * trip for name bytes that are not UTF-8. For example, byte 0xE9 arrives as the lone surrogate
 * U+DCE9, is stored as U+10FFE9 and comes back as U+DCE9.
 */
#include "catalogue/stored_text.h"

#include <QDateTime>

namespace storedtext {
namespace {

constexpr QChar kAcute(0x00B4);
constexpr QChar kGrave('`');

QString accentsToApostrophe(QString s)
{
    s.replace(kAcute, QChar('\''));
    s.replace(kGrave, QChar('\''));
    return s;
}

} // namespace

QString historyValue(const QString& text)
{
    return accentsToApostrophe(text);
}

QString wordRuleValue(const QString& text)
{
    QString s = accentsToApostrophe(text);
    s.replace(QChar('"'), QChar('\''));
    return s;
}

// The text 7" mix becomes 7'' mix, with two apostrophes. Searches must convert their text the same
// way to match.
QString recordText(const QString& text)
{
    // An empty value is the empty text, never NULL: text columns hold "" for "none".
    QString s = text.isNull() ? QString("") : text;
    s.replace(QChar('"'), QStringLiteral("''"));
    return accentsToApostrophe(s);
}

QVariant recordNullable(const QString& text)
{
    // Null and empty input both become a typed SQL NULL here, unlike in recordText.
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return recordText(text);
}

namespace {

constexpr char32_t kStoredByteBase = 0x10FF00; // + the byte (0x80..0xFF)

// Only 0x80 to 0xFF qualify, since a byte below 0x80 is plain ASCII and needs no such escape.
bool isStoredByte(char32_t code)
{
    return code >= kStoredByteBase + 0x80 && code <= kStoredByteBase + 0xFF;
}

// Each stored byte replaced by what replace gives for it (the byte); the rest as it is.
template <typename Replace>
QString mapStoredBytes(const QString& stored, Replace replace)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        // Code points above U+FFFF take two QChars, so the pair is decoded together. The extra
        // increment skips its second half; a pair that is not a stored byte is copied whole.
        if (c.isHighSurrogate() && i + 1 < stored.size() && stored[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, stored[i + 1]);
            if (isStoredByte(code)) {
                out += replace(int(code - kStoredByteBase));
                ++i;
                continue;
            }
            out += c;
            out += stored[++i];
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

QString storedName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A proper pair is tested first and copied whole, because its low half may itself lie in
        // DC80..DCFF and would otherwise be taken for an escaped byte.
        const bool paired = c.isHighSurrogate() && i + 1 < name.size() &&
                            name[i + 1].isLowSurrogate();
        if (paired) {
            out += c;
            out += name[++i];
        } else if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
            const char32_t code = kStoredByteBase + (c.unicode() & 0xFF);
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += c;
        }
    }
    return out;
}

QString nameFromStore(const QString& stored)
{
    // The byte is at least 0x80, so combining it with 0xDC00 lands in U+DC80..U+DCFF, the form
    // storedName started from.
    return mapStoredBytes(stored, [](int byte) { return QString(QChar(0xDC00 | byte)); });
}

QString shownName(const QString& stored)
{
    return mapStoredBytes(stored,
                          [](int) { return QString(QChar(QChar::ReplacementCharacter)); });
}

QString dateNow()
{
    return QDate::currentDate().toString("yyyyMMdd");
}

QString timeNow()
{
    return QTime::currentTime().toString("HHmmss");
}

Stamp stampNow()
{
    // Both parts come from this one reading; calling dateNow and timeNow separately could pair the
    // old date with a time after midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toString("yyyyMMdd"), now.time().toString("HHmmss")};
}

} // namespace storedtext
